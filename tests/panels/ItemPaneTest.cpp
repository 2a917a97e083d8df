// The item slots: the name suffix rule, names cut at their caps, the drag
// threshold, the use and take requests, and the actions drop targets
// schedule (drop, give, gold, the amount input).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "panels/DraggedInvItemPane.h"
#include "panels/ItemPane.h"
#include "panels/SkillInvItemPane.h"
#include "panes/BlackHole.h"
#include "panes/LineInputPane.h"
#include "panes/TextEditPane.h"
#include "support/PanelHarness.h"

namespace {

// Builds a mouse event at a pane-relative point.
Event ItemSlotMouse(EventKind kind, int32_t v, int32_t h) {
  Event e;
  e.kind = kind;
  e.v = v;
  e.h = h;
  return e;
}

// A slot of the inventory page, attached where the page would put it.
struct ItemSlotStage {
  // Attaches the slot as a 32x32 pane at top 100, left 500. The destructor throws the slot away
  // and runs one pass so it is freed.
  explicit ItemSlotStage(InvItemPane* pane) : slot(pane) { h.Attach(slot, Rect{100, 500, 132, 532}); }
  ~ItemSlotStage() {
    h.Throw(slot);
    h.Run(1);
  }
  // Fires the slot's timer with b as the last value, then runs one pass so the deferred action
  // takes place.
  void Timer(uint32_t id, uint32_t b) {
    h.Panes().Dispatcher()->SetPaneTimer(slot, id, 0, 0, b);
    h.Run(1);
  }
  PanelHarness h;
  InvItemPane* slot;
};

}  // namespace

// The return value is the length of the name before " (a/b)". The blank before the parenthesis is
// required, so "X(12/100)" is not split. A suffix also counts when more text follows it.
// Non-digits read as 0, values above INT32_MAX are clamped, and -1 means no suffix was found.
TEST(SplitNameSuffix, SplitsOnlyABlankBeforeTheParenthesisAndSaturates) {
  struct Case {
    const char* name;
    int32_t base, first, second;
  };
  const Case cases[] = {
      {"X (12/100)", 1, 12, 100},
      {"X(12/100)", 9, -1, -1},
      {"X (x/100)", 1, 0, 100},
      {"Slash", 5, -1, -1},
      {"(3/10)", 6, -1, -1},
      {"Bolt (99999999999/4294967296)", 4, INT32_MAX, INT32_MAX},
      {"Two words (3/4) left", 9, 3, 4},
      {"", 0, -1, -1},
  };
  for (const Case& c : cases) {
    // Both outputs start at 7, so the cases can show they are always written, even with -1.
    int32_t first = 7, second = 7;
    EXPECT_EQ(SplitNameSuffix(c.name, &first, &second), c.base) << c.name;
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(second, c.second) << c.name;
  }
}

TEST(ItemSlotNames, CountsFollowTheNameAndLongNamesStopAtTheirCaps) {
  PanelHarness h;
  InvItemPane potion(3, 0x8002, "Potion", 25, 1, 0, 0, InvItemPane::kInventoryItem);
  // Only a stackable slot, where the fifth value is 1, gets the "[ count ]" suffix.
  EXPECT_STREQ(potion.GetName(), "Potion[ 25 ]");
  InvItemPane sword(4, 0x8002, "Sword", 25, 0, 0, 0, InvItemPane::kInventoryItem);
  EXPECT_STREQ(sword.GetName(), "Sword");

  // A 255-byte name keeps its count whole within 129 bytes.
  const std::string longName(255, 'a');
  InvItemPane stack(5, 0x8002, longName.c_str(), 25, 1, 0, 0, InvItemPane::kInventoryItem);
  const std::string kept = stack.GetName();
  // The name is cut so that the six-byte suffix survives: 123 name bytes + 6 = 129.
  EXPECT_EQ(kept.size(), 129u);
  EXPECT_EQ(kept.substr(123), "[ 25 ]");
  InvItemPane plain(6, 0x8002, longName.c_str(), 1, 0, 0, 0, InvItemPane::kInventoryItem);
  EXPECT_EQ(std::string(plain.GetName()).size(), 129u);

  // A double-byte character across the 127-byte cap goes whole.
  std::string skillName(126, 's');
  // A two-byte character placed so that it would end at byte 128, one past the 127-byte cap.
  skillName += "\xB0\xA1";
  SkillInvItemPane skill(1, 1, skillName.c_str());
  // The whole pair is dropped rather than split, leaving 126 bytes.
  EXPECT_EQ(std::string(skill.GetName()), std::string(126, 's'));
  std::string fits(125, 's');
  fits += "\xB0\xA1";
  SkillInvItemPane whole(2, 1, fits.c_str());
  // 125 + 2 = 127 bytes fits exactly, so the pair is kept.
  EXPECT_EQ(std::string(whole.GetName()), fits);
}

TEST(ItemSlotDrag, StartsOnlyOutsideTheThresholdClippedToThePane) {
  struct Case {
    int32_t pressV, pressH, moveV, moveH;
    Rect threshold;
    bool drags;
  };
  // The threshold is the press point ±3, where the top and left edges count as inside and the
  // bottom and right edges do not. A press at 1,30 would give {-2, 27, 4, 33}. Clipped to the
  // 32x32 pane this is {0, 27, 4, 32}, so a move to h 32 drags.
  const Case cases[] = {
      {10, 10, 12, 12, {7, 7, 13, 13}, false}, {10, 10, 7, 7, {7, 7, 13, 13}, false},
      {10, 10, 13, 10, {7, 7, 13, 13}, true},  {10, 10, 10, 6, {7, 7, 13, 13}, true},
      {1, 30, -1, 30, {0, 27, 4, 32}, true},   {1, 30, 0, 31, {0, 27, 4, 32}, false},
      {1, 30, 1, 32, {0, 27, 4, 32}, true},
  };
  for (const Case& c : cases) {
    ItemSlotStage s(new InvItemPane(5, 0x8003, "Axe", 1, 0, 0, 0, InvItemPane::kInventoryItem));
    Event down = ItemSlotMouse(kLeftDown, c.pressV, c.pressH);
    EXPECT_TRUE(s.slot->OnMouseEvent(down));
    EXPECT_EQ(s.slot->GetDragThreshold(), c.threshold);
    Event move = ItemSlotMouse(kMouseMove, c.moveV, c.moveH);
    EXPECT_TRUE(s.slot->OnMouseEvent(move));
    // A started drag is a DraggedInvItemPane that holds the mouse capture, and the slot then stops
    // being pressed.
    InputHandler* capture = s.h.Panes().Dispatcher()->GetCapturePane();
    auto* drag = dynamic_cast<DraggedInvItemPane*>(capture);
    EXPECT_EQ(drag != nullptr, c.drags) << c.moveV << "," << c.moveH;
    EXPECT_EQ(s.slot->IsPressed(), !c.drags);
    // The drag pane is thrown away so that it does not outlive the stage.
    if (drag) s.h.Throw(drag);
  }
}

TEST(ItemSlotUse, DoubleClicksUseOrTakeUnlessDeniedOrHeld) {
  {
    ItemSlotStage s(new InvItemPane(5, 0x8003, "Axe", 1, 0, 0, 0, InvItemPane::kInventoryItem));
    Event twice = ItemSlotMouse(kLeftDoubleClick, 4, 4);
    EXPECT_TRUE(s.slot->OnMouseEvent(twice));
    // Item use is not held by a trade.
    s.h.Windows().tradeOpen = 1;
    // With a trade open, Use still sends, which gives the second "1C 05".
    s.slot->Use();
    s.h.Windows().deniedItems = {"Axe"};
    // A denied item sends nothing.
    s.slot->Use();
    Event outside = ItemSlotMouse(kLeftDoubleClick, 40, 4);
    // A double click outside the pane is not consumed and sends nothing.
    EXPECT_FALSE(s.slot->OnMouseEvent(outside));
    EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{"1C 05", "1C 05"}));
  }
  {
    // A container item double-clicked asks for the item to be taken, and sends "3D 02 07 23".
    ItemSlotStage s(new ContainerItemPane(2, 7, 0x8003, "Gem", 3));
    EXPECT_EQ(s.slot->GetDragKind(), InvItemPane::kContainerItem);
    Event twice = ItemSlotMouse(kLeftDoubleClick, 4, 4);
    EXPECT_TRUE(s.slot->OnMouseEvent(twice));
    s.h.Windows().manufacture = true;
    // With manufacturing on, the double click is still consumed but sends nothing.
    EXPECT_TRUE(s.slot->OnMouseEvent(twice));
    EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{"3D 02 07 23"}));
  }
}

TEST(ItemSlotDeferredActions, DropGiveAndGoldByKindAndTrade) {
  struct Case {
    uint8_t slot;
    int32_t count;
    uint8_t stackable;
    uint32_t timer;
    bool trade;
    std::vector<std::string> sent;
    std::vector<std::string> windows;
    bool amountInput;
  };
  // Packs the map cell as 3 in the high 16 bits and 4 in the low 16 bits, so the packets carry 00
  // 03 00 04.
  const uint32_t cell = 3u << 16 | 4u;
  // Timer 0 drops and timer 1 gives, with b = 77 (0x4D) for the give. Slot 60 goes to window
  // calls. A stack of more than one opens the amount input, even during a trade. Any other item
  // sends a drop of 1 or a give of 1, unless a trade is open.
  const Case cases[] = {
      {60, 1000, 0, 0, false, {}, {"dropGold 3 4"}, false},
      {60, 1000, 0, 0, true, {}, {"dropGold 3 4"}, false},
      {60, 1000, 0, 1, false, {}, {"giveGold 77"}, false},
      {9, 5, 1, 0, false, {}, {}, true},
      {9, 5, 1, 0, true, {}, {}, true},
      {9, 5, 1, 1, false, {"29 09 00 00 00 4D 00 00 00 01"}, {}, false},
      {9, 5, 1, 1, true, {}, {}, false},
      {9, 1, 1, 0, false, {"08 09 00 03 00 04 00 00 00 01"}, {}, false},
      {9, 1, 0, 0, true, {}, {}, false},
      {9, 1, 0, 1, false, {"29 09 00 00 00 4D 00 00 00 01"}, {}, false},
  };
  for (const Case& c : cases) {
    ItemSlotStage s(new InvItemPane(c.slot, 0x8003, "Arrow", c.count, c.stackable, 0, 0, 0));
    s.h.Windows().tradeOpen = c.trade ? 1 : 0;
    // A drop timer carries the cell in b, and any other timer carries 77.
    s.Timer(c.timer, c.timer == 0 ? cell : 77);
    const std::string label = std::to_string(c.slot) + "/" + std::to_string(c.count) + "/" + std::to_string(c.timer) +
                              (c.trade ? " trade" : "");
    EXPECT_EQ(s.h.Sent(), c.sent) << label;
    EXPECT_EQ(s.h.Windows().calls, c.windows) << label;
    EXPECT_EQ(InvItemPane::GetAmountInput() != nullptr, c.amountInput) << label;
  }
  // Each stage's teardown also removed the input that its slot opened.
  EXPECT_EQ(InvItemPane::GetAmountInput(), nullptr) << "the input leaves with its slot";
}

TEST(ItemSlotDeferredActions, TheAmountInputSendsTheLeadingDigits) {
  struct Case {
    const char* typed;
    bool trade;
    std::vector<std::string> sent;
  };
  // Only the leading digits are sent, as a 32-bit count. For example, "300" is 0x012C, sent even
  // though the stack holds 20. Zero, empty input or an open trade at submit sends nothing.
  const Case cases[] = {
      {"12", false, {"08 09 00 03 00 04 00 00 00 0C"}},
      {"0", false, {}},
      {"", false, {}},
      {"300", false, {"08 09 00 03 00 04 00 00 01 2C"}},  // the server weighs it against the count
      {"12", true, {}},
  };
  for (const Case& c : cases) {
    ItemSlotStage s(new InvItemPane(9, 0x8003, "Arrow", 20, 1, 0, 0, 0));
    s.Timer(InvItemPane::kDropOnCellTimer, 3u << 16 | 4u);
    NumLineInputPane* input = InvItemPane::GetAmountInput();
    ASSERT_NE(input, nullptr);
    Rect frame;
    input->GetFrame(&frame);
    EXPECT_EQ(frame, InvItemPane::kAmountInputFrame);
    EXPECT_EQ(input->GetParent(), s.h.GameScreen());
    s.h.Windows().tradeOpen = c.trade ? 1 : 0;
    input->Editor()->InsertText(c.typed);
    input->Submit();
    EXPECT_EQ(s.h.Sent(), c.sent) << c.typed;
  }
}

TEST(ItemSlotDeferredActions, ASlotDeletedUnderItsAmountInputTakesTheInputAlong) {
  ItemSlotStage s(new InvItemPane(9, 0x8003, "Arrow", 20, 1, 0, 0, 0));
  s.Timer(InvItemPane::kDropOnCellTimer, 3u << 16 | 4u);
  NumLineInputPane* input = InvItemPane::GetAmountInput();
  ASSERT_NE(input, nullptr);
  input->Editor()->InsertText("7");
  // The inventory page throws the slot away (0x10).
  s.h.Throw(s.slot);
  s.h.Run(2);
  EXPECT_EQ(InvItemPane::GetAmountInput(), nullptr);
  EXPECT_FALSE(LObject::IsAlive(static_cast<InputHandler*>(input)));
  // Enter after the input is gone must send nothing.
  s.h.Panes().Key(13);
  s.h.Run(1);
  EXPECT_TRUE(s.h.Sent().empty());
  // A second drop opens one input at a time.
  auto* other = new InvItemPane(8, 0x8003, "Bolt", 20, 1, 0, 0, 0);
  s.h.Attach(other, Rect{100, 540, 132, 572});
  // The b values 1 and 2 are cells 0,1 and 0,2. A second drop replaces the open input and frees
  // the first.
  s.h.Panes().Dispatcher()->SetPaneTimer(other, 0, 0, 0, 1);
  s.h.Run(1);
  NumLineInputPane* first = InvItemPane::GetAmountInput();
  s.h.Panes().Dispatcher()->SetPaneTimer(other, 0, 0, 0, 2);
  s.h.Run(1);
  EXPECT_NE(InvItemPane::GetAmountInput(), nullptr);
  EXPECT_FALSE(LObject::IsAlive(static_cast<InputHandler*>(first)));
  s.h.Throw(other);
  s.h.Run(1);
}

namespace {

// The side panel's description box, recorded.
class FakeItemDescriptionBox : public ItemDescriptionBox {
 public:
  // Installs itself as the current box for its lifetime and logs every call. Describe gives text
  // only for "Potion", and TextHeight is fixed at 36.
  FakeItemDescriptionBox() { Install(this); }
  ~FakeItemDescriptionBox() override { Uninstall(this); }
  const Pane* Owner() const override { return owner; }
  void ShowText(int32_t width, const char* text, int32_t x, int32_t y, Pane* who) override {
    // A null text leaves the last shown text unchanged, and the log line then omits "text".
    if (text) shown = text;
    log.push_back("show " + std::to_string(width) + (text ? " text " : " ") + std::to_string(x) + "," +
                  std::to_string(y));
    owner = who;
  }
  int32_t TextHeight() const override { return 36; }
  void Hide() override {
    log.push_back("hide");
    owner = nullptr;
  }
  void ForgetSlot(uint8_t slot) override { log.push_back("forget " + std::to_string(slot)); }
  std::string Describe(uint8_t slot, const std::string& name) override {
    log.push_back("describe " + std::to_string(slot) + " " + name);
    return name == "Potion" ? "Heals" : "";
  }
  const Pane* owner = nullptr;
  std::string shown;
  std::vector<std::string> log;
};

}  // namespace

TEST(ItemSlotDescription, TextAndPlaceOfTheBox) {
  // The name line is prefixed "{=u". A description follows under "{=s", and without one the values
  // line "3 / 9" follows under "{=e".
  EXPECT_EQ(InvItemPane::DescriptionText("Potion[ 25 ]", 3, 0, "Heals"), "{=uPotion[ 25 ]\n{=sHeals");
  EXPECT_EQ(InvItemPane::DescriptionText("Sword", 3, 9, ""), "{=uSword\n{=e3 / 9");
  // With the flag set, the "[ count ]" suffix is stripped from the name.
  EXPECT_EQ(InvItemPane::DescriptionName("Potion[ 25 ]", true), "Potion");
  EXPECT_EQ(InvItemPane::DescriptionName("Bow[x]", false), "Bow[x]");
  struct Case {
    Point origin;
    int32_t v, h;
    Point at;
  };
  const Case cases[] = {
      {{100, 100}, 5, 5, {122, 117}}, {{100, 470}, 5, 5, {122, 487 - 168}},      // 487 + 156 reaches 640
      {{100, 460}, 5, 5, {122, 477}}, {{410, 100}, 5, 5, {432 - 48 - 17, 117}},  // 432 + 36 + 12 reaches 480
      {{409, 100}, 5, 5, {431, 117}},
  };
  // The first coordinate is origin + v + 17 and the second is origin + h + 12: 100+5+17 = 122 and
  // 100+5+12 = 117. When the second coordinate plus 156 would reach 640, it moves back by 156 +
  // 12. When the first plus 36 + 12 would reach 480, it moves back by 36 + 12 + 17. At 409 the
  // result is 431 + 48 = 479, so it stays.
  for (const Case& c : cases) EXPECT_EQ(InvItemPane::DescriptionPlace(c.origin, c.v, c.h, 36), c.at);

  ItemSlotStage s(new InvItemPane(3, 0x8003, "Potion", 25, 1, 0, 0, 0));
  FakeItemDescriptionBox box;
  Event inside = ItemSlotMouse(kMouseMove, 5, 6), outside = ItemSlotMouse(kMouseMove, 40, 6);
  EXPECT_FALSE(s.slot->OnMouseEvent(inside));
  EXPECT_EQ(box.shown, "{=uPotion[ 25 ]\n{=sHeals");
  EXPECT_EQ(box.owner, s.slot);
  // The slot at left 500 gives h 500+6+12 = 518, and 518 + 156 reaches 640. It therefore flips to
  // 518 - 168 = 350. The log prints the horizontal value first.
  EXPECT_EQ(box.log.back(), "show 156 350,122");
  box.log.clear();
  // Already shown: only moved.
  s.slot->OnMouseEvent(inside);
  // A box the slot already owns is only shown again at the new place, without a new description
  // lookup.
  EXPECT_EQ(box.log, (std::vector<std::string>{"show 156 350,122"}));
  s.slot->OnMouseEvent(outside);
  EXPECT_EQ(box.log.back(), "hide");
  s.slot->OnMouseEvent(inside);
  // The slot goes: the box it owns hides.
  box.log.clear();
  s.h.Throw(s.slot);
  s.h.Run(1);
  // Throwing away the slot that owns the box hides the box.
  EXPECT_EQ(box.log, (std::vector<std::string>{"hide"}));
  // A container item shows none; each new slot pane makes its slot looked
  // up again.
  auto* container = new ContainerItemPane(1, 2, 0x8003, "Potion", 1);
  // Constructing the container pane forgets its second value, 2, as a slot.
  EXPECT_EQ(box.log.back(), "forget 2");
  s.h.Attach(container, Rect{100, 500, 132, 532});
  box.log.clear();
  container->OnMouseEvent(inside);
  // A container item never shows the box.
  EXPECT_TRUE(box.log.empty());
  s.h.Throw(container);
}
