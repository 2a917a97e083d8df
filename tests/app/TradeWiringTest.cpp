// The trade window as the application wires it: the map view's opening
// packet reaches the installed dialog opener, and a drop's source counts
// as an inventory item only when it is a live inventory slot pane.
#include <gtest/gtest.h>

#include <vector>

#include "app/DialogWindowOpener.h"
#include "core/KeyboardMan.h"
#include "dialogs/ExchangeDialog.h"
#include "panels/ItemPane.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "support/formats/ExchangeSampleData.h"
#include "support/PanelHarness.h"

namespace {

PanelHarness::Options TradeWiringOptions() {
  PanelHarness::Options o;
  o.map.harness.advgEntries = exchange_sample::Entries();
  return o;
}

}  // namespace

TEST(TradeWiring, MapViewOpensTheTradeThroughTheOpener) {
  PanelHarness h(TradeWiringOptions());
  GUI gui;
  KeyboardMan keyboard;
  DialogWindowOpener::Install();
  h.Feed(exchange_sample::OpenTrade());
  h.Run(1);
  EXPECT_EQ(ExchangeDialog::OpenCount(), 1);
  h.Feed(exchange_sample::Cancelled(""));
  h.Run(1);
  EXPECT_EQ(ExchangeDialog::OpenCount(), 0);
  DialogWindowOpener::Uninstall();
}

TEST(TradeWiring, OnlyALiveInventorySlotPaneNamesASlot) {
  PanelHarness h;
  auto* item = new InvItemPane(12, 0x8003, "Bread", 1, 0, 0, 0, InvItemPane::kInventoryItem);
  auto* plain = new Pane(1, 0);
  EXPECT_EQ(DialogWindowOpener::InventorySlotOf(item), 12);
  EXPECT_EQ(DialogWindowOpener::InventorySlotOf(plain), -1);
  EXPECT_EQ(DialogWindowOpener::InventorySlotOf(nullptr), -1);
  BlackHole::DestroyPaneNow(item);
  EXPECT_EQ(DialogWindowOpener::InventorySlotOf(item), -1) << "gone since the drag began";
  BlackHole::DestroyPaneNow(plain);
}
