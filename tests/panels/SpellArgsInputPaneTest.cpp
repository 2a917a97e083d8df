// The spell argument lines: the number rule, the text cut, the requests
// handed to the cast delay, a denied spell, the line's place, and a slot
// that went before Enter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "panels/SpellArgsInputPane.h"
#include "panels/SpellInvItemPane.h"
#include "panes/TextEditPane.h"
#include "support/PanelHarness.h"

namespace {

// Builds one spell slot of the given kind and attaches it at a fixed rect. Its 4 and "Word (2/5)"
// reappear in the request text that Cast builds.
struct SpellArgsStage {
  explicit SpellArgsStage(uint8_t kind) : slot(new SpellInvItemPane(9, 4, kind, "Word (2/5)", "Say: ", 0)) {
    h.Attach(slot, Rect{200, 500, 232, 532});
  }
  // The slot is thrown only if a test has not already done so, and the pass then deletes it.
  ~SpellArgsStage() {
    if (slot) h.Throw(slot);
    h.Run(1);
  }
  // Presses Enter (key code 13) on the line and returns whether the line took the key.
  static bool Enter(LineInputPane* line) {
    Event e;
    e.kind = kKeyDown;
    e.keyCode = 13;
    return line->OnKeyEvent(e);
  }
  // The cast requests handed to the cast delay.
  std::vector<std::string> Casts() {
    std::vector<std::string> out;
    // rfind with position 0 is a prefix test; only cast requests are kept from the recorded calls.
    for (const std::string& call : h.Windows().calls)
      if (call.rfind("cast ", 0) == 0) out.push_back(call);
    return out;
  }
  static std::string Cast(const std::string& hex) { return "cast " + hex + " icon 4 lines 0 Word (2/5)"; }

  PanelHarness h;
  SpellInvItemPane* slot;
};

}  // namespace

// ParseNumbers: a piece beyond the count is ignored and an empty piece reads as 0. Spaces and
// trailing letters in a piece are skipped, so " 7 , 8x,9" gives 7, 8, 9. Values above 65535, even
// 20 digits long, become 65535. Too few pieces refuse the cast, and values are compared only when
// it is accepted.
TEST(SpellArgsNumbers, PiecesBetweenCommas) {
  struct Case {
    int32_t count;
    const char* text;
    bool cast;
    std::vector<uint16_t> values;
  };
  const Case cases[] = {
      {2, "10,20", true, {10, 20}},
      {2, "10", false, {}},
      {2, "10,20,30", true, {10, 20}},
      {2, "", false, {}},
      {4, "1,2", false, {}},
      {4, "1,2,", true, {1, 2, 0, 0}},
      {1, "70000", true, {65535}},
      {3, " 7 , 8x,9", true, {7, 8, 9}},
      {2, ",5", true, {0, 5}},
      {1, "99999999999999999999", true, {65535}},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> values;
    EXPECT_EQ(spell_args::ParseNumbers(c.text, c.count, &values), c.cast) << c.count << " " << c.text;
    if (c.cast) {
      EXPECT_EQ(values, c.values) << c.count << " " << c.text;
    }
  }
}

// Each number goes out as two bytes, high byte first, after 0F 09: 10 is 00 0A and 20 is 00 14. A
// refused line hands on nothing.
TEST(SpellArgsLines, NumberLineHandsTheRequestOn) {
  struct Case {
    uint8_t kind;
    const char* text;
    std::vector<std::string> casts;
  };
  const Case cases[] = {
      {SpellInvItemPane::kTwoNumbers, "10,20", {SpellArgsStage::Cast("0F 09 00 0A 00 14")}},
      {SpellInvItemPane::kTwoNumbers, "10", {}},
      {SpellInvItemPane::kFourNumbers, "1,2,", {SpellArgsStage::Cast("0F 09 00 01 00 02 00 00 00 00")}},
      {SpellInvItemPane::kOneNumber, "70000", {SpellArgsStage::Cast("0F 09 FF FF")}},
  };
  for (const Case& c : cases) {
    SpellArgsStage s(c.kind);
    NumberArgsSpellInputPane* line =
        NumberArgsSpellInputPane::Open(*s.slot, SpellInvItemPane::NumberArgumentCount(c.kind));
    Rect frame;
    line->GetFrame(&frame);
    // The line stands at the same fixed frame whatever the slot's place.
    EXPECT_EQ(frame, spell_args::kLineFrame);
    line->Editor()->InsertText(c.text);
    // Enter is taken even when the text is refused, as in the "10" case.
    EXPECT_TRUE(s.Enter(line));
    s.h.Run(1);
    EXPECT_EQ(s.Casts(), c.casts) << c.text;
    // Nothing is sent straight out; the request goes only through the cast delay.
    EXPECT_TRUE(s.h.Sent().empty());
  }
}

// The text is cut to at most 100 bytes, and never between the two bytes of a double-byte
// character.
TEST(SpellArgsLines, TextLineCutsOnACharacterBoundary) {
  const std::string hundredFifty(150, 'a');
  // Keeping the first 100 bytes would split this character, so all of it is dropped and only the
  // 99 'b's go on.
  const std::string doubleOver = std::string(99, 'b') + "\xB0\xA1" + "cc";  // the character takes bytes 100 and 101
  struct Case {
    const char* label;
    std::string text;
    std::string sent;  // the text bytes handed on, empty: nothing
  };
  const Case cases[] = {
      {"short", "hi", "hi"},
      {"150 bytes", hundredFifty, std::string(100, 'a')},
      {"double-byte over byte 100", doubleOver, std::string(99, 'b')},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SpellArgsStage s(SpellInvItemPane::kTextArgument);
    StringSpellInputPane* line = StringSpellInputPane::Open(*s.slot);
    line->Editor()->InsertText(c.text.c_str());
    EXPECT_TRUE(s.Enter(line));
    s.h.Run(1);
    std::vector<std::string> expected;
    // Empty text hands on no request at all.
    if (!c.sent.empty())
      expected.push_back(SpellArgsStage::Cast(
          "0F 09 " + PanelHarness::Hex(reinterpret_cast<const uint8_t*>(c.sent.data()), c.sent.size())));
    EXPECT_EQ(s.Casts(), expected) << c.label;
  }
}

TEST(SpellArgsLines, DeniedSpellOrGoneSlotSendsNothing) {
  {
    SpellArgsStage s(SpellInvItemPane::kTextArgument);
    // The denied name is the base name, without the "(2/5)" suffix.
    s.h.Windows().deniedSpells.insert("Word");
    StringSpellInputPane* line = StringSpellInputPane::Open(*s.slot);
    line->Editor()->InsertText("go");
    EXPECT_TRUE(s.Enter(line));
    s.h.Run(1);
    EXPECT_TRUE(s.Casts().empty());
  }
  for (uint8_t kind : {SpellInvItemPane::kTextArgument, SpellInvItemPane::kTwoNumbers}) {
    SpellArgsStage s(kind);
    LineInputPane* line = kind == SpellInvItemPane::kTextArgument
                              ? static_cast<LineInputPane*>(StringSpellInputPane::Open(*s.slot))
                              : static_cast<LineInputPane*>(NumberArgsSpellInputPane::Open(*s.slot, 2));
    line->Editor()->InsertText("1,2");
    // The slot goes under the open line and is deleted at the next pass.
    s.h.Throw(s.slot);
    // Cleared so the stage's destructor does not throw the slot a second time.
    s.slot = nullptr;
    s.h.Run(1);
    // The line still takes Enter with its slot gone, but sends nothing.
    EXPECT_TRUE(s.Enter(line));
    s.h.Run(1);
    EXPECT_TRUE(s.Casts().empty()) << int(kind);
  }
}
