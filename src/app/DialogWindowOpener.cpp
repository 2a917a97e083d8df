// The application's window opener for the dialogs.
#include "app/DialogWindowOpener.h"

#include "dialogs/MerchantDialogPane.h"
#include "dialogs/MerchantSession.h"
#include "dialogs/TextMenuCreators.h"
#include "panes/MessageDialogFactory.h"
#include "world/HumanPane.h"
#include "world/MapPane.h"

namespace {

DialogWindowOpener& TheDialogWindowOpener() {
  static DialogWindowOpener opener;
  return opener;
}

bool DialogOpenerFindHuman(uint32_t npcId, HumanAppearance* out) {
  MapPane* map = MapPane::GetInstance();
  if (!map) return false;
  auto* human = dynamic_cast<HumanPane*>(map->FindObject(npcId));
  if (!human) return false;
  *out = human->GetAppearance();
  return true;
}

}  // namespace

void DialogWindowOpener::OpenMerchant(const uint8_t* payload, uint32_t length) {
  // The session lives in the pane tree and leaves through the bin; one that
  // could show nothing has already closed itself.
  new MerchantSession(payload, length);
}

void DialogWindowOpener::OpenServerDialog(int8_t, const uint8_t* payload, uint32_t length) {
  // The factory reads the type from the packet itself and refuses what it
  // cannot open; the dialog lives in the pane tree.
  OpenMessageDialog(payload, length);
}

void DialogWindowOpener::Install() {
  merchant_menus::RegisterTextMenuCreators();
  merchant_portrait::SetHumanLookup(&DialogOpenerFindHuman);
  WindowOpener::Install(&TheDialogWindowOpener());
}

void DialogWindowOpener::Uninstall() {
  WindowOpener::Uninstall(&TheDialogWindowOpener());
  merchant_portrait::SetHumanLookup({});
}
