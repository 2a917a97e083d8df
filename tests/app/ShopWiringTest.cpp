// The hired-merchant shop and the manufacture window as the application
// wires them: the map view's 0x4F reaches the installed dialog opener, the
// player pane's 0x50 its manufacture opener, and a drop's source counts as
// an inventory item only while it is a live inventory slot pane.
#include <gtest/gtest.h>

#include <vector>

#include "app/DialogWindowOpener.h"
#include "core/EventDispatcher.h"
#include "core/KeyboardMan.h"
#include "dialogs/EmployeeDialogPane.h"
#include "dialogs/InventoryItemDoor.h"
#include "dialogs/ManufactureDialogPane.h"
#include "panels/ItemPane.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "support/formats/EmployeeSampleData.h"
#include "support/formats/ManufactureSampleData.h"
#include "support/PanelHarness.h"
#include "world/MapPane.h"

namespace {

PanelHarness::Options ShopWiringOptions() {
  PanelHarness::Options o;
  o.map.harness.advgEntries = employee_sample::Entries();
  for (auto& e : manufacture_sample::Entries()) o.map.harness.advgEntries.push_back(e);
  return o;
}

EmployeeDialogPane* ShopWiringFind(Pane* root) {
  std::vector<Pane*> todo = {root};
  while (!todo.empty()) {
    Pane* p = todo.back();
    todo.pop_back();
    if (auto* shop = dynamic_cast<EmployeeDialogPane*>(p)) return shop;
    for (Pane* c : Screen::GetInstance()->ChildPanes(p)) todo.push_back(c);
  }
  return nullptr;
}

}  // namespace

TEST(ShopWiring, MapViewOpensTheShopAndThePlayerPaneTheManufactureWindow) {
  PanelHarness h(ShopWiringOptions());
  GUI gui;
  KeyboardMan keyboard;
  EXPECT_FALSE(h.Feed(manufacture_sample::OpenManual())) << "nobody opens it before the opener is installed";
  DialogWindowOpener::Install();
  EXPECT_FALSE(h.Feed(employee_sample::Title("x"))) << "no shop to take it";
  EXPECT_TRUE(h.Feed(employee_sample::WholeShop(10, 10, employee_sample::SampleItems())));
  EmployeeDialogPane* shop = ShopWiringFind(h.Panes().Root());
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->GetParent(), h.View());
  EXPECT_EQ(h.Sent(), (std::vector<std::string>{"54 01 00 A1 B2 C3 05"}));
  // Without a side panel no inventory holds the manual: taken, and closed
  // at once.
  EXPECT_TRUE(h.Feed(manufacture_sample::OpenManual()));
  EXPECT_EQ(ManufactureDialogPane::GetInstance(), nullptr);
  EXPECT_EQ(h.Panes().Dispatcher()->GetInputLevel(), 0);
  BlackHole::DestroyPaneNow(shop);
  DialogWindowOpener::Uninstall();
  EXPECT_FALSE(h.Feed(manufacture_sample::OpenManual()));
}

TEST(ShopWiring, OnlyALiveInventorySlotPaneIsADroppedItem) {
  PanelHarness h;
  DialogWindowOpener::Install();
  auto* item = new InvItemPane(12, 0x8003, "Bread", 4, 1, 0, 0, InvItemPane::kInventoryItem);
  auto* plain = new Pane(1, 0);
  const std::optional<inventory_door::Item> bread = inventory_door::DroppedItem(item);
  ASSERT_TRUE(bread.has_value());
  EXPECT_EQ(bread->slot, 12);
  EXPECT_EQ(bread->icon, 0x8003);
  EXPECT_EQ(bread->count, 4);
  EXPECT_TRUE(bread->stackable);
  EXPECT_FALSE(inventory_door::DroppedItem(plain));
  BlackHole::DestroyPaneNow(item);
  EXPECT_FALSE(inventory_door::DroppedItem(item)) << "gone since the drag began";
  BlackHole::DestroyPaneNow(plain);
  DialogWindowOpener::Uninstall();
  EXPECT_FALSE(inventory_door::SlotItem(12));
}
