// The hired-merchant shop: the record table of the 0x4F modes, the window
// under the map view, the requests (client 0x54) leaving from its timers a
// pass after the click, the quantity and property windows with their own
// request and a liveness handle on the shop, the tooltip, and every prefix
// of the golden packets.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "core/KeyboardMan.h"
#include "core/Language.h"
#include "dialogs/EmployeeDialogPane.h"
#include "dialogs/EmployeeItemPropertyDialogPane.h"
#include "dialogs/EmployeeQuantityInputDialogPane.h"
#include "dialogs/EmployeeShopRecords.h"
#include "dialogs/InventoryItemDoor.h"
#include "panes/BlackHole.h"
#include "panes/DraggedPane.h"
#include "panes/GUI.h"
#include "panes/Screen.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "panes/ToolTipPane.h"
#include "support/formats/EmployeeSampleData.h"
#include "support/PanelHarness.h"
#include "support/ScopedArchive.h"
#include "world/MapPane.h"

namespace {

using namespace employee_sample;

// "54 01 00 A1 B2 C3 <action> <fields>"
std::string EmployeeRequest(const char* action, const char* fields = "") {
  // For example EmployeeRequest("03", "00 00 01 01") gives "54 01 00 A1 B2 C3 03 00 00 01 01",
  // matching how the harness records sent requests.
  return std::string("54 01 00 A1 B2 C3 ") + action + (*fields ? std::string(" ") + fields : std::string());
}

EmployeeShopRecords EmployeeShopFrom(const std::vector<uint8_t>& opening) {
  EmployeeShopRecords shop;
  EmployeeShopRecords::Applied applied;
  // Skips the 7 header bytes of the opening packet and applies the body as mode 0.
  EXPECT_TRUE(shop.ApplyBody(0, opening.data() + 7, static_cast<uint32_t>(opening.size() - 7), &applied));
  return shop;
}

bool EmployeeShopApply(EmployeeShopRecords& shop, const std::vector<uint8_t>& packet) {
  EmployeeShopRecords::Applied applied;
  // Takes the mode from byte 6. It reports true only when the body both applies and counts as
  // kChanged, so an accepted packet that alters nothing yields false.
  return shop.ApplyBody(packet[6], packet.data() + 7, static_cast<uint32_t>(packet.size() - 7), &applied) &&
         applied == EmployeeShopRecords::Applied::kChanged;
}

// "id:count:price" of each shown row.
std::string EmployeeShopRows(const EmployeeShopRecords& shop) {
  std::string out;
  // Walks every cell in order, skipping empty ones, so freed records vanish from the string while
  // the rest keep their cell order.
  for (int32_t c = 0; c < EmployeeShopRecords::kCells; ++c)
    if (const EmployeeItemRecord* r = shop.RecordAtCell(c))
      out += (out.empty() ? "" : " ") + std::to_string(r->itemId) + ":" + std::to_string(r->count) + ":" +
             std::to_string(r->price);
  return out;
}

PanelHarness::Options EmployeeHarnessOptions() {
  PanelHarness::Options o;
  o.map.harness.advgEntries = Entries();
  return o;
}

// The fake inventory: slot panes stand for themselves by address.
struct EmployeeShopStage {
  EmployeeShopStage()
      : h(EmployeeHarnessOptions()),
        national(GetNationalArchive(), {{"msg.tbl", Messages()}}),
        language(std::make_unique<Language>()) {
    Language::SetLanguage(0);
    inventory_door::Hooks hooks;
    // The drop source pointer is the key: the addresses of the int members below stand in for
    // inventory slots. A source not in the map, such as &stranger, yields no item.
    hooks.droppedItem = [this](const void* source) -> std::optional<inventory_door::Item> {
      auto it = items.find(source);
      if (it == items.end()) return std::nullopt;
      return it->second;
    };
    hooks.showInventoryPage = [this] { ++inventoryShown; };
    hooks.showPanelDescription = [this](const char* text) { described.push_back(text); };
    inventory_door::Set(std::move(hooks));
    // The first field of each item is what later shows up as the quantity window's Target() and in
    // the put request (3 for arrows, 9 for the sword). The third is the count, which decides
    // whether a drop asks for a quantity.
    items[&arrows] = {3, 0x8005, 20, true};
    items[&sword] = {9, 0x800A, 1, false};
    items[&gold] = {60, 0x8088, 500, false};
  }
  ~EmployeeShopStage() {
    // Destroys the shop only if it still lives, then runs a pass before the hooks are reset.
    if (EmployeeDialogPane* d = shop.Get()) BlackHole::DestroyPaneNow(d);
    h.Run(1);
    inventory_door::Reset();
  }

  EmployeeDialogPane* Open(const std::vector<uint8_t>& opening = WholeShop(1200, 10, SampleItems())) {
    // Holding the pane through LiveRef lets the tests see when it is thrown away (s.shop turns
    // false).
    shop = LiveRef<EmployeeDialogPane>(EmployeeDialogPane::Open(opening.data(), static_cast<uint32_t>(opening.size())));
    return shop.Get();
  }
  void Drop(const void* source, uint8_t hovering = 0) {
    DropRecord drop;
    drop.kind = EmployeeDialogPane::kInventoryDrop;
    drop.source = source;
    shop.Get()->AcceptDrop(&drop, hovering);
  }
  // The child windows open now.
  template <class T>
  std::vector<T*> Children() {
    // A depth-first walk from the root through every pane's children. It collects open panes of
    // type T, so a closed window still waiting in the tree is not counted.
    std::vector<T*> out;
    std::vector<Pane*> todo = {static_cast<Pane*>(h.Panes().Root())};
    while (!todo.empty()) {
      Pane* p = todo.back();
      todo.pop_back();
      if (auto* t = dynamic_cast<T*>(p); t && !t->IsClosed()) out.push_back(t);
      for (Pane* c : Screen::GetInstance()->ChildPanes(p)) todo.push_back(c);
    }
    return out;
  }
  static void Type(DialogPane* d, int32_t control, const char* text) {
    auto* field = dynamic_cast<TextEditControlPane*>(d->GetControl(control));
    ASSERT_NE(field, nullptr);
    // Clears before inserting, so each call replaces the field's text. The ASSERT returns only
    // from this helper.
    field->ClearText();
    field->Editor()->InsertText(text);
  }

  PanelHarness h;
  GUI gui;
  KeyboardMan keyboard;
  qvtest::ScopedArchive national;
  std::unique_ptr<Language> language;
  LiveRef<EmployeeDialogPane> shop;
  std::map<const void*, inventory_door::Item> items;
  int arrows = 0, sword = 0, gold = 0, stranger = 0;
  int inventoryShown = 0;
  std::vector<std::string> described;
};

}  // namespace

TEST(EmployeeShopRecords, ModesChangeTheRecordsAsTheServerSays) {
  EmployeeShopRecords shop = EmployeeShopFrom(WholeShop(1200, 3, SampleItems()));
  EXPECT_EQ(shop.RecordCount(), 3);
  EXPECT_EQ(EmployeeShopRows(shop), "257:20:3 258:1:450");
  EXPECT_EQ(shop.Money(), 1200u);

  struct Case {
    const char* name;
    std::vector<uint8_t> packet;
    bool changed;
    std::string rows;
  };
  // The cases run in order on one shop. A store with an existing id replaces the whole record. A
  // store with a new id takes the first empty record. Removing 0x101 empties the first record, and
  // the next store refills it. With no empty record left the store is dropped, yet still reports a
  // change.
  const Case cases[] = {
      {"store replaces the same id whole", StoreEntry({0x101, 0x8005, "Arrows", 12, 4, 0, 0}), true,
       "257:12:4 258:1:450"},
      {"store takes the first empty record", StoreEntry({0x103, 0x8002, "Bread", 5, 8, 0, 0}), true,
       "257:12:4 258:1:450 259:5:8"},
      {"update keeps the count", UpdateItem(0x102, {0x104, 0x800B, "Long sword", 9, 600, 1, 0}), true,
       "257:12:4 260:1:600 259:5:8"},
      {"remove of id 0 changes nothing", RemoveItem(0), false, "257:12:4 260:1:600 259:5:8"},
      {"remove empties the record", RemoveItem(0x101), true, "260:1:600 259:5:8"},
      {"store into the freed record", StoreEntry({0x105, 0x8003, "Rope", 2, 30, 0, 0}), true,
       "261:2:30 260:1:600 259:5:8"},
      {"store with no empty record is dropped", StoreEntry({0x106, 0x8003, "Net", 1, 40, 0, 0}), true,
       "261:2:30 260:1:600 259:5:8"},
      {"title", Title("Brann's wares"), true, "261:2:30 260:1:600 259:5:8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EmployeeShopApply(shop, c.packet), c.changed) << c.name;
    EXPECT_EQ(EmployeeShopRows(shop), c.rows) << c.name;
  }
  EXPECT_EQ(shop.Title(), "Brann's wares");
  EXPECT_EQ(shop.RowCount(), 3);
  EmployeeShopRecords::Applied applied;
  // The mode is checked before the body: 5 is refused even with no bytes.
  EXPECT_FALSE(shop.ApplyBody(5, nullptr, 0, &applied)) << "no mode above 4";
}

TEST(EmployeeShopRecords, MoneyRecordsOverrideAndTenOfTwelveShow) {
  std::vector<ShopItem> twelve;
  for (uint32_t i = 1; i <= 12; ++i) twelve.push_back({i, 0x8001, "Item", i, 10 * i, 0, 0});
  EmployeeShopRecords shop = EmployeeShopFrom(WholeShop(5, 12, twelve));
  // Twelve records, but only ten rows show. Row 9 is record 9, holding item 10.
  EXPECT_EQ(shop.RowCount(), 10);
  EXPECT_EQ(shop.RecordCount(), 12);
  EXPECT_EQ(shop.Row(9), 9);
  EXPECT_EQ(shop.RecordAtCell(9)->itemId, 10u);

  // Records with id 0 carry money in their last field, overriding the head's 5.
  std::vector<ShopItem> withMoney = {{0, 0, "", 0, 0, 0, 700}, SampleItems()[0], {0, 0, "", 0, 0, 0, 800}};
  EmployeeShopRecords paid = EmployeeShopFrom(WholeShop(5, 10, withMoney));
  EXPECT_EQ(paid.Money(), 800u) << "the later money record wins over the head and the earlier one";
  EXPECT_EQ(paid.RowCount(), 1);
  ASSERT_TRUE(EmployeeShopApply(paid, StoreEntry({0, 0, "", 0, 0, 0, 90})));
  // The stored money entry lands in the first id-0 record (700 becomes 90), but the later record
  // with 800 still decides.
  EXPECT_EQ(paid.Money(), 800u) << "the stored entry took the first record of id 0; the later one still wins";
  EmployeeShopRecords single = EmployeeShopFrom(WholeShop(5, 10, {{0, 0, "", 0, 0, 0, 700}, SampleItems()[0]}));
  ASSERT_TRUE(EmployeeShopApply(single, StoreEntry({0, 0, "", 0, 0, 0, 90})));
  EXPECT_EQ(single.Money(), 90u) << "a money entry replaces the money record";
}

TEST(EmployeeShopRecords, MoreEntriesThanRecordsNeverWritePastThem) {
  // The head's record count caps the entries read: a count of 1 keeps only the first item, and 0
  // keeps none, so no cell has a record.
  EmployeeShopRecords shop = EmployeeShopFrom(WholeShop(1, 1, SampleItems()));
  EXPECT_EQ(shop.RecordCount(), 1);
  EXPECT_EQ(EmployeeShopRows(shop), "257:20:3");
  EmployeeShopRecords none = EmployeeShopFrom(WholeShop(1, 0, SampleItems()));
  EXPECT_EQ(none.RecordCount(), 0);
  EXPECT_EQ(none.RowCount(), 0);
  EXPECT_EQ(none.RecordAtCell(0), nullptr);
}

TEST(EmployeeShopRecords, OpeningPacketTest) {
  const std::vector<uint8_t> open = WholeShop(0, 0, {});
  EXPECT_TRUE(EmployeeShopRecords::IsEmployeeShopPacket(open.data(), static_cast<uint32_t>(open.size())));
  // Store and title packets are not openings; changing byte 1 to 2 or cutting to 6 bytes refuses
  // it too.
  for (const std::vector<uint8_t>& other : {StoreEntry(SampleItems()[0]), Title("x")})
    EXPECT_FALSE(EmployeeShopRecords::IsEmployeeShopPacket(other.data(), static_cast<uint32_t>(other.size())));
  std::vector<uint8_t> subType2 = open;
  subType2[1] = 2;
  EXPECT_FALSE(EmployeeShopRecords::IsEmployeeShopPacket(subType2.data(), static_cast<uint32_t>(subType2.size())));
  EXPECT_FALSE(EmployeeShopRecords::IsEmployeeShopPacket(open.data(), 6));

  // Any mode: the shop's later packets pass, the rest as above.
  struct Case {
    std::vector<uint8_t> packet;
    bool whole, anyMode;
  };
  // The any-mode check also accepts the shop's store and title packets. It refuses the same
  // changed and cut bytes as the opening check.
  const Case cases[] = {{open, true, true},
                        {StoreEntry(SampleItems()[0]), false, true},
                        {Title("x"), false, true},
                        {subType2, false, false},
                        {std::vector<uint8_t>(open.begin(), open.begin() + 6), false, false}};
  for (const Case& c : cases) {
    const auto n = static_cast<uint32_t>(c.packet.size());
    EXPECT_EQ(EmployeeShopRecords::IsEmployeeShopPacket(c.packet.data(), n), c.whole) << n;
    EXPECT_EQ(EmployeeShopRecords::IsEmployeeShopPacketAnyMode(c.packet.data(), n), c.anyMode) << n;
  }
}

TEST(EmployeeShop, OpensUnderTheMapViewAndSaysSoAtOnce) {
  EmployeeShopStage s;
  EmployeeDialogPane* d = s.Open();
  ASSERT_NE(d, nullptr);
  // Its parent is the map view, not the screen.
  EXPECT_EQ(d->GetParent(), s.h.View());
  EXPECT_EQ(d->ShopId(), kShopId);
  EXPECT_EQ(d->GetControlCount(), 13);
  // The withdraw-money control starts inactive.
  EXPECT_FALSE(d->GetControl(EmployeeDialogPane::kWithdrawMoney)->IsActive());
  Rect f;
  d->GetFrame(&f);
  EXPECT_EQ(f.top, 100);
  EXPECT_EQ(f.left, 320 - kShopFrame.Width() / 2);
  // Cells run five to a row: cell 4 ends the first row, and cell 7 is the second row's third.
  EXPECT_EQ(d->CellRect(4).left, kFirstCell.left + 4 * kCellStepH);
  EXPECT_EQ(d->CellRect(7).top, kFirstCell.top + kCellStepV);
  EXPECT_EQ(d->CellRect(7).left, kFirstCell.left + 2 * kCellStepH);
  EXPECT_EQ(s.inventoryShown, 1);
  EXPECT_EQ(s.h.Panes().Dispatcher()->GetInputLevel(), 0) << "not modal";
  // The 05 request is sent at once on opening, unlike the timer-driven requests below.
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{EmployeeRequest("05")}));
  s.h.Run(1);  // draws its texts, icons and counts
}

TEST(EmployeeShop, PacketsOfThisShopOnly) {
  EmployeeShopStage s;
  EmployeeDialogPane* d = s.Open();
  ASSERT_NE(d, nullptr);
  // A title carrying another shop id is not taken, and the title stays empty.
  EXPECT_FALSE(s.h.Feed(Title("Not mine", kShopId + 1)));
  EXPECT_EQ(d->Shop().Title(), "");
  EXPECT_TRUE(s.h.Feed(Title("Mine")));
  EXPECT_EQ(d->Shop().Title(), "Mine");
  // A whole-shop packet for this shop replaces every record and the money (7).
  EXPECT_TRUE(s.h.Feed(WholeShop(7, 10, {SampleItems()[1]})));
  EXPECT_EQ(EmployeeShopRows(d->Shop()), "258:1:450") << "a new list replaces the records";
  EXPECT_EQ(d->Shop().Money(), 7u);
  std::vector<uint8_t> mode5 = Title("x");
  mode5[6] = 5;
  EXPECT_FALSE(s.h.Feed(mode5));
}

TEST(EmployeeShop, DropsPutItemsInOrAskFirst) {
  EmployeeShopStage s;
  EmployeeDialogPane* d = s.Open();
  ASSERT_NE(d, nullptr);
  s.h.ClearSent();
  DropRecord spell;
  spell.kind = 1;
  spell.source = &s.sword;
  // A drop of kind 1 is refused, as is a source the inventory hook does not know.
  EXPECT_FALSE(d->AcceptDrop(&spell, 0));
  DropRecord stranger;
  stranger.source = &s.stranger;
  EXPECT_FALSE(d->AcceptDrop(&stranger, 0));
  DropRecord hover;
  hover.source = &s.sword;
  // A drop while hovering is accepted but sends nothing, even after a pass.
  EXPECT_TRUE(d->AcceptDrop(&hover, 1));
  s.h.Run(1);
  EXPECT_TRUE(s.h.Sent().empty());

  s.Drop(&s.sword);
  EXPECT_TRUE(s.h.Sent().empty()) << "the request leaves a pass later";
  s.h.Run(1);
  // The sword, with a count of 1, goes without asking: action 00 with field 09 and amount 1, one
  // pass after the drop.
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{EmployeeRequest("00", "09 00 00 00 01")}));
  EXPECT_TRUE(s.Children<EmployeeQuantityInputDialogPane>().empty()) << "a single piece goes without asking";

  // The arrows (20) and gold (500) are stacks, so each drop opens a quantity window with the put
  // prompt instead. Cancelling each one sends nothing, so the total stays at one request.
  for (const int* stack : {&s.arrows, &s.gold}) {
    s.Drop(stack);
    auto asks = s.Children<EmployeeQuantityInputDialogPane>();
    ASSERT_EQ(asks.size(), 1u);
    auto* prompt = dynamic_cast<StaticTextControlPane*>(asks[0]->GetControl(EmployeeQuantityInputDialogPane::kPrompt));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->Text(), kPutPrompt);
    asks[0]->ActivateCancelControl();
  }
  s.h.Run(1);
  EXPECT_EQ(s.h.Sent().size(), 1u);
}

TEST(EmployeeShop, QuantityAmountsGoThroughParseAmount) {
  struct Case {
    const char* typed;
    std::vector<std::string> sent;
  };
  // The amount fills four bytes after four zero bytes, e.g. 500 becomes 00 00 01 F4. 4294967295 is
  // the largest accepted. A sign, stray letters, empty text or a value past 32 bits is refused.
  const Case cases[] = {
      {"500", {EmployeeRequest("01", "00 00 00 00 00 00 01 F4 00 00 00 00")}},
      {"4294967295", {EmployeeRequest("01", "00 00 00 00 FF FF FF FF 00 00 00 00")}},
      {"-5", {}},
      {"12a", {}},
      {"", {}},
      {"4294967296", {}},
  };
  for (const Case& c : cases) {
    EmployeeShopStage s;
    EmployeeDialogPane* d = s.Open();
    ASSERT_NE(d, nullptr);
    s.h.ClearSent();
    d->OnControlEvent(EmployeeDialogPane::kWithdrawMoney, 7);
    auto asks = s.Children<EmployeeQuantityInputDialogPane>();
    ASSERT_EQ(asks.size(), 1u);
    auto* prompt = dynamic_cast<StaticTextControlPane*>(asks[0]->GetControl(EmployeeQuantityInputDialogPane::kPrompt));
    EXPECT_EQ(prompt->Text(), kWithdrawPrompt);
    EXPECT_EQ(asks[0]->GetFocusControl(), EmployeeQuantityInputDialogPane::kNumber);
    EmployeeShopStage::Type(asks[0], EmployeeQuantityInputDialogPane::kNumber, c.typed);
    const LiveRef<EmployeeQuantityInputDialogPane> ask(asks[0]);
    asks[0]->ActivateDefaultControl();
    s.h.Run(1);
    EXPECT_EQ(s.h.Sent(), c.sent) << c.typed;
    // Refused input sends nothing and keeps the window alive; a valid amount sends and the window
    // is destroyed.
    EXPECT_EQ(!ask, !c.sent.empty()) << c.typed << ": no amount keeps the window";
  }
}

TEST(EmployeeShop, EachQuantityWindowAnswersForItsOwnRequest) {
  EmployeeShopStage s;
  EmployeeDialogPane* d = s.Open();
  ASSERT_NE(d, nullptr);
  s.h.ClearSent();
  d->OnControlEvent(EmployeeDialogPane::kWithdrawMoney, 7);
  s.Drop(&s.arrows);
  auto asks = s.Children<EmployeeQuantityInputDialogPane>();
  ASSERT_EQ(asks.size(), 2u);
  // The two windows are found in no fixed order, so they are sorted by the timer each one carries.
  if (asks[0]->Timer() != EmployeeDialogPane::kWithdrawTimer) std::swap(asks[0], asks[1]);
  EXPECT_EQ(asks[1]->Timer(), EmployeeDialogPane::kPutItemTimer);
  // The put window targets the arrows' first item field, 3, which appears as the first byte of its
  // 00 request.
  EXPECT_EQ(asks[1]->Target(), 3u);
  EmployeeShopStage::Type(asks[0], EmployeeQuantityInputDialogPane::kNumber, "500");
  EmployeeShopStage::Type(asks[1], EmployeeQuantityInputDialogPane::kNumber, "7");
  // The withdrawal's answer comes first, after the drop asked its own.
  asks[0]->ActivateDefaultControl();
  asks[1]->ActivateDefaultControl();
  s.h.Run(1);
  // The withdrawal was answered first, so its request leaves first, each on its own timer in the
  // same pass.
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{EmployeeRequest("01", "00 00 00 00 00 00 01 F4 00 00 00 00"),
                                                  EmployeeRequest("00", "03 00 00 00 07")}));
}

TEST(EmployeeShop, PropertyWindowSetsAPriceOrTakesTheItemBack) {
  EmployeeShopStage s;
  EmployeeDialogPane* d = s.Open();
  ASSERT_NE(d, nullptr);
  s.h.ClearSent();
  d->OnControlEvent(EmployeeDialogPane::kFirstCell + 5, 7);
  // Cell 5 is empty, so no property window opens.
  EXPECT_TRUE(s.Children<EmployeeItemPropertyDialogPane>().empty()) << "an empty cell opens nothing";
  d->OnControlEvent(EmployeeDialogPane::kFirstCell + 1, 7);
  auto props = s.Children<EmployeeItemPropertyDialogPane>();
  ASSERT_EQ(props.size(), 1u);
  EmployeeItemPropertyDialogPane* p = props[0];
  EXPECT_EQ(p->ItemId(), 0x102u);
  EXPECT_EQ(p->GetFocusControl(), EmployeeItemPropertyDialogPane::kPrice);
  s.h.Run(1);  // draws the item's picture
  EmployeeShopStage::Type(p, EmployeeItemPropertyDialogPane::kPrice, "0");
  p->ActivateDefaultControl();
  s.h.Run(1);
  // A price of 0 neither sends nor closes. Text that does not parse also leaves the price at 0 and
  // the window open.
  EXPECT_FALSE(p->IsClosed()) << "a price of 0 is never sent";
  EXPECT_TRUE(s.h.Sent().empty());
  EmployeeShopStage::Type(p, EmployeeItemPropertyDialogPane::kPrice, "-3");
  p->ActivateDefaultControl();
  EXPECT_FALSE(p->IsClosed()) << "no amount leaves the price at 0";
  EmployeeShopStage::Type(p, EmployeeItemPropertyDialogPane::kPrice, "75");
  p->ActivateDefaultControl();
  EXPECT_TRUE(p->IsClosed());
  EXPECT_EQ(p->Price(), 75u);
  s.h.Run(1);
  // Action 02 carries the item id 0x102, the price 75 (4B) and a final field of 1.
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{EmployeeRequest("02", "00 00 01 02 00 00 00 4B 00 00 00 01")}));

  s.h.ClearSent();
  d->OnControlEvent(EmployeeDialogPane::kFirstCell, 7);
  EmployeeItemPropertyDialogPane* clear = s.Children<EmployeeItemPropertyDialogPane>().at(0);
  // The clear button closes the window and, a pass later, sends 03 with cell 0's item id 0x101.
  clear->OnControlEvent(EmployeeItemPropertyDialogPane::kClear, 7);
  EXPECT_TRUE(clear->IsClosed());
  s.h.Run(1);
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{EmployeeRequest("03", "00 00 01 01")}));
}

TEST(EmployeeShop, ChildWindowsOfAClosedShopSendNothing) {
  EmployeeShopStage s;
  EmployeeDialogPane* d = s.Open();
  ASSERT_NE(d, nullptr);
  s.h.ClearSent();
  d->OnControlEvent(EmployeeDialogPane::kFirstCell, 7);
  d->OnControlEvent(EmployeeDialogPane::kWithdrawMoney, 7);
  const LiveRef<EmployeeItemPropertyDialogPane> prop(s.Children<EmployeeItemPropertyDialogPane>().at(0));
  const LiveRef<EmployeeQuantityInputDialogPane> ask(s.Children<EmployeeQuantityInputDialogPane>().at(0));
  EmployeeShopStage::Type(ask.Get(), EmployeeQuantityInputDialogPane::kNumber, "5");
  // OK throws the shop away after a pass while both child windows stay open.
  d->OnControlEvent(EmployeeDialogPane::kOk, 7);
  s.h.Run(1);
  EXPECT_FALSE(s.shop) << "thrown away";
  ASSERT_TRUE(prop && ask) << "the children stay open after the shop";
  prop.Get()->ActivateDefaultControl();
  ask.Get()->ActivateDefaultControl();
  // Each child's own liveness handle on the shop keeps its default action from sending anything
  // once the shop is gone; it may close or be destroyed meanwhile.
  EXPECT_TRUE(!prop || prop.Get()->IsClosed());
  EXPECT_TRUE(!ask || ask.Get()->IsClosed());
  s.h.Run(2);
  EXPECT_TRUE(s.h.Sent().empty());
}

TEST(EmployeeShop, DismissSendsThenCloses) {
  EmployeeShopStage s;
  EmployeeDialogPane* d = s.Open();
  ASSERT_NE(d, nullptr);
  s.h.ClearSent();
  d->OnControlEvent(EmployeeDialogPane::kDismiss, 7);
  // Dismiss does not close at once. The 04 request leaves after a pass, and only then does the
  // shop close or go.
  EXPECT_FALSE(d->IsClosed());
  s.h.Run(1);
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{EmployeeRequest("04")}));
  EXPECT_TRUE(s.shop.Get() == nullptr || s.shop.Get()->IsClosed());
}

TEST(EmployeeShop, EnterClosesLikeOkSendingNothing) {
  EmployeeShopStage s;
  ASSERT_NE(s.Open(), nullptr);
  s.h.ClearSent();
  // Enter (0x0D) throws the shop away like OK, sending nothing.
  s.h.Panes().Key(0x0D);
  s.h.Run(1);
  EXPECT_FALSE(s.shop);
  EXPECT_TRUE(s.h.Sent().empty());
}

TEST(EmployeeShop, TooltipOverItemCellsOnly) {
  EmployeeShopStage s;
  EmployeeDialogPane* d = s.Open();
  ASSERT_NE(d, nullptr);
  Event move;
  move.kind = kMouseMove;
  move.v = kFirstCell.top + 5;
  // Five pixels inside cell 1, which holds the second sample item.
  move.h = kFirstCell.left + kCellStepH + 5;
  d->OnMouseEvent(move);
  EXPECT_EQ(ToolTipPane::GetTipOwner(), d);
  // The description passed to the panel hook gives name, count and sell price.
  EXPECT_EQ(s.described, (std::vector<std::string>{"Short sword[ 1 ] : sell 450"}));
  move.h = kFirstCell.left + 2 * kCellStepH + 5;  // an empty cell
  d->OnMouseEvent(move);
  // Over an empty cell the tip loses its owner and nothing more is described.
  EXPECT_EQ(ToolTipPane::GetTipOwner(), nullptr);
  EXPECT_EQ(s.described.size(), 1u);
}

TEST(EmployeeShop, EveryPrefixOfTheGoldenPacketsChangesNothing) {
  EmployeeShopStage s;
  const std::vector<ShopVector> vectors = GoldenVectors();
  const std::vector<uint8_t>& opening = vectors[0].bytes;
  for (size_t n = 1; n < opening.size(); ++n)
    EXPECT_EQ(EmployeeDialogPane::Open(opening.data(), static_cast<uint32_t>(n)), nullptr) << n;
  EmployeeDialogPane* d = s.Open(opening);
  ASSERT_NE(d, nullptr);
  const std::string rows = EmployeeShopRows(d->Shop());
  for (const ShopVector& v : vectors)
    for (size_t n = 1; n < v.bytes.size(); ++n) {
      std::vector<uint8_t> cut(v.bytes.begin(), v.bytes.begin() + static_cast<std::ptrdiff_t>(n));
      // From 7 bytes on, a cut packet is taken as this shop's, yet its rows and title stay
      // unchanged.
      EXPECT_EQ(s.h.Feed(cut), n >= 7) << v.name << " " << n << ": a cut packet of this shop is its own";
      EXPECT_EQ(EmployeeShopRows(d->Shop()), rows) << v.name << " " << n;
      EXPECT_EQ(d->Shop().Title(), "") << v.name << " " << n;
    }
  // Fed whole and in order, the golden packets leave two rows and the title.
  for (const ShopVector& v : vectors) EXPECT_TRUE(s.h.Feed(v.bytes)) << v.name;
  EXPECT_EQ(EmployeeShopRows(d->Shop()), "260:1:600 259:5:8");
  EXPECT_EQ(d->Shop().Title(), "Brann's wares");
}
