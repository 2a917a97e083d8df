// The text editor's editing: colour codes, the length and line limits,
// Backspace and Delete over double-byte characters in both code pages,
// arrows with and without Shift, double and triple clicks, change
// notifications by timer, and a bounded fuzz of key, character and mouse
// events.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventMan.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditPane.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "support/PaneHarness.h"
#include "support/TextEditInvariants.h"

namespace {

// Records every timer call it receives as an (id, a, b) triple, in arrival order, so a test can
// see what the editor's change notification carried and when it came.
class ChangeListenerPane : public Pane {
 public:
  ChangeListenerPane() : Pane(1, 0) {}
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override {
    calls.push_back({id, a, b});
    return true;
  }
  struct Call {
    uint32_t id;
    uintptr_t a, b;
  };
  std::vector<Call> calls;
};

// An editor registered for input under the root, 20 columns wide.
struct TextEditingStage {
  PaneHarness h;
  TextEditPane* e;
  // The editor fills a 120×120 rectangle at the root's origin; flags and the text width are passed
  // through, so one stage serves the plain, single-style, line-limit and fuzz editors.
  explicit TextEditingStage(uint32_t flags = 0, int32_t textWidth = 120)
      : e(new TextEditPane(120, 120, textWidth, 120, 0x1F, 0, 0, 0, flags)) {
    h.Add(e, Rect{0, 0, 120, 120});
    e->RegisterInput(nullptr, h.Root());
  }
  // The harness does not release the editor, so the destructor destroys it at once.
  ~TextEditingStage() { BlackHole::DestroyPaneNow(e); }
  // Sends typed text through the event manager rather than InsertText, so it takes the typed path:
  // it is cut at the length limit and it notifies a change listener, which ReplaceText does not.
  void Type(const std::string& text) {
    Event ev;
    ev.kind = kText;
    ev.SetText(text.data(), text.size());
    ev.length = static_cast<int32_t>(text.size());
    ev.time = plat::TickCount();
    h.Events()->PostEvent(ev);
  }
  std::string Text() const { return e->GetString(); }
  // GetSelection fills 16-bit start and end offsets; they are widened to an int pair so the
  // EXPECTs can compare them with brace literals.
  std::pair<int, int> Sel() const {
    int16_t a = 0, b = 0;
    e->GetSelection(&a, &b);
    return {a, b};
  }
  // Reports the colour of the style run that holds the offset.
  uint32_t ColourAt(int16_t offset) const {
    TextStyleInfo info;
    e->FindRunStyle(offset, &info);
    return info.colour;
  }
};

TEST(TextEditEditing, ColourCodesColourWhatFollowsAndAreNotInserted) {
  TextEditingStage s;
  // Each code is three bytes and is dropped, leaving "HiYo"; the first code colours "Hi" and the
  // second colours "Yo".
  s.e->InsertText("{=bHi{=xYo");
  EXPECT_EQ(s.Text(), "HiYo");
  EXPECT_EQ(s.ColourAt(0), 0x28u);
  EXPECT_EQ(s.ColourAt(2), 0x00u);
  s.e->InsertText("ab");  // after a coloured run: the editor's colour again
  EXPECT_EQ(s.ColourAt(4), 0x1Fu);
  // '{' as a trail byte is part of its character, not a code.
  s.e->InsertText("\x81{=b");
  EXPECT_EQ(s.e->GetTextLength(), 10);
  EXPECT_EQ(CheckTextEditInvariants(*s.e), "");
}

TEST(TextEditEditing, SingleStyleRecolorsTheWholeText) {
  TextEditingStage s(TextEditPane::kSingleStyle);
  s.e->InsertText("abc");
  // With one style, the code in the second insert recolours "abc" as well, so all five bytes share
  // a colour and a single run.
  s.e->InsertText("d{=ee");
  for (int16_t i = 0; i < 5; ++i) EXPECT_EQ(s.ColourAt(i), 0x58u) << i;
  EXPECT_EQ(s.e->GetRunCount(), 1);
}

TEST(TextEditEditing, LengthAndLineLimits) {
  {
    TextEditingStage s;
    s.e->SetMaxLength(100);
    // This fills the 100-byte limit exactly; the 30 b's that follow push 30 a's off the front
    // rather than being refused.
    s.e->InsertText(std::string(100, 'a').c_str());
    s.e->InsertText(std::string(30, 'b').c_str());
    EXPECT_EQ(s.Text(), std::string(70, 'a') + std::string(30, 'b'));
    // The 30th byte dropped would be the first half of a syllable: 31 go.
    s.e->ReplaceText((std::string(29, 'c') + "가" + std::string(69, 'd')).c_str());
    // The caret moves to the end so that the 30 e's append and the overflow comes off the front;
    // 100 − 31 + 30 leaves 99 bytes.
    s.e->SetSelection(100, 100);
    s.e->InsertText(std::string(30, 'e').c_str());
    EXPECT_EQ(s.Text(), std::string(69, 'd') + std::string(30, 'e'));
    EXPECT_EQ(CheckTextEditInvariants(*s.e), "");
  }
  // Five lines cut to three: the default keeps the last three, and kKeepFirstLines keeps the first
  // three and drops the break that ended the third line.
  for (uint32_t flags : {0u, TextEditPane::kKeepFirstLines}) {
    TextEditingStage s(flags);
    s.e->InsertText("1\r2\r3\r4\r5");
    s.e->SetMaxLines(3);
    EXPECT_EQ(s.Text(), flags ? "1\r2\r3" : "3\r4\r5");
    EXPECT_EQ(CheckTextEditInvariants(*s.e), "");
  }
}

TEST(TextEditEditing, TypedTextIsCutToWholeCharactersAtTheLimit) {
  TextEditingStage s;
  s.e->SetMaxLength(5);
  s.Type("abc");
  // "abc" uses 3 of the 5 bytes; "가나" needs 4, so only "가" fits, and after that even one byte is
  // refused.
  s.Type("가나");  // 2 bytes of room: one syllable
  EXPECT_EQ(s.Text(), "abc가");
  s.Type("x");
  EXPECT_EQ(s.Text(), "abc가");
  // Enter is refused at the limit even with a selection to replace.
  s.e->SetSelection(0, 2);
  s.h.Key(13);
  EXPECT_EQ(s.Text(), "abc가");
  s.h.Key(8);  // Backspace removes the selection
  // Backspace leaves "c가" (3 bytes), which leaves room for the 1-byte break.
  s.h.Key(13);
  EXPECT_EQ(s.Text(), "\rc가");
}

// Key 8 is Backspace, 0x84 Delete and 0x80 Left. When the expected text is null, the case checks
// that the caret lands at 1 instead.
TEST(TextEditEditing, BackspaceAndDeleteTakeWholeCharactersInBothCodePages) {
  struct Case {
    int codePage;
    const char* text;
    uint8_t key;
    int16_t caret;
    const char* left;
  } cases[] = {
      {plat::kCodePageKorean, "a가b", 8, 3, "ab"},
      {plat::kCodePageKorean, "a가b", 0x84, 1, "ab"},
      {plat::kCodePageKorean, "가나", 8, 4, "가"},
      // Half-width katakana: one byte with the high bit set.
      {plat::kCodePageJapanese, "\xb1\x82\xa0", 8, 1, "\x82\xa0"},
      {plat::kCodePageJapanese, "\xb1\x82\xa0", 0x84, 0, "\x82\xa0"},
      {plat::kCodePageJapanese, "\x82\xa0\xb1", 8, 3, "\x82\xa0"},
      {plat::kCodePageJapanese, "\xb1\xb2", 0x80, 2, nullptr},  // Left moves one byte
  };
  // The active code page is global, so it is saved here and restored after the loop. No assertion
  // in the loop can return early, so the restore is always reached.
  const int old = plat::ActiveCodePage();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " key " + std::to_string(c.key));
    plat::SetActiveCodePage(c.codePage);
    // Each stage is built after the code page is switched, and each case starts from a fresh
    // editor.
    TextEditingStage s;
    s.e->InsertText(c.text);
    s.e->SetSelection(c.caret, c.caret);
    s.h.Key(c.key);
    if (c.left) {
      EXPECT_EQ(s.Text(), c.left);
    } else {
      EXPECT_EQ(s.Sel(), (std::pair<int, int>{1, 1}));
    }
    EXPECT_EQ(CheckTextEditInvariants(*s.e), "");
  }
  plat::SetActiveCodePage(old);
}

TEST(TextEditEditing, ChangeNotificationsArriveByZeroDelayTimers) {
  TextEditingStage s;
  ChangeListenerPane listener;
  // Notifications come as timer calls to the listener, carrying id 0x55 and 9 as their first
  // argument.
  s.e->SetChangeListener(&listener, 0x55, 9);
  s.h.Key(8);  // Backspace at 0 removes nothing but still notifies
  EXPECT_TRUE(listener.calls.empty());  // not inside the edit
  // A single pass delivers the zero-delay timer queued by the edit.
  s.h.RunPasses(1);
  ASSERT_EQ(listener.calls.size(), 1u);
  EXPECT_EQ(listener.calls[0].id, 0x55u);
  EXPECT_EQ(listener.calls[0].a, 9u);
  s.Type("ab");
  s.e->ReplaceText("quiet");  // replacing makes no notification
  s.h.RunPasses(1);
  EXPECT_EQ(listener.calls.size(), 2u);
  // While the listener is muted, the typed "c" queues nothing, so the count stays at 2.
  s.e->MuteChangeListener(1);
  s.Type("c");
  s.h.RunPasses(1);
  EXPECT_EQ(listener.calls.size(), 2u);
  s.e->SetChangeListener(&listener, 0x55, 9);
  s.Type("d");
  // The listener is declared after the stage, so it is destroyed first; the editor's pointer to it
  // is cleared beforehand.
  s.e->SetChangeListener(nullptr, 0, 0);
}

TEST(TextEditEditing, ArrowTable) {
  // Two lines of 20 columns: "one two three four " / "five".
  struct Case {
    // 0x80–0x83 are Left, Up, Right and Down. With no modifier they move by a character or a line;
    // Ctrl moves by words, Alt goes to line ends or text ends, and Ctrl+Alt does nothing.
    uint8_t key, mods;
    int16_t from;
    int16_t to;
  } cases[] = {
      {0x80, 0, 5, 4},        {0x82, 0, 5, 6},        {0x80, kModCtrl, 6, 4},  {0x82, kModCtrl, 4, 7},
      {0x80, kModAlt, 21, 19}, {0x82, kModAlt, 2, 18}, {0x82, kModAlt, 21, 23}, {0x81, kModAlt, 16, 0},
      {0x83, kModAlt, 2, 23},  {0x83, 0, 2, 21},       {0x81, 0, 21, 2},        {0x80, kModCtrl | kModAlt, 5, 5},
      {0x82, 0, 23, 23},       {0x80, 0, 0, 0},
  };
  TextEditingStage s;
  s.e->InsertText("one two three four five");
  // The table's offsets assume the text wraps after "four ", so the second line starts at 19.
  ASSERT_EQ(s.e->GetLastLineIndex(), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + "/" + std::to_string(c.mods) + " from " + std::to_string(c.from));
    // Every case begins from a collapsed caret, so the cases do not depend on one another.
    s.e->SetSelection(c.from, c.from);
    s.h.Key(c.key, c.mods);
    EXPECT_EQ(s.Sel(), (std::pair<int, int>{c.to, c.to}));
  }
}

TEST(TextEditEditing, ShiftExtendsAndArrowsCollapseSelections) {
  TextEditingStage s;
  s.e->InsertText("abcdef");
  s.e->SetSelection(2, 2);
  s.h.Key(0x82, kModShift);
  s.h.Key(0x82, kModShift);
  // Two Shift+Rights move only the end. Shifting back past the anchor then moves the start
  // instead, and CaretAtStart reports it.
  EXPECT_EQ(s.Sel(), (std::pair<int, int>{2, 4}));
  s.h.Key(0x80, kModShift);
  s.h.Key(0x80, kModShift);
  EXPECT_EQ(s.Sel(), (std::pair<int, int>{2, 2}));
  s.h.Key(0x80, kModShift);  // backwards: the start moves
  EXPECT_EQ(s.Sel(), (std::pair<int, int>{1, 2}));
  EXPECT_TRUE(s.e->CaretAtStart());
  s.e->SetSelection(1, 4);
  s.h.Key(0x80);
  EXPECT_EQ(s.Sel(), (std::pair<int, int>{1, 1}));
  s.e->SetSelection(1, 4);
  // Down on a selection that lies on one line collapses it to its end, just as Left collapses it
  // to its start.
  s.h.Key(0x83);
  EXPECT_EQ(s.Sel(), (std::pair<int, int>{4, 4}));
}

TEST(TextEditEditing, DoubleClickSelectsWordsAndTripleClickLines) {
  TextEditingStage s;
  s.e->InsertText("alpha beta gamma\rnext line");
  const Point origin = s.e->GetScreenOrigin();
  // Each click moves the fake clock by only 100, so clicks in a row chain into double and triple
  // clicks.
  auto click = [&](int32_t v, int32_t h) {
    s.h.MouseDown(origin.v + v, origin.h + h);
    s.h.MouseUp(origin.v + v, origin.h + h);
    plat::AdvanceFakeClock(100);
  };
  click(5, 38);  // the left half of the 'b' of "beta"
  EXPECT_EQ(s.Sel(), (std::pair<int, int>{6, 6}));
  click(5, 38);
  EXPECT_EQ(s.Sel(), (std::pair<int, int>{6, 10}));
  EXPECT_EQ(s.e->ClickCount(), 1);
  click(5, 38);
  // A triple click selects the whole first line, including its break: "alpha beta gamma\r" is 17
  // bytes.
  EXPECT_EQ(s.Sel(), (std::pair<int, int>{0, 17}));
  // A 600 gap ends the click series, so the next click counts as a first click again.
  plat::AdvanceFakeClock(600);
  // A double click, then a drag extends by whole words.
  click(5, 38);
  s.h.MouseDown(origin.v + 5, origin.h + 38);
  s.h.MouseMove(origin.v + 5, origin.h + 80);
  EXPECT_EQ(s.Sel(), (std::pair<int, int>{6, 16}));
  s.h.MouseUp(origin.v + 5, origin.h + 80);
  // Shift-click extends from the fixed end.
  plat::AdvanceFakeClock(600);
  click(5, 3);
  Event shiftClick;
  shiftClick.kind = kLeftDown;
  shiftClick.v = 17;
  shiftClick.h = 13;
  shiftClick.modifiers = kModShift;
  shiftClick.time = plat::TickCount();
  // These events go straight to the pane in its own coordinates, bypassing the harness; v 17 is on
  // the second line, which starts at offset 17.
  s.e->OnMouseEvent(shiftClick);
  shiftClick.kind = kLeftUp;
  s.e->OnMouseEvent(shiftClick);
  EXPECT_FALSE(s.e->HasCapture());
  EXPECT_EQ(s.Sel(), (std::pair<int, int>{0, 19}));
}

TEST(TextEditEditing, ClicksDoNothingWhenTheCaretIsHiddenButAreTaken) {
  TextEditingStage s;
  s.e->InsertText("abc");
  // With the caret hidden, a click is still reported as handled but leaves the selection at the
  // end of "abc".
  s.e->SetEditFlags(1, 0);
  Event ev;
  ev.kind = kLeftDown;
  ev.v = 5;
  ev.h = 1;
  EXPECT_TRUE(s.e->OnContentMouseEvent(ev));
  EXPECT_EQ(s.Sel(), (std::pair<int, int>{3, 3}));
}

TEST(TextEditEditing, BoundedFuzzOfKeysCharactersAndMouse) {
  const int old = plat::ActiveCodePage();
  for (int codePage : {plat::kCodePageKorean, plat::kCodePageJapanese}) {
    plat::SetActiveCodePage(codePage);
    // The seed differs by code page, so every run replays the same 1500 steps for each page.
    TextEditingStage s(0x200, 90);
    s.e->SetMaxLength(200);
    s.e->SetMaxLines(9);
    const Point origin = s.e->GetScreenOrigin();
    std::mt19937 rng(77u + static_cast<uint32_t>(codePage));
    for (int i = 0; i < 1500; ++i) {
      const uint32_t r = rng();
      switch (r % 5) {
        case 0: {
          std::string t;
          // Each typing step sends 1 to 6 bytes from 1 to 255. No byte is NUL, so the text length
          // always matches the byte count.
          for (uint32_t n = 1 + (r >> 8) % 6; n > 0; --n) t.push_back(static_cast<char>(1 + rng() % 255));
          s.Type(t);
          break;
        }
        case 1:
        case 2: {
          const uint8_t keys[] = {8, 9, 13, 10, 0x80, 0x81, 0x82, 0x83, 0x84, 'x', 'a', 27, 0x91};
          // Modifier values 0–7 give every mix of the three low modifier bits with each key.
          s.h.Key(keys[(r >> 8) % sizeof keys], static_cast<uint8_t>((r >> 16) % 8));
          break;
        }
        case 3:
          // The coordinates run from 10 px before the origin to 129 px after it, so clicks land
          // both outside and inside the text.
          s.h.MouseDown(origin.v + static_cast<int32_t>((r >> 8) % 140) - 10,
                        origin.h + static_cast<int32_t>((r >> 16) % 140) - 10);
          break;
        default:
          s.h.MouseMove(origin.v + static_cast<int32_t>((r >> 8) % 140) - 10,
                        origin.h + static_cast<int32_t>((r >> 16) % 140) - 10);
          s.h.MouseUp(origin.v + 5, origin.h + 5);
          break;
      }
      // Moving the clock every seventh step mixes single clicks with chained ones.
      if (i % 7 == 0) plat::AdvanceFakeClock(300);
      const std::string fault = CheckTextEditInvariants(*s.e);
      // The invariants are checked after every step, so a failure names the first step that broke
      // them.
      ASSERT_EQ(fault, "") << "step " << i;
    }
    s.h.RunFrame();
  }
  plat::SetActiveCodePage(old);
}

}  // namespace
