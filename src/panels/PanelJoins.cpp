// The world view's seams filled by the panels.
#include "panels/PanelJoins.h"

#include "panels/BackPane.h"
#include "panels/ChatInputPane.h"
#include "panels/DeniedItemList.h"
#include "panels/MapItemPane.h"
#include "panels/PlayerPanelsJoin.h"
#include "panels/SpellInvItemPane.h"
#include "world/LivingObjectPane.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

namespace panels {

namespace {
PlayerPanelsJoin& PanelJoinsPlayerDoor() {
  static PlayerPanelsJoin join;
  return join;
}
}  // namespace

void InstallWorldJoins() {
  MapPane::SetItemPaneFactory(&MapItemPane::Create);
  LivingObjectPane::SetDropSourceKindQuery(&SpellInvItemPane::KindOfDropSource);
  PlayerPanels::Install(&PanelJoinsPlayerDoor());
  UserPane::SetWhisperInputOpener([](const char* name) { chat_lines::OpenWhisperLine(name); });
  MapPane::SetDeniedListKeeper({&DeniedItemList::CreateIfAbsent, &DeniedItemList::DeleteIfPresent});
  // A press on the own figure puts portrait and profile into the equipment
  // window (the bar does it once).
  UserPane::SetOwnFigureClickHook([] {
    if (BackPane* bar = BackPane::GetInstance()) bar->SendProfile(false);
  });
}

void RemoveWorldJoins() {
  MapPane::SetItemPaneFactory(nullptr);
  LivingObjectPane::SetDropSourceKindQuery(nullptr);
  PlayerPanels::Uninstall(&PanelJoinsPlayerDoor());
  UserPane::SetWhisperInputOpener(nullptr);
  // A list the map view made while the joins stood goes with them.
  MapPane::SetDeniedListKeeper({});
  DeniedItemList::DeleteIfPresent();
  UserPane::SetOwnFigureClickHook(nullptr);
}

}  // namespace panels
