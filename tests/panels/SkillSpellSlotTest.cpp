// The skill and spell slots: the cast line out of "SkillBook.cfg", the use
// by spell kind, the cast at a character, the books and the disabled state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "panels/CastLineBook.h"
#include "panels/DraggedInvItemPane.h"
#include "panels/ItemPane.h"
#include "panels/SkillInvItemPane.h"
#include "panels/SpellInvItemPane.h"
#include "support/PanelHarness.h"
#include "world/MapPane.h"

namespace {

// Builds a mouse event at local (v, h), by default (5, 5), inside the 32 by 32 slot.
Event SkillSpellMouse(EventKind kind, int32_t v = 5, int32_t h = 5) {
  Event e;
  e.kind = kind;
  e.v = v;
  e.h = h;
  return e;
}

template <class T>
struct SkillSpellSlotStage {
  explicit SkillSpellSlotStage(T* pane) : slot(pane) { h.Attach(slot, Rect{200, 500, 232, 532}); }
  // A targeted spell leaves a captured DraggedPane, so it is thrown before the slot, and the run
  // lets both go.
  ~SkillSpellSlotStage() {
    if (auto* drag = dynamic_cast<DraggedPane*>(h.Panes().Dispatcher()->GetCapturePane())) h.Throw(drag);
    h.Throw(slot);
    h.Run(1);
  }
  PanelHarness h;
  T* slot;
};

}  // namespace

TEST(SkillCastLine, ReadFromTheBookAfterItsFirstLine) {
  // 31 letters, two bytes, then 7 more make a 40-byte line, which is sent below as only its first
  // 31 bytes.
  const std::string cut40 = std::string(31, 'a') + "\xB0\xA1" + std::string(7, 'b');
  struct Case {
    const char* label;
    bool write;
    std::string book;
    std::vector<std::string> sent;
  };
  // Each use sends 3E 03 for slot 3; before it, when a line is found, comes 4E, a length byte and
  // the line's bytes, so Hyah! is 05 then 48 79 61 68 21. The line follows a line equal to the
  // base name, searched after the first line, with Skill: removed; CR LF, LF or CR each end a
  // line, and an empty line or a missing book sends only 3E 03.
  const Case cases[] = {
      {"CR LF", true, "Slash\r\nSlash\r\nHyah!\r\n", {"4E 05 48 79 61 68 21", "3E 03"}},
      {"book form", true, "SkillbookUsed\nSlash\nSkill:Hyah!\n", {"4E 05 48 79 61 68 21", "3E 03"}},
      {"empty line", true, "SkillbookUsed\nSlash\nSkill:\n", {"3E 03"}},
      {"LF", true, "header\nOther\nNo\nSlash\nHyah!\n", {"4E 05 48 79 61 68 21", "3E 03"}},
      {"CR", true, "header\rSlash\rHi\r", {"4E 02 48 69", "3E 03"}},
      {"cut",
       true,
       "h\r\nSlash\r\n" + cut40 + "\r\n",
       {"4E 1F " + PanelHarness::Hex(reinterpret_cast<const uint8_t*>(cut40.data()), 31), "3E 03"}},
      {"first line only", true, "Slash\r\nHyah!\r\n", {"3E 03"}},
      {"missing", false, "", {"3E 03"}},
  };
  for (const Case& c : cases) {
    SkillSpellSlotStage<SkillInvItemPane> s(new SkillInvItemPane(3, 2, "Slash (1/10)"));
    if (c.write) s.h.WriteAdventureFile("SkillBook.cfg", c.book);
    Event twice = SkillSpellMouse(kLeftDoubleClick);
    EXPECT_TRUE(s.slot->OnMouseEvent(twice));
    EXPECT_EQ(s.h.Sent(), c.sent) << c.label;
  }
  // The whole book's first match; a base name that is a prefix does not count.
  std::string line;
  const std::string book = "x\nSlashing\nno\nSlash\nyes\nSlash\nlater\n";
  EXPECT_TRUE(cast_lines::Find(std::vector<uint8_t>(book.begin(), book.end()), "Skill:", "Slash", &line));
  EXPECT_EQ(line, "yes");
  const std::string tail = "x\nSlash";
  line = "kept";
  // A matching last line with nothing after it fails and leaves the output as it was.
  EXPECT_FALSE(cast_lines::Find(std::vector<uint8_t>(tail.begin(), tail.end()), "Skill:", "Slash", &line));
  EXPECT_EQ(line, "kept");
}

TEST(SkillSlot, DeniedDisabledAndTheBook) {
  SkillSpellSlotStage<SkillInvItemPane> s(new SkillInvItemPane(3, 2, "Slash (1/10)"));
  // The base name is the name without its (1/10) suffix, and the denied list is matched against
  // it.
  EXPECT_EQ(s.slot->GetBaseName(), "Slash");
  s.h.Windows().deniedSkills = {"Slash"};
  s.slot->Use();
  EXPECT_TRUE(s.h.Sent().empty());
  s.h.Windows().deniedSkills.clear();
  s.slot->Disable();
  Event twice = SkillSpellMouse(kLeftDoubleClick), right = SkillSpellMouse(kRightDown),
        press = SkillSpellMouse(kLeftDown);
  // While disabled, double click, right press and left press are all refused, and Use neither
  // sends nor opens anything.
  EXPECT_FALSE(s.slot->OnMouseEvent(twice));
  EXPECT_FALSE(s.slot->OnMouseEvent(right));
  EXPECT_FALSE(s.slot->OnMouseEvent(press));
  s.slot->Use();
  EXPECT_TRUE(s.h.Sent().empty());
  EXPECT_TRUE(s.h.Windows().calls.empty());
  s.slot->Enable();
  // Enabled again, a right press opens the skill book with the constructor's 3, 2 and full name.
  EXPECT_TRUE(s.slot->OnMouseEvent(right));
  EXPECT_EQ(s.h.Windows().calls, (std::vector<std::string>{"skillBook 3 2 Slash (1/10)"}));
}

TEST(SpellSlot, UseByKind) {
  struct Case {
    uint8_t kind;
    std::vector<std::string> calls;
    bool targeting;
  };
  // Kinds 3, 4, 6 and 7 open number input for slot 4 with 4, 3, 2 and 1; kind 1 opens text input,
  // kind 5 casts at once with the constructor's 6 and 2, kind 8 does nothing, and only kind 2
  // starts targeting.
  const Case cases[] = {
      {1, {"textInput 4"}, false},
      {2, {}, true},
      {3, {"numberInput 4 4"}, false},
      {4, {"numberInput 4 3"}, false},
      {5, {"cast 0F 04 icon 6 lines 2 Bolt (2/9)"}, false},
      {6, {"numberInput 4 2"}, false},
      {7, {"numberInput 4 1"}, false},
      {8, {}, false},
  };
  for (const Case& c : cases) {
    SkillSpellSlotStage<SpellInvItemPane> s(new SpellInvItemPane(4, 6, c.kind, "Bolt (2/9)", "Whom?", 2));
    Event twice = SkillSpellMouse(kLeftDoubleClick);
    EXPECT_TRUE(s.slot->OnMouseEvent(twice));
    EXPECT_EQ(s.h.Windows().calls, c.calls) << int(c.kind);
    // Targeting shows as a dragged spell pane holding the capture, in toggle mode and not started
    // by dragging.
    auto* drag = dynamic_cast<DraggedSpellInvItemPane*>(s.h.Panes().Dispatcher()->GetCapturePane());
    EXPECT_EQ(drag != nullptr, c.targeting) << int(c.kind);
    if (drag) {
      EXPECT_EQ(drag->IsStartedByDragging(), 0);
      EXPECT_EQ(drag->DragMode(), DraggedPane::kToggle);
    }
    EXPECT_TRUE(s.h.Sent().empty()) << "casts go through the cast delay";
  }
}

TEST(SpellSlot, TargetedCastDeniedDisabledAndTheBook) {
  SkillSpellSlotStage<SpellInvItemPane> s(new SpellInvItemPane(4, 6, 2, "Bolt (2/9)", "Whom?", 2));
  // The character that took the drop: an item lying at cell (10, 12) will do.
  s.h.View()->AddObject(99, 10, 12, 0x8005, 0, 0);
  ASSERT_NE(s.h.View()->FindObject(99), nullptr);
  EventDispatcher* d = s.h.Panes().Dispatcher();
  // The timer's last value is the target's id: after slot 04, 99 gives 00 00 00 63, then the cell
  // as 00 0A and 00 0C; id 98 has no object and casts nothing.
  d->SetPaneTimer(s.slot, SpellInvItemPane::kTargetedCastTimer, 0, 0, 99);
  d->SetPaneTimer(s.slot, SpellInvItemPane::kTargetedCastTimer, 0, 0, 98);  // gone meanwhile
  s.h.Run(1);
  EXPECT_EQ(s.h.Windows().calls,
            (std::vector<std::string>{"cast 0F 04 00 00 00 63 00 0A 00 0C icon 6 lines 2 Bolt (2/9)"}));
  s.h.Windows().calls.clear();
  // A denied spell name stops the timed cast.
  s.h.Windows().deniedSpells = {"Bolt"};
  d->SetPaneTimer(s.slot, SpellInvItemPane::kTargetedCastTimer, 0, 0, 99);
  s.h.Run(1);
  EXPECT_TRUE(s.h.Windows().calls.empty());

  s.slot->Disable();
  Event twice = SkillSpellMouse(kLeftDoubleClick), rightUp = SkillSpellMouse(kRightUp);
  EXPECT_FALSE(s.slot->OnMouseEvent(twice));
  EXPECT_FALSE(s.slot->OnMouseEvent(rightUp));
  s.slot->Enable();
  // A right release opens the spell book once enabled, with the prompt and last constructor value
  // after the name.
  EXPECT_TRUE(s.slot->OnMouseEvent(rightUp));
  EXPECT_EQ(s.h.Windows().calls, (std::vector<std::string>{"spellBook 4 6 2 Bolt (2/9) / Whom? 2"}));
  // The drop-source kind is the spell slot's kind, 2, and 0 for any other pane or for null.
  EXPECT_EQ(SpellInvItemPane::KindOfDropSource(static_cast<Pane*>(s.slot)), 2);
  EXPECT_EQ(SpellInvItemPane::KindOfDropSource(s.h.GameScreen()), 0);
  EXPECT_EQ(SpellInvItemPane::KindOfDropSource(nullptr), 0);
}

TEST(SlotDrawing, IconRulesAndTheDisabledOverlay) {
  PanelHarness h;
  // Item numbers 0x8000, 0x8001 and 0x8002 test the icon rule; the pixel at (16, 16) is the middle
  // of each 32-wide pane.
  auto* below = new InvItemPane(1, 0x8000, "a", 1, 0, 0, 0, 0);
  auto* first = new InvItemPane(2, 0x8001, "b", 1, 0, 0, 0, 0);
  auto* second = new InvItemPane(3, 0x8002, "c", 1, 0, 0, 0, 0);
  auto* skill = new SkillInvItemPane(1, 2, "Slash");
  auto* spell = new SpellInvItemPane(1, 2, 5, "Bolt", "", 0);
  h.Attach(below, Rect{10, 10, 42, 42});
  h.Attach(first, Rect{10, 50, 42, 82});
  h.Attach(second, Rect{10, 90, 42, 122});
  h.Attach(skill, Rect{50, 10, 82, 42});
  h.Attach(spell, Rect{50, 50, 82, 82});
  h.Panes().RunFrame();
  // Numbers below 0x8001 draw item icon 0, as 0x8001 does.
  EXPECT_EQ(PaneHarness::PanePixel(below, 16, 16), PaneHarness::PanePixel(first, 16, 16));
  EXPECT_NE(PaneHarness::PanePixel(first, 16, 16), PaneHarness::PanePixel(second, 16, 16));
  const uint16_t skillLit = PaneHarness::PanePixel(skill, 16, 16), spellLit = PaneHarness::PanePixel(spell, 16, 16);
  skill->Disable();
  spell->Disable();
  h.Panes().RunFrame();
  // Disabling changes the middle pixel of both slots, and enabling puts the skill's back.
  EXPECT_NE(PaneHarness::PanePixel(skill, 16, 16), skillLit);
  EXPECT_NE(PaneHarness::PanePixel(spell, 16, 16), spellLit);
  skill->Enable();
  h.Panes().RunFrame();
  EXPECT_EQ(PaneHarness::PanePixel(skill, 16, 16), skillLit);
  for (Pane* pane : std::vector<Pane*>{below, first, second, skill, spell}) h.Throw(pane);
  h.Run(1);
}
