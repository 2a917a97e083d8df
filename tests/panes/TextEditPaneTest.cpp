// The text editor's model: the empty editor, the primitives (remove, insert,
// restyle, replace), object ownership, flags, and the invariants after a
// seeded random sequence of edits in both double-byte code pages.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "panes/BlackHole.h"
#include "panes/TextEditPane.h"
#include "platform/CodePage.h"
#include "support/PaneHarness.h"
#include "support/TextEditInvariants.h"

namespace {

// Counts how many of its kind are alive, to prove single deletion.
class CountedTextObject : public TextEditObject {
 public:
  // Every object of this kind shares one counter that the test owns, so the counter outlives the
  // objects: it reads 0 only when each has been destroyed, and a second deletion of the same
  // object would drive it below 0.
  explicit CountedTextObject(int* alive) : TextEditObject(7), alive_(alive) { ++*alive_; }
  ~CountedTextObject() override { --*alive_; }

 private:
  int* alive_;
};

// Builds one editor pane and adds it to a harness that lives as long as the stage. The 0x1F passed
// to the pane is the colour that FindRunStyle reports for the empty editor. textWidth and flags
// are the only settings a test can vary.
struct TextEditModelStage {
  PaneHarness h;
  TextEditPane* e;
  explicit TextEditModelStage(int32_t textWidth = 120, uint32_t flags = 0)
      : e(new TextEditPane(120, 120, textWidth, 120, 0x1F, 0x00, 0, 1, flags)) {
    h.Add(e, Rect{0, 0, 120, 132});
  }
  // The destructor body runs before the members are destroyed, so the pane is destroyed while the
  // harness it was added to still exists.
  ~TextEditModelStage() { BlackHole::DestroyPaneNow(e); }
  // ASSERT_EQ inside a void helper returns only from Check, so the calling test goes on after a
  // broken invariant; CheckTextEditInvariants returns an empty string when every invariant holds.
  void Check() { ASSERT_EQ(CheckTextEditInvariants(*e), ""); }
};

TEST(TextEditModel, EmptyEditorHasOneLineOneRunAndAnEmptyText) {
  TextEditModelStage s;
  EXPECT_EQ(s.e->GetTextLength(), 0);
  // Both tables hold two entries for the one line and one run; the checks pin the second entry of
  // each: a line starting at byte 0 with top 12, and a run entry with start 1 and style -1.
  ASSERT_EQ(s.e->Lines().size(), 2u);
  EXPECT_EQ(s.e->Lines()[1].start, 0);
  EXPECT_EQ(s.e->Lines()[1].top, 12);
  ASSERT_EQ(s.e->Runs().size(), 2u);
  EXPECT_EQ(s.e->Runs()[1].start, 1);
  EXPECT_EQ(s.e->Runs()[1].style, -1);
  EXPECT_EQ(s.e->GetFlags() & 0x81u, 0x81u);
  // The buffer is filled with 'x' so that the zero checked in buf[0] proves GetText writes a
  // terminator even when it copies no bytes.
  char buf[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(s.e->GetText(buf, 3), 0);
  EXPECT_EQ(buf[0], 0);
  TextStyleInfo info;
  s.e->FindRunStyle(0, &info);
  EXPECT_EQ(info.colour, 0x1Fu);
  s.Check();
}

// The text is four bytes: 'a', the two bytes of the double-byte character, then 'b'. Asking for 2
// bytes cuts between the character's two bytes, so buf[1] holds its 0xB0 first byte and buf[2] the
// terminator. Asking for 100 bytes returns only the 4 that exist.
TEST(TextEditModel, GetTextCopiesExactlyNBytesEvenInsideACharacter) {
  TextEditModelStage s;
  s.e->InsertText("a가b");
  char buf[8];
  EXPECT_EQ(s.e->GetText(buf, 2), 2);
  EXPECT_EQ(static_cast<uint8_t>(buf[1]), 0xB0);
  EXPECT_EQ(buf[2], 0);
  EXPECT_EQ(s.e->GetText(buf, 100), 4);
}

TEST(TextEditModel, RestylingTheMiddleSplitsAndRestoringMergesAndReusesTheEntry) {
  TextEditModelStage s;
  s.e->InsertText("abcdefghij");
  TextStyleValues red{0, 0x28, nullptr};
  s.e->SetStyleRange(3, 6, TextEditPane::kStyleColour, &red);
  ASSERT_EQ(s.e->GetRunCount(), 3);
  s.Check();
  // The style table size is recorded after the split, so the later checks can show that merging
  // back leaves it unchanged and that a new colour fills the freed entry rather than appending
  // one.
  const size_t entries = s.e->Styles().size();
  TextStyleValues back{0, 0x1F, nullptr};
  s.e->SetStyleRange(3, 6, TextEditPane::kStyleColour, &back);
  EXPECT_EQ(s.e->GetRunCount(), 1);
  s.Check();
  EXPECT_EQ(s.e->Styles().size(), entries);  // the table never shrinks
  TextStyleValues blue{0, 0x45, nullptr};
  s.e->SetStyleRange(0, 2, TextEditPane::kStyleColour, &blue);
  EXPECT_EQ(s.e->Styles().size(), entries);  // the free entry was reused
  s.Check();
}

TEST(TextEditModel, InsertedBytesJoinThePreviousRunAndTakeARemovedTextsStyle) {
  TextEditModelStage s;
  // The "{=b" sequence is read as markup, not as text: the text becomes "abcdef", with "def" in
  // colour 0x28. This is why offset 6 is the byte just after "def".
  s.e->InsertText("abc{=bdef");
  const uint8_t x = 'x';
  s.e->InsertBytes(6, &x, 1);  // after the coloured "def"
  TextStyleInfo info;
  s.e->FindRunStyle(6, &info);
  EXPECT_EQ(info.colour, 0x28u);
  s.e->RemoveText(1, 2);  // "b" of the default colour
  s.e->InsertBytes(1, &x, 1);
  s.e->FindRunStyle(1, &info);
  EXPECT_EQ(info.colour, 0x1Fu);
  // InsertBytes is the raw primitive, so the line table is rebuilt over a range that covers the
  // whole seven-byte text before the invariants are checked.
  s.e->RecalcLines(0, 8);
  s.Check();
}

TEST(TextEditModel, ObjectsAreOwnedAndDeletedExactlyOnce) {
  int alive = 0;
  {
    TextEditModelStage s;
    s.e->InsertText("ab");
    // The object takes one byte of text: after "ab", the selection 2..3 selects it.
    s.e->InsertObject(new CountedTextObject(&alive), 12, 18);
    EXPECT_EQ(alive, 1);
    s.Check();
    s.e->SetSelection(2, 3);
    EXPECT_NE(s.e->GetSelectedObject(), nullptr);
    // Recolouring the object's run keeps the object alive.
    TextStyleValues red{0, 0x28, nullptr};
    s.e->SetStyleRange(0, 3, TextEditPane::kStyleColour, &red);
    EXPECT_EQ(alive, 1);
    s.Check();
    // A removal ending at the text end clears the object first.
    s.e->DeleteRange(1, 3);
    EXPECT_EQ(alive, 0);
    s.Check();
    s.e->SetSelection(1, 1);
    s.e->InsertObject(new CountedTextObject(&alive), 0, 0);
    s.e->InsertObject(new CountedTextObject(&alive), 0, 0);
    EXPECT_EQ(alive, 2);
    // ReplaceText drops both objects in the old text, and the counter falls from 2 to 0.
    s.e->ReplaceText("plain");
    EXPECT_EQ(alive, 0);
    s.e->InsertObject(new CountedTextObject(&alive), 0, 0);
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);  // the editor's destructor
}

// Mode 0xFFFE toggles the flag, 1 sets it, 0 clears it and 2 only reports it; each call returns
// the value from before the call. Trace: was is the original value, the second toggle returns the
// flipped value, and the queries then see the original again.
TEST(TextEditModel, ChangeFlagModes) {
  TextEditModelStage s;
  const bool was = s.e->ChangeFlag(9, 0xFFFE);
  EXPECT_NE(s.e->ChangeFlag(9, 0xFFFE), was);
  EXPECT_EQ(s.e->ChangeFlag(9, 2), was);
  EXPECT_EQ(s.e->ChangeFlag(9, 2), was);
  s.e->ChangeFlag(9, 1);
  EXPECT_TRUE(s.e->ChangeFlag(9, 0));
  EXPECT_FALSE(s.e->ChangeFlag(9, 2));
}

// With a limit of 5, dropping 'a', 'b' and one byte of the first syllable would leave half a
// character, so that syllable goes whole and 4 bytes stay. With ASCII the cut is exact: 40000
// bytes become 30000.
TEST(TextEditModel, ReplaceTextLongerThanTheLimitKeepsWholeNewestCharacters) {
  TextEditModelStage s;
  s.e->SetMaxLength(5);
  s.e->ReplaceText("ab가나다");  // 8 bytes; 3 must go: 'a', 'b' and all of the first syllable
  EXPECT_EQ(s.e->GetString(), "나다");
  s.Check();
  s.e->SetMaxLength(30000);
  std::string huge(40000, 'q');
  s.e->ReplaceText(huge.c_str());
  EXPECT_EQ(s.e->GetTextLength(), 30000);
  s.Check();
}

TEST(TextEditModel, LoadStyledTextTakesPlainTextAndRefusesStyleData) {
  TextEditModelStage s;
  const uint8_t plain[] = {'h', 'i', 0, 1, 2, 3, 4};
  // Data after the first zero that does not begin with the style tag is ignored, and the text up
  // to the zero is loaded.
  EXPECT_TRUE(s.e->LoadStyledText(plain, sizeof plain));
  EXPECT_EQ(s.e->GetString(), "hi");
  const uint8_t endZero[] = {'y', 'o', 0};
  EXPECT_TRUE(s.e->LoadStyledText(endZero, sizeof endZero));
  EXPECT_EQ(s.e->GetString(), "yo");
  const uint8_t styled[] = {'n', 'o', 0, 'Q', 'V', 'S', 'T', 0, 16, 1, 2};
  // Bytes after the zero that begin with the tag make the load fail, and the failed load leaves
  // the earlier text in place.
  EXPECT_FALSE(s.e->LoadStyledText(styled, sizeof styled));
  EXPECT_EQ(s.e->GetString(), "yo");
  s.Check();
}

// One random step: what it did, for the failure message.
std::string TextEditRandomStep(TextEditPane& e, std::mt19937& rng, const std::vector<std::string>& pieces, int* alive) {
  // n is always at least 1 here: len + 1, 9, the piece count and the small constants.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  const int len = e.GetTextLength();
  // Walks whole characters from offset 0 and stops before a character that would cross at.
  // Example: for "a" followed by a two-byte character, at = 2 gives p = 1, the lead byte.
  auto boundary = [&](int at) {
    // The start of the character containing at.
    const std::string_view v(reinterpret_cast<const char*>(e.GetTextPointer()), static_cast<size_t>(len));
    int p = 0;
    while (p < at) {
      const int n = static_cast<int>(plat::CharLength(v, static_cast<size_t>(p)));
      if (p + n > at) break;
      p += n;
    }
    return p;
  };
  // a and b are character starts in either order; SetSelection takes them unordered, while
  // DeleteRange is given min and max. The length limit of 300 keeps them within int16_t.
  const int a = boundary(pick(len + 1)), b = boundary(pick(len + 1));
  switch (pick(9)) {
    case 0: {
      const std::string& t = pieces[static_cast<size_t>(pick(static_cast<int>(pieces.size())))];
      e.SetSelection(static_cast<int16_t>(a), static_cast<int16_t>(b));
      e.InsertText(t.c_str());
      return "insert '" + t + "'";
    }
    case 1:
      e.DeleteRange(static_cast<int16_t>(std::min(a, b)), static_cast<int16_t>(std::max(a, b)));
      return "delete " + std::to_string(a) + ".." + std::to_string(b);
    case 2: {
      TextStyleValues v{static_cast<uint32_t>(pick(3)), static_cast<uint32_t>(pick(4)) * 0x10, nullptr};
      e.SetSelection(static_cast<int16_t>(a), static_cast<int16_t>(b));
      e.SetStyle(static_cast<uint16_t>(1 + pick(3)), &v);
      return "style";
    }
    case 3:
      e.ReplaceText(pieces[static_cast<size_t>(pick(static_cast<int>(pieces.size())))].c_str());
      return "replace";
    case 4:
      e.SetSelection(static_cast<int16_t>(a), static_cast<int16_t>(b));
      e.MoveCaretByKey(static_cast<uint8_t>(0x80 + pick(4)));
      return "arrow";
    case 5:
      e.SetSelection(static_cast<int16_t>(a), static_cast<int16_t>(b));
      if (pick(2)) e.DeleteBackward();
      else e.DeleteForward();
      return "backspace/delete";
    case 6:
      // Frames range from 40 to 139 in one dimension and 60 to 159 in the other, so wrapping
      // changes often.
      e.SetFrame(Rect{0, 0, 40 + pick(100), 60 + pick(100)});
      return "resize";
    case 7:
      e.SetSelection(static_cast<int16_t>(a), static_cast<int16_t>(a));
      // Each object is counted in the shared alive counter, so the final check covers objects that
      // were dropped by later edits as well as those freed with the editor.
      e.InsertObject(new CountedTextObject(alive), 12, 6 * pick(4));
      return "object";
    default:
      e.SetSelection(static_cast<int16_t>(a), static_cast<int16_t>(b));
      e.InsertKeyChar(static_cast<uint8_t>(pick(2) ? 13 : 'k'), 0);
      return "key char";
  }
}

void TextEditRandomEdits(int codePage, const std::vector<std::string>& pieces) {
  const int old = plat::ActiveCodePage();
  plat::SetActiveCodePage(codePage);
  int alive = 0;
  // Each flag setting gets a fresh editor and its own seed, 1234 + flags, so a failing step can be
  // replayed from the index and text in the message.
  for (uint32_t flags : {0u, 0x200u, 0x20u}) {
    TextEditModelStage s(66, flags);
    s.e->SetMaxLength(300);
    s.e->SetMaxLines(12);
    std::mt19937 rng(1234 + flags);
    for (int i = 0; i < 600; ++i) {
      const std::string what = TextEditRandomStep(*s.e, rng, pieces, &alive);
      const std::string fault = CheckTextEditInvariants(*s.e);
      ASSERT_EQ(fault, "") << "step " << i << ": " << what << " flags " << flags;
    }
  }
  // Each stage's editor is destroyed at the end of its loop pass, so every object from all three
  // runs must be gone by now.
  EXPECT_EQ(alive, 0);
  plat::SetActiveCodePage(old);
}

TEST(TextEditModel, InvariantsHoldOverRandomEditsInCp949) {
  TextEditRandomEdits(plat::kCodePageKorean,
                      {"hello world ", "가나다라", "a\rb", "{=b색{=x", "long_word_without_breaks_here", "\r", " ",
                       "가a나b다c라d마e바f사g아h자i"});
}

TEST(TextEditModel, InvariantsHoldOverRandomEditsInCp932) {
  // Hiragana (two bytes), half-width katakana (one byte with the high bit).
  TextEditRandomEdits(plat::kCodePageJapanese, {"\x82\xa0\x82\xa2\x82\xa4", "\xb1\xb2\xb3\xb4", "ab \xb1\x82\xa0 cd",
                                                "\r", "{=c\x82\xa0\xb1", "word word word"});
}

}  // namespace
