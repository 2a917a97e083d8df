// The candidate list: reading good and malformed candidate blocks, placing
// the box at the caret and the screen edges, highlighting the selected row
// by the edition's language, and hiding on close and on focus loss.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/FastFile.h"
#include "core/EventMan.h"
#include "core/Language.h"
#include "core/memoryman.h"
#include "display/FontImageLib.h"
#include "panes/BlackHole.h"
#include "panes/IMECandidatePane.h"
#include "panes/ScreenPane.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/FontFileWriter.h"
#include "support/PaneHarness.h"

namespace {

// A candidate block: header, offsets, then the strings.
std::vector<uint8_t> CandidateBlock(const std::vector<std::string>& candidates, uint32_t selection,
                                    uint32_t pageStart, uint32_t pageSize) {
  // The block starts as a 24-byte header plus one 4-byte offset per candidate, and the strings are
  // appended after it; bytes 4 to 7 of the header are never written and stay zero.
  std::vector<uint8_t> out(24 + 4 * candidates.size());
  auto put = [&](size_t at, uint32_t v) {
    // Stores v little-endian, lowest byte first: put(8, 3) writes 03 00 00 00 into bytes 8 to 11.
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  put(8, static_cast<uint32_t>(candidates.size()));
  put(12, selection);
  put(16, pageStart);
  put(20, pageSize);
  for (size_t i = 0; i < candidates.size(); ++i) {
    // Each offset is the block length before its string is appended, so it points at that string;
    // with three candidates the first offset is 24 + 12 = 36.
    put(24 + 4 * i, static_cast<uint32_t>(out.size()));
    out.insert(out.end(), candidates[i].begin(), candidates[i].end());
    out.push_back(0);
  }
  // The size is written last so it equals the whole block length, NULs included; the
  // malformed-block test edits this field.
  put(0, static_cast<uint32_t>(out.size()));
  return out;
}

std::vector<std::string> CandidateNames(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("c" + std::to_string(i));
  return out;
}

// Hands a block straight to the pane's IME handler, bypassing the event manager, and returns
// whether the pane took the event; the vector keeps ownership of the bytes.
bool CandidateFeed(IMECandidatePane* pane, const std::vector<uint8_t>& block) {
  Event ev;
  ev.kind = kCandidateList;
  ev.candidates = const_cast<uint8_t*>(block.data());
  ev.candidateBytes = static_cast<uint32_t>(block.size());
  const bool taken = pane->OnImeEvent(ev);
  // Leaves the event with no pointer into the vector's storage once the call returns.
  ev.candidates = nullptr;
  return taken;
}

TEST(IMECandidateBlock, GoodPages) {
  // selected is a row within the shown page, so it is checked only when selectionOnPage is set.
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    std::vector<std::string> shown;
    bool selectionOnPage;
    uint32_t selected;
  } cases[] = {
      {"page size 0 shows nine", CandidateBlock(CandidateNames(12), 2, 0, 0),
       {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"}, true, 2},
      {"page start from the selection", CandidateBlock(CandidateNames(20), 12, 0, 9),
       {"c9", "c10", "c11", "c12", "c13", "c14", "c15", "c16", "c17"}, true, 3},
      {"last page", CandidateBlock(CandidateNames(11), 10, 9, 9), {"c9", "c10"}, true, 1},
      {"selection elsewhere", CandidateBlock(CandidateNames(11), 1, 9, 9), {"c9", "c10"}, false, 0},
      {"at most 20 slots", CandidateBlock(CandidateNames(30), 25, 1, 30), CandidateNames(21), false, 0},
      {"long candidate cut at a character",
       CandidateBlock({std::string(126, 'a') + "\xB0\xA1" + "b"}, 0, 0, 9), {std::string(126, 'a')}, true, 0},
      {"page past the count", CandidateBlock(CandidateNames(3), 0, 5, 9), {}, false, 0},
  };
  cases[4].shown.erase(cases[4].shown.begin());  // page start 1: c1 .. c20
  // In the second case the expected page starts at 9, the multiple of 9 at or below selection 12,
  // so the selected row is 12 - 9 = 3; in the long-candidate case the two-byte character is
  // dropped whole rather than halved.
  for (const Case& c : cases) {
    IMECandidatePage page;
    ASSERT_TRUE(ParseIMECandidateBlock(c.block.data(), c.block.size(), &page)) << c.name;
    EXPECT_EQ(page.candidates, c.shown) << c.name;
    EXPECT_EQ(page.selectionOnPage, c.selectionOnPage) << c.name;
    if (c.selectionOnPage) {
      EXPECT_EQ(page.selected, c.selected) << c.name;
    }
  }
  // An offset past the block leaves that candidate out.
  std::vector<uint8_t> b = CandidateBlock(CandidateNames(3), 0, 0, 9);
  // Byte 28 is the low byte of the second candidate's offset; 0xF0 = 240 lies past this 45-byte
  // block (24 + 12 + three 3-byte strings), yet the parse still succeeds.
  b[28] = 0xF0;
  IMECandidatePage page;
  ASSERT_TRUE(ParseIMECandidateBlock(b.data(), b.size(), &page));
  EXPECT_EQ(page.candidates, (std::vector<std::string>{"c0", "c2"}));
}

TEST(IMECandidateBlock, MalformedBlocksAreRefused) {
  const std::vector<uint8_t> good = CandidateBlock(CandidateNames(3), 0, 0, 9);
  std::vector<uint8_t> sizeTooBig = good, sizeTooSmall = good, countTooBig = good, hugeCount = good,
                       unterminated = good;
  // The 45-byte length fits in the low byte, so the size field becomes 46, one more than the block
  // holds; sizeTooSmall's 20 is below the 24-byte header.
  sizeTooBig[0] = static_cast<uint8_t>(good.size() + 1);
  sizeTooSmall[0] = 20;
  // 200 candidates would need 800 offset bytes that the block does not have; hugeCount sets the
  // count to 0xFFFFFFFF.
  countTooBig[8] = 200;
  hugeCount[8] = hugeCount[9] = hugeCount[10] = hugeCount[11] = 0xFF;
  unterminated[0] = static_cast<uint8_t>(good.size() - 1);  // cuts off the last NUL
  const std::vector<uint8_t> shortHeader(good.begin(), good.begin() + 20);
  const std::vector<uint8_t>* cases[] = {&sizeTooBig, &sizeTooSmall, &countTooBig, &hugeCount, &unterminated,
                                         &shortHeader};
  for (const std::vector<uint8_t>* c : cases) {
    IMECandidatePage page;
    // The bytes are copied into a vector of exactly that size, so any read past the given length
    // leaves the allocation.
    const std::vector<uint8_t> exact(*c);
    EXPECT_FALSE(ParseIMECandidateBlock(exact.data(), exact.size(), &page));
    EXPECT_TRUE(page.candidates.empty());
  }
}

// Gives each test a fresh pane beside a harness; the pane is created with new and freed only by
// this destructor.
struct CandidateStage {
  PaneHarness h;
  IMECandidatePane* pane = new IMECandidatePane;
  // The destructor body runs before the members are destroyed, so the harness still exists while
  // the pane is destroyed; resetting the language to 0 keeps later tests from inheriting one set
  // here.
  ~CandidateStage() {
    BlackHole::DestroyPaneNow(pane);
    Language::SetLanguage(0);
  }
};

TEST(IMECandidatePane, PlacementAtTheCaret) {
  // Two candidates of three bytes: 40 x 30 pixels.
  struct Case {
    // Caret position in, expected frame out; Rect is {top, left, bottom, right}, so each expected
    // frame is 40 wide and 30 high.
    int32_t h, v;
    Rect frame;
  } cases[] = {
      {100, 200, Rect{156, 100, 186, 140}},  // above the caret
      {100, 36, Rect{-8, 100, 22, 140}},     // just room above
      {100, 35, Rect{49, 100, 79, 140}},     // below it
      {630, 200, Rect{156, 600, 186, 640}},  // moved left to end at 640
      {600, 10, Rect{24, 600, 54, 640}},     // right edge exactly: stays
  };
  // In these cases the top is v - 44 while that is at least -8 (v = 36 gives -8), and v + 14
  // otherwise (35 gives 49); a box that would pass 640 on the right is moved left to end there, so
  // h = 630 gives left 600.
  for (const Case& c : cases) {
    CandidateStage s;
    s.pane->SetCaretPos(c.h, c.v);
    ASSERT_TRUE(CandidateFeed(s.pane, CandidateBlock({"abc", "de"}, 0, 0, 9)));
    EXPECT_TRUE(s.pane->IsInTree());
    Rect frame;
    s.pane->GetFrame(&frame);
    EXPECT_EQ(frame, c.frame) << c.h << "," << c.v;
  }
}

TEST(IMECandidatePane, ShowingHidingAndTheEventPath) {
  CandidateStage s;
  // No caret known: the slots fill, nothing is on the screen.
  ASSERT_TRUE(CandidateFeed(s.pane, CandidateBlock({"x"}, 0, 0, 9)));
  EXPECT_TRUE(s.pane->IsListShown());
  EXPECT_FALSE(s.pane->IsInTree());
  EXPECT_EQ(s.pane->Count(), 1);
  s.pane->SetShown(false);
  EXPECT_EQ(s.pane->Count(), 0);
  // Through the event manager, which hands over a block of its own.
  s.pane->SetCaretPos(10, 100);
  const std::vector<uint8_t> block = CandidateBlock({"one", "two"}, 1, 0, 9);
  void* copy = MemoryMan::Alloc(block.size());
  std::memcpy(copy, block.data(), block.size());
  s.h.Events()->PostCandidateList(copy, static_cast<uint32_t>(block.size()), 0);
  // Posting delivers the list at once: the pane is in the tree and filled as soon as the call
  // returns.
  EXPECT_TRUE(s.pane->IsInTree());
  EXPECT_EQ(s.pane->Count(), 2);
  EXPECT_STREQ(s.pane->Candidate(1), "two");
  EXPECT_EQ(s.pane->Selected(), 1u);
  // A page without the selection keeps the row chosen before.
  ASSERT_TRUE(CandidateFeed(s.pane, CandidateBlock(CandidateNames(20), 0, 9, 9)));
  EXPECT_EQ(s.pane->Selected(), 1u);
  // A bad block hides the list.
  std::vector<uint8_t> bad = block;
  // A size field of 255 exceeds the block, so the parse fails; the handler still reports the event
  // as taken but hides the list.
  bad[0] = 0xFF;
  ASSERT_TRUE(CandidateFeed(s.pane, bad));
  EXPECT_FALSE(s.pane->IsListShown());
  EXPECT_FALSE(s.pane->IsInTree());
  ASSERT_TRUE(CandidateFeed(s.pane, block));
  s.h.Events()->PostCloseCandidates(0);
  EXPECT_FALSE(s.pane->IsListShown());
  EXPECT_FALSE(s.pane->IsInTree());
  EXPECT_EQ(s.pane->Count(), 0);
}

TEST(IMECandidatePane, SelectedRowHighlightedOutsideKorean) {
  // Row 1 is selected; compare a cell of it with the same cell of row 0. The
  // font's glyphs are blank, so a cell shows only its background.
  CandidateStage s;
  std::map<uint16_t, qvfmt::FontGlyph> glyphs;
  for (char c : std::string("12. abcd")) glyphs[static_cast<uint8_t>(c)] = {6, std::vector<uint16_t>(12, 0)};
  std::vector<uint8_t> lft, archive;
  ASSERT_TRUE(qvfmt::BuildFontFile(12, glyphs, lft));
  ASSERT_TRUE(qvfmt::BuildArchive({{"daz.lft", lft}}, qvfmt::ArchiveLayout::Plain, archive));
  // The font file goes into an in-memory archive as daz.lft, which is opened as the national
  // archive before the font library is created.
  ASSERT_EQ(GetNationalArchive()->OpenMemory(archive.data(), archive.size()), 1);
  auto font = std::make_unique<FontImageLib>();
  const uint32_t languages[] = {0, 1, 2};
  for (uint32_t language : languages) {
    Language::SetLanguage(language);
    s.pane->SetCaretPos(10, 200);
    ASSERT_TRUE(CandidateFeed(s.pane, CandidateBlock({"ab", "cd"}, 1, 0, 9)));
    s.pane->Draw();
    s.pane->EndDraw();
    // Both samples use this column and rows 8 and 22, fourteen pixels apart, so they fall at the
    // same place in rows 0 and 1.
    const int32_t column = 2 + 2 * IMECandidatePane::kCharWidth + 3;
    const uint16_t plain = PaneHarness::PanePixel(s.pane, 14 - 6, column);
    const uint16_t chosen = PaneHarness::PanePixel(s.pane, 28 - 6, column);
    // Language 0 draws the selected row like any other; languages 1 and 2 give it a different
    // background.
    if (language == 0) {
      EXPECT_EQ(chosen, plain);
    } else {
      EXPECT_NE(chosen, plain) << language;
    }
  }
}

}  // namespace
