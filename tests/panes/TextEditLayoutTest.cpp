// The text editor's layout and drawing: line breaks in both breakers, the
// empty line after a final break, hit tests and their sides, alignment
// slack, password stars, pixel scrolling, and the incremental reflow.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/FastFile.h"
#include "display/FontImageLib.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditPane.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/FontFileWriter.h"
#include "support/PaneHarness.h"
#include "support/TextEditInvariants.h"

namespace {

class WideTextObject : public TextEditObject {
 public:
  WideTextObject() : TextEditObject(1) {}
};

struct TextLayoutStage {
  PaneHarness h;
  TextEditPane* e;
  TextLayoutStage(int32_t textWidth, uint32_t flags, const char* text, int32_t alignment = 0)
      : e(new TextEditPane(200, 100, textWidth, 100, 0x1F, 0, 0, 0, flags)) {
    e->SetAlignment(alignment);
    h.Add(e, Rect{0, 0, 100, 200});
    if (text) e->InsertText(text);
  }
  ~TextLayoutStage() { BlackHole::DestroyPaneNow(e); }
  std::vector<std::string> LineTexts() const {
    std::vector<std::string> out;
    const std::string t = e->GetString();
    for (size_t i = 0; i + 1 < e->Lines().size(); ++i)
      out.push_back(t.substr(static_cast<size_t>(e->Lines()[i].start),
                             static_cast<size_t>(e->Lines()[i + 1].start - e->Lines()[i].start)));
    return out;
  }
};

struct BreakCase {
  const char* name;
  int32_t width;
  uint32_t flags;
  const char* text;
  std::vector<std::string> lines;
};

TEST(TextEditLayout, LineBreaksTable) {
  const BreakCase cases[] = {
      {"11 letters in 60 px keep 10", 60, 0, "abcdefghijk", {"abcdefghij", "k"}},
      {"64 px: the default breaker keeps 9", 64, 0, "abcdefghijk", {"abcdefghi", "jk"}},
      {"64 px: word wrap keeps 10", 64, 0x200, "abcdefghijk", {"abcdefghij", "k"}},
      {"word wrap breaks after the space", 48, 0x200, "hello abcd", {"hello ", "abcd"}},
      {"default breaker breaks after a blank", 48, 0, "hello abcd", {"hello ", "abcd"}},
      {"blanks stay on the line", 36, 0, "hello   world", {"hello   ", "world"}},
      {"a double-byte character that fits stays", 24, 0, "ab가나", {"ab가", "나"}},
      // Its second byte past the width: the character moves whole, and the
      // breaker's step back takes the character before it along.
      {"a double-byte character moves whole", 30, 0, "abcd가나", {"abc", "d가나"}},
      {"word wrap moves it alone", 30, 0x200, "abcd가나", {"abcd", "가나"}},
      {"the break character stays on its line", 120, 0, "ab\rcd\nef", {"ab\r", "cd\n", "ef"}},
      {"narrower than a cell still advances", 3, 0, "a가", {"a", "가"}},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextLayoutStage s(c.width, c.flags, c.text);
    EXPECT_EQ(s.LineTexts(), c.lines);
    EXPECT_EQ(CheckTextEditInvariants(*s.e), "");
  }
}

TEST(TextEditLayout, AFinalBreakAddsAnEmptyLineThatHoldsTheCaret) {
  TextLayoutStage s(120, 0, "ab\r");
  Rect text;
  s.e->GetTextRect(&text);
  EXPECT_EQ(text.Height(), 24);
  EXPECT_EQ(s.e->OffsetToPoint(3), (Point{12, 0}));
  Rect caret;
  s.e->CaretRect(3, &caret);
  EXPECT_EQ(caret, (Rect{12, 0, 24, 2}));
  s.e->CaretRect(1, &caret);
  EXPECT_EQ(caret, (Rect{0, 5, 12, 7}));
}

TEST(TextEditLayout, HitTestSides) {
  TextLayoutStage s(120, 0, "abc\rxy");
  s.e->SetSelection(3, 3);
  s.e->InsertObject(new WideTextObject(), 12, 24);  // "abc" object "\rxy"
  struct Hit {
    int32_t v, h;
    int16_t offset;
    uint8_t side;
  } hits[] = {
      {5, -4, 0, 0xFF},      // left of the first character: its start
      {5, 1, 0, 0xFF},       // left half of 'a'
      {5, 4, 0, 0},          // right half of 'a'
      {5, 20, 3, 0xFF},      // first quarter of the object
      {5, 30, 3, 2},         // middle half
      {5, 40, 4, 0},         // last quarter: the offset after it
      {5, 200, 4, 0},        // right of a line ending in a break: before the break
      {17, 200, 7, 0},       // right of the last line
      {-3, 5, 0, 0},         // above the text
      {40, 5, 7, 0xFF},      // below the text
  };
  for (const Hit& hit : hits) {
    SCOPED_TRACE(hit.v * 1000 + hit.h);
    uint8_t side = 9;
    EXPECT_EQ(s.e->PointToOffset(hit.v, hit.h, &side), hit.offset);
    EXPECT_EQ(side, hit.side);
  }
}

TEST(TextEditLayout, CentredSlackAndIndent) {
  TextLayoutStage s(60, 0, "ab ", TextEditPane::kAlignCentre);
  EXPECT_EQ(s.e->Lines()[0].slack, 48);
  EXPECT_EQ(s.e->OffsetToPoint(0), (Point{0, 24}));
  EXPECT_EQ(s.e->OffsetToPoint(2), (Point{0, 36}));
}

TEST(TextEditLayout, PasswordFieldsDrawOneStarPerByte) {
  PaneHarness h;
  // A font where '*' is a bar and the digits a dot, so the two differ.
  std::map<uint16_t, qvfmt::FontGlyph> glyphs;
  glyphs['*'] = {6, std::vector<uint16_t>(12, 0xF000)};
  for (char c = '1'; c <= '5'; ++c) glyphs[static_cast<uint8_t>(c)] = {6, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x8000}};
  std::vector<uint8_t> lft, archive;
  ASSERT_TRUE(qvfmt::BuildFontFile(12, glyphs, lft));
  ASSERT_TRUE(qvfmt::BuildArchive({{"daz.lft", lft}}, qvfmt::ArchiveLayout::Plain, archive));
  ASSERT_EQ(GetNationalArchive()->OpenMemory(archive.data(), archive.size()), 1);
  auto font = std::make_unique<FontImageLib>();
  TextEditPane* panes[3];
  for (int i = 0; i < 3; ++i) {
    panes[i] = new TextEditPane(100, 20, 100, 20, 0x1F, 0, 0, 0, 0);
    h.Add(panes[i], Rect{30 * i, 0, 30 * i + 20, 100});
  }
  panes[0]->InsertText("*****");
  panes[1]->SetPassword(1);
  panes[1]->InsertText("12345");
  panes[2]->InsertText("12345");
  for (TextEditPane* p : panes) p->SetSelection(0, 0);
  h.RunFrame();
  int sameAsStars = 0, sameAsDigits = 0;
  for (int32_t v = 0; v < 12; ++v)
    for (int32_t x = 2; x < 40; ++x) {
      const uint16_t secret = PaneHarness::PanePixel(panes[1], v, x);
      sameAsStars += secret == PaneHarness::PanePixel(panes[0], v, x);
      sameAsDigits += secret == PaneHarness::PanePixel(panes[2], v, x);
    }
  EXPECT_EQ(sameAsStars, 12 * 38);
  EXPECT_LT(sameAsDigits, 12 * 38 - 40);
  for (TextEditPane* p : panes) BlackHole::DestroyPaneNow(p);
}

TEST(TextEditLayout, PixelScrollingCountsPixelsAndPagesByTheView) {
  PaneHarness h;
  auto* e = new TextEditPane(100, 50, 94, 50, 0x1F, 0, 0, 1, TextEditPane::kPixelScroll);
  h.Add(e, Rect{0, 0, 50, 100});
  e->InsertText("1\r2\r3\r4\r5\r6");  // 6 lines, 72 px in a 50 px view
  e->SetSelection(0, 0);
  EXPECT_EQ(e->GetContentRange(ScrollablePane::kVertical), 22);
  EXPECT_EQ(e->GetPageStep(ScrollablePane::kVertical), 50);
  EXPECT_EQ(e->StepsToPixels(ScrollablePane::kVertical, 5), 5);
  e->ChangeFlag(10, 0);
  EXPECT_EQ(e->GetContentRange(ScrollablePane::kVertical), 2);
  EXPECT_EQ(e->GetPageStep(ScrollablePane::kVertical), 3);
  BlackHole::DestroyPaneNow(e);
}

TEST(TextEditLayout, TheCaretStaysInViewAndTypingAtTheEndRelaysOutOnlyTheLastLines) {
  PaneHarness h;
  auto* e = new TextEditPane(100, 60, 88, 60, 0x1F, 0, 0, 1, 0);
  h.Add(e, Rect{0, 0, 60, 100});
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + " with some words\r";
  e->InsertText(text.c_str());
  EXPECT_EQ(CheckTextEditInvariants(*e), "");
  Rect caret, view;
  e->CaretRect(e->GetTextLength(), &caret);
  e->GetViewRect(&view);
  EXPECT_GE(caret.top, view.top);
  EXPECT_LE(caret.bottom, view.bottom);
  EXPECT_GT(e->GetScrollPosition(ScrollablePane::kVertical), 0);
  // The first lines' records are the same objects' values after a keystroke.
  const std::vector<TextLineRecord> before = e->Lines();
  e->InsertKeyChar('z', 0);
  EXPECT_EQ(CheckTextEditInvariants(*e), "");
  for (size_t i = 0; i + 2 < before.size(); ++i) EXPECT_EQ(e->Lines()[i].start, before[i].start);
  BlackHole::DestroyPaneNow(e);
}

}  // namespace
