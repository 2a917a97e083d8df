// The skill and spell pages: the halves, the moves and what refuses them,
// the action delays and their routing between the twins, and the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "panels/DraggedInvItemPane.h"
#include "panels/GameScreenPanes.h"
#include "panels/SkillInvItemPane.h"
#include "panels/SkillSpellPage.h"
#include "panels/SpellDelayControlPane.h"
#include "panels/SpellInvItemPane.h"
#include "panes/DraggedPane.h"
#include "panes/MainScreenLayout.h"
#include "support/PanelHarness.h"
#include "support/formats/PacketWriter.h"

namespace {

// Top 340, left 100, bottom 440, right 540; the fixture writes it into the layout before it makes
// the pages and resets the layout when done.
constexpr Rect kSkillSpellPageFrame{340, 100, 440, 540};

// Add-skill payload, opcode 0x2C; the slot byte is one-based, so slot 40 lands in GetSlot(39).
std::vector<uint8_t> SkillPageAdd(uint8_t slot, const std::string& name) {
  return PacketWriter(0x2C).U8(slot).U16(3).Str8(name);
}
// Add-spell payload, opcode 0x17, with 5 in the byte that GetKind reads back.
std::vector<uint8_t> SpellPageAdd(uint8_t slot, const std::string& name) {
  return PacketWriter(0x17).U8(slot).U16(2).U8(5).Str8(name).Str8("").U8(0);
}
// Action-delay payload, opcode 0x3F: kind 1 is the skill page's and kind 0 the spell page's, then
// the one-based slot and the delay in seconds.
std::vector<uint8_t> SkillSpellPageDelay(uint8_t kind, uint8_t slot, uint32_t seconds) {
  return PacketWriter(0x3F).U8(kind).U8(slot).U32(seconds);
}

class SkillSpellPageStage : public testing::Test {
 protected:
  SkillSpellPageStage() {
    MainLayout().inventoryBackgroundRect = kSkillSpellPageFrame;
    skills = new SkillInventoryPane();
    spells = new SpellInventoryPane();
    h.Attach(skills, kSkillSpellPageFrame);
    h.Attach(spells, kSkillSpellPageFrame);
  }
  ~SkillSpellPageStage() override {
    h.Throw(skills);
    h.Throw(spells);
    // The run lets the thrown pages go; a thrown pane stays alive until a run, as the replace test
    // shows.
    h.Run();
    ResetMainScreenLayout();
  }
  // A drop of the source at the centre of the cell of a shown index.
  static bool DropOn(SkillSpellPage* page, uint32_t kind, const Pane* source, int32_t index, uint32_t dragged = 1,
                     uint8_t hovering = 0) {
    Rect cell;
    EXPECT_TRUE(page->GetSlotRect(index, &cell)) << index;
    // The drop point is 10 in from the cell's top left, inside its 32 by 32 square; dragged and
    // hovering pass straight into the record and the call.
    DropRecord record{kind, source, cell.top + 10, cell.left + 10, dragged};
    return page->AcceptDrop(&record, hovering);
  }

  PanelHarness h;
  SkillInventoryPane* skills = nullptr;
  SpellInventoryPane* spells = nullptr;
};

TEST_F(SkillSpellPageStage, TheSpellPageMakesTheCastDelayPaneOnceAndLeavesItToTheScreen) {
  SpellDelayControlPane* delay = SpellDelayControlPane::GetInstance();
  ASSERT_NE(delay, nullptr) << "made by the spell page";
  EXPECT_TRUE(game_screen::IsRecorded(delay));
  auto* again = new SpellInventoryPane();
  // The fixture's page made the instance, so this second page finds it and makes none.
  EXPECT_EQ(SpellDelayControlPane::GetInstance(), delay) << "made only when none exists";
  h.Throw(again);
  h.Run();
  EXPECT_EQ(SpellDelayControlPane::GetInstance(), delay) << "the screen takes it down, not the page";
}

TEST_F(SkillSpellPageStage, ASecondHalfSlotIsMadeButShownOnlyWithTheSecondHalf) {
  // Slot 40 is index 39, in the second half of 36 slots, so its pane is made but kept out of the
  // tree; Feed reports false for it.
  EXPECT_FALSE(h.Feed(SkillPageAdd(40, "Kick")));
  SkillInvItemPane* kick = skills->GetSlot(39);
  ASSERT_NE(kick, nullptr);
  EXPECT_FALSE(kick->IsInTree());
  EXPECT_FALSE(kick->IsRegisteredForInput());
  Rect cell;
  EXPECT_FALSE(skills->GetSlotRect(39, &cell));
  skills->SetFirstShownSlot(true);
  EXPECT_TRUE(kick->IsInTree());
  EXPECT_TRUE(kick->IsRegisteredForInput());
  ASSERT_TRUE(skills->GetSlotRect(39, &cell));
  // Cells sit at left 5 plus 36 per column and top 3 plus 33 per row, twelve to a row and three
  // rows to a half: index 39 is 36 plus 3, so row 0, column 3, left 5 + 108 = 113.
  EXPECT_EQ(cell, (Rect{3, 113, 35, 145})) << "row 0, column 3";
  Rect frame;
  kick->GetFrame(&frame);
  EXPECT_EQ(frame, cell);
  skills->SetFirstShownSlot(false);
  EXPECT_FALSE(kick->IsInTree());
  // Local (70, 402) is row 2, column 11, which is index 2 * 12 + 11 = 35; (2, 4) lies above and
  // left of the first cell.
  EXPECT_EQ(skills->SlotAt(3 + 33 * 2 + 1, 5 + 36 * 11 + 1), 35);
  EXPECT_EQ(skills->SlotAt(2, 4), -1) << "between cells";
}

TEST_F(SkillSpellPageStage, AddReplacesThroughTheBinAndRemoveThrowsAway) {
  h.Feed(SpellPageAdd(3, "Heal (1/2)"));
  SpellInvItemPane* first = spells->GetSlot(2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetKind(), 5);
  h.Feed(SpellPageAdd(3, "Cure"));
  EXPECT_STREQ(spells->GetSlot(2)->GetName(), "Cure");
  // The replaced pane survives until the run empties the bin.
  h.Run();
  EXPECT_FALSE(LObject::IsAlive(first));
  EXPECT_FALSE(h.Feed(PacketWriter(0x18).U8(3)));
  EXPECT_EQ(spells->GetSlot(2), nullptr);
  h.Feed(SpellPageAdd(73, "Out"));
  // A skill at slot 0 is not made, since packet slots start at 1.
  h.Feed(SkillPageAdd(0, "Out"));
  EXPECT_EQ(skills->GetSlot(0), nullptr);
}

TEST_F(SkillSpellPageStage, MoveTable) {
  for (uint8_t slot : {1, 2, 36, 37, 72}) h.Feed(SkillPageAdd(slot, "S" + std::to_string(slot)));
  // A 10-second delay keeps skill slot 2 disabled through the whole table.
  h.Feed(SkillSpellPageDelay(1, 2, 10));
  struct Case {
    uint8_t from, to;
    int32_t trade;
    std::vector<std::string> sent;
  };
  // A sent move is 0x30, the page byte 02 for skills, then the one-based from and to: 37 to 50 is
  // 25 32 in hex. Nothing goes out across the halves, with slot 36 or 72 at either end, from or
  // onto a disabled slot, or with a trade open.
  const Case cases[] = {
      {1, 3, 0, {"30 02 01 03"}},
      {1, 36, 0, {}},
      {36, 1, 0, {}},
      {1, 72, 0, {}},
      {72, 5, 0, {}},
      {1, 2, 0, {}},  // onto a disabled skill
      {2, 5, 0, {}},  // a disabled skill
      {1, 3, 1, {}},  // trade
      {37, 50, 0, {"30 02 25 32"}},
  };
  for (const Case& c : cases) {
    h.ClearSent();
    h.Windows().tradeOpen = c.trade;
    skills->MoveSlot(c.from, c.to);
    EXPECT_EQ(h.Sent(), c.sent) << int{c.from} << " -> " << int{c.to};
  }
  h.Windows().tradeOpen = 0;
  h.ClearSent();
  h.Feed(SpellPageAdd(1, "Bolt"));
  spells->MoveSlot(1, 4);
  EXPECT_EQ(h.Sent(), std::vector<std::string>{"30 01 01 04"}) << "the spell page's byte";
}

TEST_F(SkillSpellPageStage, DropsAcceptTheirOwnKindAndADraggedSpellOnly) {
  h.Feed(SkillPageAdd(1, "Kick"));
  h.Feed(SpellPageAdd(1, "Bolt"));
  EXPECT_TRUE(DropOn(skills, kDropSkill, skills->GetSlot(0), 35));
  EXPECT_TRUE(h.Sent().empty()) << "slot 36 is reserved, the drop still accepted";
  EXPECT_TRUE(DropOn(skills, kDropSkill, skills->GetSlot(0), 4));
  // Index 4 is slot 5, so the move from slot 1 goes out as 01 05.
  EXPECT_EQ(h.Sent(), std::vector<std::string>{"30 02 01 05"});
  h.ClearSent();
  EXPECT_FALSE(DropOn(skills, kDropSpell, spells->GetSlot(0), 4));
  EXPECT_FALSE(DropOn(spells, kDropSpell, spells->GetSlot(0), 4, 0, 1)) << "a spell being aimed";
  EXPECT_EQ(spells->GetHighlightedSlot(), -1);
  // With hovering set, a drop with dragged 0 is refused and marks nothing, while dragged 1 is
  // accepted, highlights index 4 and sends nothing; the next plain drop at index 6 sends slot 7
  // and clears the highlight.
  EXPECT_TRUE(DropOn(spells, kDropSpell, spells->GetSlot(0), 4, 1, 1));
  EXPECT_EQ(spells->GetHighlightedSlot(), 4);
  EXPECT_TRUE(DropOn(spells, kDropSpell, spells->GetSlot(0), 6));
  EXPECT_EQ(h.Sent(), std::vector<std::string>{"30 01 01 07"});
  EXPECT_EQ(spells->GetHighlightedSlot(), -1);
}

TEST_F(SkillSpellPageStage, ActionDelaysGoToTheirPageAndEndOnTheClock) {
  h.Feed(SkillPageAdd(5, "Kick"));
  h.Feed(SpellPageAdd(5, "Bolt"));
  h.Run();  // the dispatcher's time is the clock's
  EXPECT_TRUE(h.Feed(SkillSpellPageDelay(1, 9, 3))) << "the skill page takes kind 1 for an empty slot too";
  // Skill slot 5 is index 4; its 2-second delay leaves the spell in the same slot enabled.
  EXPECT_TRUE(h.Feed(SkillSpellPageDelay(1, 5, 2)));
  EXPECT_TRUE(skills->GetSlot(4)->IsDisabled());
  EXPECT_FALSE(spells->GetSlot(4)->IsDisabled());
  EXPECT_TRUE(h.Feed(SkillSpellPageDelay(0, 5, 1))) << "kind 0 passes the skill page and reaches the spell page";
  EXPECT_TRUE(spells->GetSlot(4)->IsDisabled());
  // Kind 2 and slot 73 are taken by neither page.
  EXPECT_FALSE(h.Feed(SkillSpellPageDelay(2, 5, 1)));
  EXPECT_FALSE(h.Feed(SkillSpellPageDelay(1, 73, 1)));
  // 900 and then 200 more straddle the spell's 1-second delay; the skill's 2 seconds end only
  // after the next 1000.
  h.Run(1, 900);
  EXPECT_TRUE(spells->GetSlot(4)->IsDisabled());
  h.Run(1, 200);
  EXPECT_FALSE(spells->GetSlot(4)->IsDisabled());
  EXPECT_TRUE(skills->GetSlot(4)->IsDisabled());
  h.Run(1, 1000);
  EXPECT_FALSE(skills->GetSlot(4)->IsDisabled());
}

TEST_F(SkillSpellPageStage, RawPayloadsAddRemoveAndDelayOnTheirOwnPageOnly) {
  const std::vector<uint8_t> skill = SkillPageAdd(5, "Kick");
  const std::vector<uint8_t> spell = SpellPageAdd(5, "Bolt");
  // The other page's payload adds nothing to either page.
  skills->OnRawAddSkill(spell.data(), spell.size());  // the spell's opcode: not a skill
  spells->OnRawAddSpell(skill.data(), skill.size());
  EXPECT_EQ(skills->GetSlot(4), nullptr);
  EXPECT_EQ(spells->GetSlot(4), nullptr);
  skills->OnRawAddSkill(skill.data(), skill.size());
  spells->OnRawAddSpell(spell.data(), spell.size());
  ASSERT_NE(skills->GetSlot(4), nullptr);
  ASSERT_NE(spells->GetSlot(4), nullptr);
  h.Run();
  const std::vector<uint8_t> skillDelay = SkillSpellPageDelay(1, 5, 2);
  EXPECT_FALSE(spells->OnRawActionDelay(skillDelay.data(), skillDelay.size())) << "kind 1 is the skill page's";
  EXPECT_TRUE(skills->OnRawActionDelay(skillDelay.data(), skillDelay.size()));
  EXPECT_TRUE(skills->GetSlot(4)->IsDisabled());
  // An add-skill payload is no delay and is refused.
  EXPECT_FALSE(skills->OnRawActionDelay(skill.data(), skill.size()));
  h.Run(1, 2000);
  EXPECT_FALSE(skills->GetSlot(4)->IsDisabled());
  const std::vector<uint8_t> removeSkill = PacketWriter(0x2D).U8(5);
  const std::vector<uint8_t> removeSpell = PacketWriter(0x18).U8(5);
  // A spell removal sent to the skill page leaves its slot in place.
  skills->OnRawRemoveSkill(removeSpell.data(), removeSpell.size());
  EXPECT_NE(skills->GetSlot(4), nullptr);
  skills->OnRawRemoveSkill(removeSkill.data(), removeSkill.size());
  spells->OnRawRemoveSpell(removeSpell.data(), removeSpell.size());
  EXPECT_EQ(skills->GetSlot(4), nullptr);
  EXPECT_EQ(spells->GetSlot(4), nullptr);
}

TEST_F(SkillSpellPageStage, TheLongestDelayIsClampedNotWrapped) {
  h.Feed(SkillPageAdd(5, "Kick"));
  h.Run();
  // 0xFFFFFFFF seconds would wrap to a short delay in 32 bits.
  EXPECT_TRUE(h.Feed(SkillSpellPageDelay(1, 5, 0xFFFFFFFFu)));
  // Five steps reach 0x50000000 with the slot still disabled; the next step brings the total to
  // 0x80000000, past the clamped delay.
  for (int i = 0; i < 5; ++i) h.Run(1, 0x10000000);
  EXPECT_TRUE(skills->GetSlot(4)->IsDisabled());
  h.Run(1, 0x30000000);
  EXPECT_FALSE(skills->GetSlot(4)->IsDisabled()) << "re-enabled at the clock's longest delay";
}

TEST_F(SkillSpellPageStage, ThePointerNamesTheSlotOrClosesTheLine) {
  h.Feed(SkillPageAdd(1, "Kick (3/9)"));
  Event e;
  e.kind = kMouseMove;
  e.v = 3 + 10;
  e.h = 5 + 10;
  EXPECT_FALSE(skills->OnMouseEvent(e));
  // From the cell of index 0 the pointer goes to the empty cell of index 1 and then above the
  // cells at row 1; these three moves give one describe and one hide.
  e.h = 5 + 36 + 10;
  skills->OnMouseEvent(e);
  e.v = 1;
  skills->OnMouseEvent(e);
  EXPECT_EQ(h.Windows().calls, (std::vector<std::string>{"describe Kick (3/9)", "hide description"}));
}

}  // namespace
