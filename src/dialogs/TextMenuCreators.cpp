// The text menus' creators.
#include "dialogs/TextMenuCreators.h"

#include "core/LObject.h"
#include "dialogs/MerchantMenuRegistry.h"
#include "dialogs/TaskListDialog.h"
#include "dialogs/TextMenuDialogEx.h"
#include "panes/BlackHole.h"

namespace merchant_menus {
namespace {

// The list menus draw the one picture of "lmerd.txt".
constexpr int32_t kTextMenuListStyle = 0;

// A construction that ran out of memory or system objects leaves a dialog
// that must not be shown.
MerchantDialogPane* TextMenuChecked(MerchantDialogPane* d) {
  if (!d || !GetFatalError()) return d;
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(d);
  return nullptr;
}

MerchantDialogPane* TextMenuBuild(const uint8_t* payload, uint32_t length, bool argumented) {
  uint32_t count = 0;
  if (!PeekTextMenuCount(payload, length, &count)) return nullptr;
  TextMenuPacket p;
  if (count <= TextMenuPacket::kMaxShortEntries) {
    // The plain short menu of a two-entry speaker above kind 12 never
    // reads the second entry.
    const uint32_t limit = argumented ? count : TextMenuPacket::ShortShown(payload[2], count);
    if (!p.Read(payload, length, limit)) return nullptr;
    if (argumented) return TextMenuChecked(new ArgumentedTextMenuDialogEx(p));
    return TextMenuChecked(new TextMenuDialogEx(p));
  }
  if (!p.Read(payload, length)) return nullptr;
  const Rect r = GetNpcMenuDialogRect();
  if (argumented) return TextMenuChecked(new ArgumentedTextMenuDialog(r, p, kTextMenuListStyle));
  return TextMenuChecked(new TextMenuDialog(r, p, kTextMenuListStyle));
}

}  // namespace

MerchantDialogPane* OpenTextMenu(const uint8_t* payload, uint32_t length) {
  if (!payload || length < 2 || payload[1] != 0) return nullptr;
  return TextMenuBuild(payload, length, false);
}

MerchantDialogPane* OpenArgumentedTextMenu(const uint8_t* payload, uint32_t length) {
  if (!payload || length < 2 || payload[1] != 1) return nullptr;
  return TextMenuBuild(payload, length, true);
}

void RegisterTextMenuCreators() {
  Register(0, &OpenTextMenu);
  Register(1, &OpenArgumentedTextMenu);
}

}  // namespace merchant_menus
