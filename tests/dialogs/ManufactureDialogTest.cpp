// The manufacture window: opened by the player pane's 0x50 of type 0, the
// empty state until a page arrives, the page counter and the enabled
// buttons at the ends, the requests (client 0x55), the additional item
// dropped on its box, the inventory changes that clear it or end the
// window, the modal level it pushes and pops (leaving a trade's), and
// every prefix of the golden packets; the sample manual's line breaks and
// pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventMan.h"
#include "core/KeyboardMan.h"
#include "core/ModalInputHold.h"
#include "dialogs/InventoryItemDoor.h"
#include "display/DirectDrawCanvas.h"
#include "dialogs/ManufactureDialogPane.h"
#include "packet/SManual.h"
#include "panes/BlackHole.h"
#include "panes/DraggedPane.h"
#include "panes/GUI.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "support/formats/IconSampleData.h"
#include "support/formats/ManufactureSampleData.h"
#include "support/formats/PacketWriter.h"
#include "support/PanelHarness.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

namespace {

using namespace manufacture_sample;

// The gem's inventory slot: the fake inventory keeps the gem here, the drop hook reports it for
// every drop from the gem's address, and it is the 05 that ends the second OK packet in the make
// test.
constexpr uint8_t kManufactureGemSlot = 5;

// "55 21 0C 00 <page>"
std::string ManufacturePageRequest(const char* page) { return std::string("55 21 0C 00 ") + page; }

// Every stage's harness is built from these options, with the map's entries taken from the
// manufacture sample's Entries().
PanelHarness::Options ManufactureHarnessOptions() {
  PanelHarness::Options o;
  o.map.harness.advgEntries = Entries();
  return o;
}

// The constructor installs the inventory hooks and the player pane's opener, then seeds the
// manual's and the gem's slots. The destructor removes a window still open and runs a frame before
// it unhooks the opener and the door, so the next stage starts with no instance and with default
// hooks.
struct ManufactureStage {
  ManufactureStage() : h(ManufactureHarnessOptions()) {
    inventory_door::Hooks hooks;
    // Only a drop whose source is the gem field's address yields an item (slot 5, picture 0x8004,
    // count 1); any other address gives nullopt, which is the refused drop of a test's local int.
    hooks.droppedItem = [this](const void* source) -> std::optional<inventory_door::Item> {
      if (source != &gem) return std::nullopt;
      return inventory_door::Item{kManufactureGemSlot, 0x8004, 1, false};
    };
    // Reads the inventory map at call time, so a test that erases or adds entries after
    // construction changes what the window finds; erasing the manual's slot, for one, makes Open
    // return nullptr.
    hooks.slotItem = [this](uint8_t slot) -> std::optional<inventory_door::Item> {
      auto it = inventory.find(slot);
      if (it == inventory.end()) return std::nullopt;
      return it->second;
    };
    // Counts each call; the opening test expects exactly one once the window stands.
    hooks.showInventoryPage = [this] { ++inventoryShown; };
    inventory_door::Set(std::move(hooks));
    // The application's opener, as the player pane reaches it.
    UserPane::SetManufactureOpener([](const server_pck& packet) {
      // While an instance exists the opener declines and returns false. Otherwise the packet is
      // cast to SManual, and the cast yields nullptr when the packet is of another type.
      if (ManufactureDialogPane::GetInstance()) return false;
      ManufactureDialogPane::Open(dynamic_cast<const SManual*>(&packet));
      return true;
    });
    // Both entries must be present before a test opens the window, since slotItem answers from
    // this map.
    inventory[kManualSlot] = {kManualSlot, 0x8010, 1, false};
    inventory[kManufactureGemSlot] = {kManufactureGemSlot, 0x8004, 1, false};
  }
  ~ManufactureStage() {
    // Destroys a window a test left open and runs one frame, before the opener and the hooks it
    // may still call are removed.
    if (ManufactureDialogPane* d = ManufactureDialogPane::GetInstance()) BlackHole::DestroyPaneNow(d);
    h.Run(1);
    UserPane::SetManufactureOpener(nullptr);
    inventory_door::Reset();
  }

  // Feeds an opening packet with the given page count and returns the instance, or nullptr when
  // nothing opened.
  ManufactureDialogPane* Open(uint8_t pages = kPageCount) {
    h.Feed(OpenManual(pages));
    return ManufactureDialogPane::GetInstance();
  }
  // The page is fed only when a window opened. ClearSent then drops the page-zero request made by
  // opening, so a test sees only the packets its own steps send.
  ManufactureDialogPane* OpenOnPage(uint8_t page) {
    ManufactureDialogPane* d = Open();
    if (d) h.Feed(ShowPage(SamplePage(page)));
    h.ClearSent();
    return d;
  }
  // Needs an open window. AcceptDrop must return true even when the item is refused, as on page 0
  // or while hovering is nonzero; only the additional slot shows whether the drop took.
  void Drop(const void* source, uint8_t hovering = 0, uint32_t kind = 0) {
    DropRecord drop;
    drop.kind = kind;
    drop.source = source;
    EXPECT_TRUE(ManufactureDialogPane::GetInstance()->AcceptDrop(&drop, hovering)) << "every drop lands";
  }
  // The buffer is zeroed and GetText may fill at most 1099 bytes, so the text always ends in a
  // zero; a control that is not a TextEditControlPane reads as "".
  static std::string Text(ManufactureDialogPane* d, int32_t control) {
    auto* field = dynamic_cast<TextEditControlPane*>(d->GetControl(control));
    char text[1100] = {};
    if (field) field->GetText(text, 1099);
    return text;
  }
  // OK, PREV, NEXT enabled, as "1 0 1".
  static std::string Buttons(ManufactureDialogPane* d) {
    // Page 0 of 3, for example, gives "1 0 1": OK on, PREV off, NEXT on.
    std::string out;
    for (int32_t c : {ManufactureDialogPane::kOk, ManufactureDialogPane::kPrev, ManufactureDialogPane::kNext})
      out += std::string(out.empty() ? "" : " ") + (d->GetControl(c)->IsEnabled() ? "1" : "0");
    return out;
  }
  // The dispatcher's input level: 1 while the window stands alone, back to 0 once it is gone.
  int32_t Level() { return h.Panes().Dispatcher()->GetInputLevel(); }

  // Declared first, so the harness is built before gui and keyboard and destroyed after them.
  PanelHarness h;
  GUI gui;
  KeyboardMan keyboard;
  std::map<uint8_t, inventory_door::Item> inventory;
  int gem = 0;  // the dragged gem's slot pane: only its address counts
  int inventoryShown = 0;
};

}  // namespace

// Opening sends one request, for page 0, and waits: all three buttons off, the counter at "  0/0
// ", no tile icon. The frame is centred on a 640-wide screen, so its left edge is (640 - width) /
// 2.
TEST(ManufactureOpening, RequestsPageZeroAndShowsNothingUntilItComes) {
  ManufactureStage s;
  ManufactureDialogPane* d = s.Open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{ManufacturePageRequest("00")}));
  EXPECT_EQ(d->GetControlCount(), 10);
  EXPECT_EQ(ManufactureStage::Buttons(d), "0 0 0");
  EXPECT_EQ(ManufactureStage::Text(d, ManufactureDialogPane::kNumber), "  0/0  ");
  EXPECT_EQ(ManufactureStage::Text(d, ManufactureDialogPane::kName), " ");
  EXPECT_EQ(d->TileIcon(), -1);
  EXPECT_FALSE(d->GetControl(ManufactureDialogPane::kNext)->IsActive());
  EXPECT_TRUE(d->GetControl(ManufactureDialogPane::kCancel)->IsActive());
  Rect f;
  d->GetFrame(&f);
  EXPECT_EQ(f.left, (640 - kManufactureFrame.Width()) / 2);
  EXPECT_EQ(s.Level(), 1);
  EXPECT_FALSE(s.h.View()->AcceptsDrops()) << "the map view takes no drops while it stands";
  EXPECT_EQ(s.inventoryShown, 1);
  s.h.Run(1);
}

// With no pages no request goes out, and even a page fed afterwards leaves every button off. When
// the manual's slot is empty, nothing opens: no packet, level 0, and the map view still takes
// drops.
TEST(ManufactureOpening, ZeroPagesOrAManualNotInItsSlot) {
  {
    ManufactureStage s;
    ManufactureDialogPane* d = s.Open(0);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(s.h.Sent().empty());
    s.h.Feed(ShowPage(SamplePage(0)));
    EXPECT_EQ(ManufactureStage::Buttons(d), "0 0 0") << "no pages: everything stays off";
    EXPECT_EQ(ManufactureStage::Text(d, ManufactureDialogPane::kNumber), "  0/0  ");
  }
  ManufactureStage s;
  s.inventory.erase(kManualSlot);
  EXPECT_EQ(s.Open(), nullptr);
  EXPECT_TRUE(s.h.Sent().empty());
  EXPECT_EQ(s.Level(), 0);
  EXPECT_TRUE(s.h.View()->AcceptsDrops());
}

// Pages are numbered from 0, and the counter shows page + 1 over the count, 3 here. NEXT on the
// last page and PREV on the first send nothing, which is why the end cases list one request. Page
// 1, for example, sends "02" for NEXT and then "00" for PREV.
TEST(ManufacturePages, CounterAndButtonsAtTheEnds) {
  struct Case {
    uint8_t page;
    const char* counter;
    const char* buttons;
    std::vector<std::string> nextPrev;  // what NEXT, then PREV, send
  };
  const Case cases[] = {
      {0, "  1/3  ", "1 0 1", {ManufacturePageRequest("01")}},
      {1, "  2/3  ", "1 1 1", {ManufacturePageRequest("02"), ManufacturePageRequest("00")}},
      {2, "  3/3  ", "1 1 0", {ManufacturePageRequest("01")}},
  };
  for (const Case& c : cases) {
    ManufactureStage s;
    ManufactureDialogPane* d = s.OpenOnPage(c.page);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ManufactureStage::Text(d, ManufactureDialogPane::kNumber), c.counter);
    EXPECT_EQ(ManufactureStage::Buttons(d), c.buttons) << int(c.page);
    EXPECT_EQ(ManufactureStage::Text(d, ManufactureDialogPane::kName), SamplePage(c.page).name);
    EXPECT_EQ(ManufactureStage::Text(d, ManufactureDialogPane::kIngredients), SamplePage(c.page).ingredients);
    EXPECT_EQ(d->TileIcon(), SamplePage(c.page).picture) << "the picture number as it comes";
    d->OnControlEvent(ManufactureDialogPane::kNext, 7);
    d->OnControlEvent(ManufactureDialogPane::kPrev, 7);
    EXPECT_EQ(s.h.Sent(), c.nextPrev) << int(c.page);
    EXPECT_EQ(d->Page(), c.page) << "the page changes only on the server's word";
    s.h.Run(1);
  }
}

// The description is kept to its first 1024 of 1500 bytes. The ingredients put a two-byte
// character at bytes 1023 and 1024; keeping 1024 bytes would split it, so the text stops at 1023.
TEST(ManufacturePages, LongTextsAreCutAtACharacterBoundary) {
  ManufactureStage s;
  ManufactureDialogPane* d = s.Open();
  ASSERT_NE(d, nullptr);
  ManualPage page = SamplePage(0);
  page.description = std::string(1500, 'd');
  page.ingredients = std::string(1023, 'i') + "\xB0\xA1" + std::string(400, 'i');
  s.h.Feed(ShowPage(page));
  EXPECT_EQ(d->Description(), std::string(1024, 'd'));
  EXPECT_EQ(d->Ingredients(), std::string(1023, 'i')) << "no half of the character at 1,023";
  EXPECT_EQ(d->Page(), 0);
}

// The first OK, before any drop, sends slot 00, and the hovering drop leaves the slot at 0. After
// the real drop, OK sends 05; the two packets differ only in that last byte, and the window stays
// open after both.
TEST(ManufactureMake, OkSendsTheNameAndTheAdditionalSlotAndStays) {
  ManufactureStage s;
  ManufactureDialogPane* d = s.OpenOnPage(1);
  ASSERT_NE(d, nullptr);
  d->OnControlEvent(ManufactureDialogPane::kOk, 7);
  s.Drop(&s.gem, 1);  // hovering
  EXPECT_EQ(d->AdditionalSlot(), 0);
  s.Drop(&s.gem);
  EXPECT_EQ(d->AdditionalSlot(), kManufactureGemSlot);
  EXPECT_EQ(d->AdditionalIcon(), 3);
  d->OnControlEvent(ManufactureDialogPane::kOk, 7);
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{"55 21 0C 01 0A 4F 61 6B 20 73 68 69 65 6C 64 00",
                                                  "55 21 0C 01 0A 4F 61 6B 20 73 68 69 65 6C 64 05"}));
  EXPECT_EQ(ManufactureDialogPane::GetInstance(), d);
  EXPECT_EQ(d->AdditionalIcon(), 3) << "the box shows the slot's item after the refresh";
  s.h.Run(1);
}

// Page 0 forbids an additional item, so the drop is swallowed. On page 1, a drop from another
// address and a drop of kind 1 are both refused; only the gem's kind-0 drop fills the slot.
TEST(ManufactureMake, AdditionalItemOnlyWhereThePageAllowsAndUntilItGoes) {
  ManufactureStage s;
  ManufactureDialogPane* d = s.OpenOnPage(0);
  ASSERT_NE(d, nullptr);
  s.Drop(&s.gem);
  EXPECT_EQ(d->AdditionalSlot(), 0) << "page 0 allows none: swallowed";
  s.h.Feed(ShowPage(SamplePage(1)));
  int other = 0;
  s.Drop(&other);
  s.Drop(&s.gem, 0, 1);
  EXPECT_EQ(d->AdditionalSlot(), 0) << "no inventory item";
  s.Drop(&s.gem);
  EXPECT_EQ(d->AdditionalSlot(), kManufactureGemSlot);
  // A double click on the box takes it out again.
  Event click;
  // Four pixels inside the box's top-left corner, in the window's own coordinates.
  click.kind = kLeftDoubleClick;
  click.v = kAdditionalBox.top + 4;
  click.h = kAdditionalBox.left + 4;
  EXPECT_TRUE(d->OnMouseEvent(click));
  EXPECT_EQ(d->AdditionalSlot(), 0);
  EXPECT_EQ(d->AdditionalIcon(), -1);
  // The slot emptied, or filled anew, clears it too; so does a new page.
  for (const std::vector<uint8_t>& change :
       {std::vector<uint8_t>(PacketWriter(0x10).U8(kManufactureGemSlot)),
        std::vector<uint8_t>(
            PacketWriter(0x0F).U8(kManufactureGemSlot).U16(0x8004).Str8("Gem").U32(1).U8(0).U32(0).U32(0)),
        ShowPage(SamplePage(1))}) {
    s.Drop(&s.gem);
    ASSERT_EQ(d->AdditionalSlot(), kManufactureGemSlot);
    s.h.Feed(change);
    EXPECT_EQ(d->AdditionalSlot(), 0);
    EXPECT_EQ(ManufactureDialogPane::GetInstance(), d);
  }
  // Drops and their clearing are local: no packet was sent at any step.
  EXPECT_TRUE(s.h.Sent().empty());
}

// An item added to the manual's slot leaves the window alone, but the slot's removal closes it at
// once. That pops its modal level and gives drops back to the map. The pane itself is destroyed
// only on the next frame, which is why ref turns false only after Run(1).
TEST(ManufactureClosing, ManualLeavingItsSlotEndsItAndGivesEverythingBack) {
  ManufactureStage s;
  ManufactureDialogPane* d = s.OpenOnPage(0);
  ASSERT_NE(d, nullptr);
  LiveRef<ManufactureDialogPane> ref(d);
  s.h.Feed(PacketWriter(0x0F).U8(kManualSlot).U16(0x8010).Str8("Manual").U32(1).U8(0).U32(0).U32(0));
  EXPECT_FALSE(d->IsClosed()) << "an item added to the manual's slot changes nothing";
  s.h.Feed(PacketWriter(0x10).U8(kManualSlot));
  EXPECT_TRUE(d->IsClosed());
  EXPECT_EQ(ManufactureDialogPane::GetInstance(), nullptr);
  EXPECT_EQ(s.Level(), 0);
  EXPECT_EQ(s.h.Panes().Dispatcher()->ModalDepth(), 0u);
  EXPECT_TRUE(s.h.View()->AcceptsDrops()) << "the mouse goes back to the map";
  s.h.Run(1);
  EXPECT_FALSE(ref);
}

// The hold stands for a trade's modal level beneath, so the window makes the depth 2. Enter (0x0D)
// acts as CANCEL: the window is gone, nothing is sent, and only its own level is popped, leaving
// the trade's 1 until that hold is released.
TEST(ManufactureClosing, EnterClosesAndATradeBeneathKeepsItsLevel) {
  ManufactureStage s;
  ModalInputHold trade;
  trade.Hold(1);
  ManufactureDialogPane* d = s.OpenOnPage(0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(s.h.Panes().Dispatcher()->ModalDepth(), 2u);
  s.h.Panes().Key(0x0D);
  s.h.Run(1);
  EXPECT_EQ(ManufactureDialogPane::GetInstance(), nullptr);
  EXPECT_TRUE(s.h.Sent().empty()) << "Enter is CANCEL";
  EXPECT_EQ(s.Level(), 1) << "the trade keeps its level";
  EXPECT_EQ(s.h.Panes().Dispatcher()->ModalDepth(), 1u);
  trade.Release();
  EXPECT_EQ(s.Level(), 0);
}

// A second opening reuses the same window: slot 40, 2 pages, and the page reset to -1. The request
// carries the third argument and the slot, 0x22 and 40 = 0x28, where the default opening gives 21
// 0C. Level and depth stay at 1, so no second modal level is pushed.
TEST(ManufactureOpening, SecondOpeningReplacesTheManualInTheSameWindow) {
  ManufactureStage s;
  ManufactureDialogPane* d = s.OpenOnPage(1);
  ASSERT_NE(d, nullptr);
  s.inventory[40] = {40, 0x8011, 1, false};
  s.h.Feed(OpenManual(2, 40, 0x22));
  EXPECT_EQ(ManufactureDialogPane::GetInstance(), d);
  EXPECT_EQ(d->ManualSlot(), 40);
  EXPECT_EQ(d->PageCount(), 2);
  EXPECT_EQ(d->Page(), -1);
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{"55 22 28 00 00"}));
  EXPECT_EQ(s.Level(), 1);
  EXPECT_EQ(s.h.Panes().Dispatcher()->ModalDepth(), 1u);
}

TEST(ManufacturePackets, EveryPrefixOfTheGoldenPacketsChangesNothing) {
  ManufactureStage s;
  const std::vector<ManualVector> vectors = GoldenVectors();
  // n stops one short of the size, so every strict prefix is fed and the whole packet never is;
  // none of them may open a window.
  for (size_t n = 1; n < vectors[0].bytes.size(); ++n) {
    std::vector<uint8_t> cut(vectors[0].bytes.begin(), vectors[0].bytes.begin() + static_cast<std::ptrdiff_t>(n));
    s.h.Feed(cut);
    EXPECT_EQ(ManufactureDialogPane::GetInstance(), nullptr) << n;
  }
  ManufactureDialogPane* d = s.OpenOnPage(1);
  ASSERT_NE(d, nullptr);
  // With a window on page 1, no cut packet of any golden vector may replace it or change its page,
  // page count or name; the check after the loops proves none of them sent a request either.
  for (const ManualVector& v : vectors)
    for (size_t n = 1; n < v.bytes.size(); ++n) {
      std::vector<uint8_t> cut(v.bytes.begin(), v.bytes.begin() + static_cast<std::ptrdiff_t>(n));
      s.h.Feed(cut);
      ASSERT_EQ(ManufactureDialogPane::GetInstance(), d) << v.name << " " << n;
      EXPECT_EQ(d->Page(), 1) << v.name << " " << n;
      EXPECT_EQ(d->PageCount(), kPageCount) << v.name << " " << n;
      EXPECT_EQ(d->Name(), SamplePage(1).name) << v.name << " " << n;
    }
  EXPECT_TRUE(s.h.Sent().empty());
}

// The length is width bytes read big-endian (0 3 with width 2 gives 3), and used counts the length
// bytes plus the full text. The text is kept to max but read whole, so 5 bytes with max 3 use 6.
// It never ends on half a two-byte character. If the length or the text runs past the data, or the
// width is 0 or 5, the call returns 0 and leaves out untouched.
TEST(ManufacturePayloads, ReadLengthTextTakesOneToFourLengthBytes) {
  struct Case {
    std::vector<uint8_t> data;
    int32_t width;
    size_t max;
    size_t used;
    std::string text;
  };
  const Case cases[] = {
      {{3, 'a', 'b', 'c', 'x'}, 1, 10, 4, "abc"},
      {{0, 3, 'a', 'b', 'c'}, 2, 10, 5, "abc"},
      {{0, 0, 2, 'a', 'b'}, 3, 10, 5, "ab"},
      {{0, 0, 0, 2, 'a', 'b'}, 4, 10, 6, "ab"},
      {{0, 0, 0, 0}, 4, 10, 4, ""},
      {{5, 'a', 'b', 'c', 'd', 'e'}, 1, 3, 6, "abc"},                    // kept to max, read whole
      {{4, 'a', 'b', 0xB0, 0xA1}, 1, 3, 5, "ab"},                    // never half a character
      {{5, 'a', 'b'}, 1, 10, 0, "unchanged"},                             // the text runs past the data
      {{0, 0, 0}, 4, 10, 0, "unchanged"},                                 // so does the length
      {{0x7F, 0xFF, 0xFF, 0xFF, 'a'}, 4, 10, 0, "unchanged"},
      {{1, 'a'}, 0, 10, 0, "unchanged"},
      {{1, 'a'}, 5, 10, 0, "unchanged"},
  };
  for (const Case& c : cases) {
    std::string out = "unchanged";
    EXPECT_EQ(ManufactureDialogPane::ReadLengthText(c.data.data(), c.data.size(), c.width, c.max, &out), c.used)
        << c.width << " " << c.data.size();
    EXPECT_EQ(out, c.text) << c.width << " " << c.data.size();
  }
}

// A whole page payload takes the same path as a fed packet and fills the page, the picture, the
// texts and the additional flag.
TEST(ManufacturePayloads, RawPagesAndInventoryChangesTakeTheParsedPaths) {
  ManufactureStage s;
  ManufactureDialogPane* d = s.OpenOnPage(0);
  ASSERT_NE(d, nullptr);
  const std::vector<uint8_t> page = ShowPage(SamplePage(1));
  EXPECT_TRUE(d->ApplyManualPayload(page.data(), static_cast<uint32_t>(page.size())));
  EXPECT_EQ(d->Page(), 1);
  EXPECT_EQ(d->Picture(), SamplePage(1).picture);
  EXPECT_EQ(d->Name(), SamplePage(1).name);
  EXPECT_EQ(d->Description(), SamplePage(1).description);
  EXPECT_EQ(d->Ingredients(), SamplePage(1).ingredients);
  EXPECT_TRUE(d->AdditionalAllowed());
  EXPECT_EQ(ManufactureStage::Text(d, ManufactureDialogPane::kName), SamplePage(1).name);

  // Every cut payload is the window's and changes nothing; another opcode
  // or type is not taken.
  for (size_t n = 1; n < page.size(); ++n)
    EXPECT_TRUE(d->ApplyManualPayload(page.data(), static_cast<uint32_t>(n))) << n;
  // Empty data, another first byte (0x51) or another byte 3 (7) are refused, and the page and name
  // stay as they were.
  EXPECT_FALSE(d->ApplyManualPayload(page.data(), 0));
  std::vector<uint8_t> other = page;
  other[0] = 0x51;
  EXPECT_FALSE(d->ApplyManualPayload(other.data(), static_cast<uint32_t>(other.size())));
  other = page;
  other[3] = 7;
  EXPECT_FALSE(d->ApplyManualPayload(other.data(), static_cast<uint32_t>(other.size())));
  EXPECT_EQ(d->Page(), 1);
  EXPECT_EQ(d->Name(), SamplePage(1).name);

  // An opening payload replaces the manual and asks for its first page.
  const std::vector<uint8_t> opening = OpenManual(2);
  // An opening payload replaces the manual with its 2 pages, resets the page to -1 and asks for
  // page 0.
  EXPECT_TRUE(d->ApplyManualPayload(opening.data(), static_cast<uint32_t>(opening.size())));
  EXPECT_EQ(d->PageCount(), 2);
  EXPECT_EQ(d->Page(), -1);
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{ManufacturePageRequest("00")}));

  // The inventory's raw changes: a short one does nothing.
  d->ApplyManualPayload(page.data(), static_cast<uint32_t>(page.size()));
  d->SetAdditionalSlot(kManufactureGemSlot);
  const uint8_t shortChange[] = {0x10};
  // A change of one byte carries no slot and leaves the box filled.
  d->OnRemoveInventoryPayload(shortChange, sizeof shortChange);
  d->OnAddInventoryPayload(shortChange, sizeof shortChange);
  EXPECT_EQ(d->AdditionalSlot(), kManufactureGemSlot);
  const uint8_t gemAdded[] = {0x0F, kManufactureGemSlot};
  d->OnAddInventoryPayload(gemAdded, sizeof gemAdded);
  EXPECT_EQ(d->AdditionalSlot(), 0);
  // Making the gem's slot the manual's means its removal ends the window, the same as the manual
  // leaving.
  d->SetManualSlot(kManufactureGemSlot);
  const uint8_t gemRemoved[] = {0x10, kManufactureGemSlot};
  d->OnRemoveInventoryPayload(gemRemoved, sizeof gemRemoved);
  EXPECT_TRUE(d->IsClosed()) << "the manual's slot emptied";
}

TEST(ManufacturePayloads, BlockInputLocksOnZeroAndUnlocksOtherwise) {
  ManufactureStage s;
  ManufactureDialogPane* d = s.OpenOnPage(0);
  ASSERT_NE(d, nullptr);
  EventMan* events = EventMan::GetInstance();
  ASSERT_NE(events, nullptr);
  struct Case {
    std::vector<uint8_t> payload;
    bool locked;
  };
  // A payload with no second byte leaves the lock as it was, locked after 0 and unlocked after 1;
  // any nonzero byte, 0xFF included, unlocks, and each call returns true.
  const Case cases[] = {{{0x44, 0}, true}, {{0x44}, true}, {{0x44, 1}, false}, {{0x44}, false}, {{0x44, 0xFF}, false}};
  for (const Case& c : cases) {
    EXPECT_TRUE(d->ApplyBlockInputPayload(c.payload.data(), static_cast<uint32_t>(c.payload.size())));
    EXPECT_EQ(events->IsInputLocked(), c.locked) << c.payload.size();
  }
}

// The gem's slot pane is a 32 x 32 memory canvas of one colour. The replacement hooks hand it over
// with the inventory entry, so a drop can copy its picture.
TEST(ManufactureMake, TheAdditionalBoxCopiesTheSlotPanesPicture) {
  ManufactureStage s;
  // The gem's slot pane: a picture of one colour.
  Canvas slotPane;
  slotPane.SetCreationMode(Canvas::kCreateMemory);
  ASSERT_EQ(slotPane.Create(32, 32), 0);
  const uint16_t gemColour = 0x7C1F;
  slotPane.SetForeColor(gemColour);
  slotPane.FillRect(nullptr);
  s.inventory[kManufactureGemSlot] = inventory_door::Item{kManufactureGemSlot, 0x8004, 1, false, "Gem", &slotPane};
  inventory_door::Hooks hooks;
  hooks.slotItem = [&s](uint8_t slot) -> std::optional<inventory_door::Item> {
    auto it = s.inventory.find(slot);
    if (it == s.inventory.end()) return std::nullopt;
    return it->second;
  };
  hooks.droppedItem = [&s](const void* source) -> std::optional<inventory_door::Item> {
    if (source != &s.gem) return std::nullopt;
    return s.inventory[kManufactureGemSlot];
  };
  inventory_door::Set(std::move(hooks));
  ManufactureDialogPane* d = s.OpenOnPage(1);
  ASSERT_NE(d, nullptr);
  s.Drop(&s.gem);
  EXPECT_TRUE(d->AdditionalIsCopied());
  // The copy stays when the slot pane changes or goes.
  slotPane.SetForeColor(0);
  slotPane.FillRect(nullptr);
  s.h.Panes().RunFrame();
  EXPECT_EQ(PaneHarness::PanePixel(d->GetControl(ManufactureDialogPane::kAdditional), 4, 4), gemColour);
  d->Refresh();
  EXPECT_TRUE(d->AdditionalIsCopied()) << "a refresh copies the slot pane again";
  // With the slot cleared, a refresh drops the copy and the box shows no icon (-1).
  d->SetAdditionalSlot(0);
  d->Refresh();
  EXPECT_FALSE(d->AdditionalIsCopied());
  EXPECT_EQ(d->AdditionalIcon(), -1);
}

// The sample manual as a player reads it: its texts break their lines with
// a line feed (a '^' would stand in the box as it is) and each product's
// picture is an item icon that shows the thing, not the plain disc of a
// number no row names.
TEST(ManufactureSample, PagesBreakTheirLinesAndShowTheirProducts) {
  // Every sample page's name, description and ingredients hold no '^'. Each picture's icon shows
  // more than three distinct colours.
  for (uint8_t n = 0; n < kPageCount; ++n) {
    const ManualPage page = SamplePage(n);
    for (const std::string& text : {page.name, page.description, page.ingredients})
      EXPECT_EQ(text.find('^'), std::string::npos) << text;
    const qvfmt::EpfFrame icon = icon_sample::ItemIcon(page.picture);
    const std::set<uint8_t> colours(icon.pixels.begin(), icon.pixels.end());
    EXPECT_GT(colours.size(), 3u) << page.name << ": picture " << page.picture;
  }
  // The line feed starts a line in the box; a caret would not.
  ManufactureStage s;
  ManufactureDialogPane* d = s.OpenOnPage(1);
  ASSERT_NE(d, nullptr);
  auto* desc = dynamic_cast<TextEditControlPane*>(d->GetControl(ManufactureDialogPane::kDescription));
  ASSERT_NE(desc, nullptr);
  const size_t broken = desc->Editor()->Lines().size();
  ManualPage caret = SamplePage(1);
  // Turning the line feeds of page 1's description into carets loses exactly one line in the box,
  // so the sample text holds one line feed that starts a line of its own.
  std::replace(caret.description.begin(), caret.description.end(), '\n', '^');
  s.h.Feed(ShowPage(caret));
  EXPECT_EQ(broken, desc->Editor()->Lines().size() + 1);
}
