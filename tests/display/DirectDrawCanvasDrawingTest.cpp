#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/FastFile.h"
#include "display/DirectDrawCanvas.h"
#include "display/DistortionMap.h"
#include "display/FontImageLib.h"
#include "display/PixelTables.h"
#include "display/VideoSystem.h"
#include "platform/CodePage.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/FontFileWriter.h"

namespace {

constexpr uint16_t kPen = 0xF800;
constexpr uint16_t kBack = 0x001F;

struct DrawTest : testing::Test {
  void SetUp() override {
    plat::HeadlessSetFormat(plat::PixelFormat::Rgb565, 16);
    ASSERT_EQ(video->Init(64, 64, VideoSystem::kFullScreen), 0);
    plat::SetActiveCodePage(plat::kCodePageKorean);
  }
  void TearDown() override {
    font.reset();
    DeleteArchives();
  }
  // 'A' fills its 6 x 12 cell, 'i' is one dot at (row 11, column 0), the
  // Hangul syllable 0xB0A1 fills a 12 x 12 cell.
  void LoadFont() {
    std::map<uint16_t, qvfmt::FontGlyph> glyphs;
    glyphs['A'] = {6, std::vector<uint16_t>(12, 0xFC00)};
    glyphs['i'] = {6, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x8000}};
    glyphs[' '] = {6, {}};
    glyphs[0xB0A1] = {12, std::vector<uint16_t>(12, 0xFFF0)};
    std::vector<uint8_t> lft;
    ASSERT_TRUE(qvfmt::BuildFontFile(12, glyphs, lft));
    ASSERT_TRUE(qvfmt::BuildArchive({{"daz.lft", lft}}, qvfmt::ArchiveLayout::Plain, archive));
    ASSERT_EQ(GetNationalArchive()->OpenMemory(archive.data(), archive.size()), 1);
    font = std::make_unique<FontImageLib>();
  }
  std::unique_ptr<VideoSystem> video = std::make_unique<VideoSystem>();
  std::unique_ptr<FontImageLib> font;
  std::vector<uint8_t> archive;
};

using Cells = std::set<std::pair<int, int>>;  // (x, y) of pixels that are not 0

std::unique_ptr<Canvas> Blank(int w, int h, uint16_t fill = 0) {
  auto c = std::make_unique<Canvas>();
  c->Create(w, h);
  int32_t pitch = 0;
  uint16_t* p = c->Lock(&pitch);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[y * (pitch / 2) + x] = fill;
  c->EndDraw();
  c->SetForeColor(kPen);
  c->SetBackColor(kBack);
  return c;
}

uint16_t At(Canvas& c, int x, int y) {
  int32_t pitch = 0;
  const uint16_t* p = c.GetPixels(&pitch);
  return p[y * (pitch / 2) + x];
}

Cells Painted(Canvas& c, uint16_t background = 0) {
  Cells out;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (At(c, x, y) != background) out.insert({x, y});
  return out;
}

Cells Span(int x0, int x1, int y) {
  Cells out;
  for (int x = x0; x <= x1; ++x) out.insert({x, y});
  return out;
}

Cells Box(int x0, int y0, int x1, int y1) {  // inclusive
  Cells out;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) out.insert({x, y});
  return out;
}

}  // namespace

TEST_F(DrawTest, LinesByPenModeAndClip) {
  struct Case {
    int hs, vs, he, ve;
    int penMode;
    uint16_t colour;
    int clipRight;
    Cells want;
  };
  const Case cases[] = {
      {0, 0, 5, 5, 0, kPen, 16, {}},
      {0, 3, 9, 3, 0, kPen, 16, Span(0, 9, 3)},
      {9, 3, 0, 3, 0, kPen, 8, Span(0, 7, 3)},
      {4, 1, 4, 6, 0, kPen, 16, Box(4, 1, 4, 6)},
      {0, 3, 9, 3, 1, 0, 16, {}},
      {0, 3, 9, 3, 3, 0, 16, {}},
      {0, 3, 9, 3, 5, kPen, 16, {}},
      {-5, 20, 30, 20, 0, kPen, 16, {}},  // the row lies below the canvas
  };
  for (const Case& c : cases) {
    auto canvas = Blank(16, 16);
    canvas->penMode = c.penMode;
    canvas->SetForeColor(c.colour);
    const Rect clip{0, 0, 16, c.clipRight};
    canvas->SetClipRect(&clip);
    canvas->DrawLine(c.hs, c.vs, c.he, c.ve);
    EXPECT_EQ(Painted(*canvas), c.want) << c.hs << "," << c.vs << " to " << c.he << "," << c.ve << " mode " << c.penMode;
  }
  // Mode 3: a horizontal line blends 0 pixels, a vertical one leaves them.
  auto h = Blank(4, 4);
  h->penMode = 3;
  h->DrawLine(0, 1, 3, 1);
  EXPECT_EQ(At(*h, 2, 1), HalfTable[kPen]);
  h->DrawLine(0, 0, 0, 3);
  EXPECT_EQ(At(*h, 0, 0), 0);
  const uint16_t once = HalfTable[kPen];
  EXPECT_EQ(At(*h, 0, 1), HalfTable[kPen] + HalfTable[once] + (LowBitsTable[kPen] & LowBitsTable[once]));
}

TEST_F(DrawTest, RectanglesAndPixels) {
  auto c = Blank(6, 6);
  c->MovePenTo(5, 4);
  const Rect r{0, 0, 3, 3};
  c->FrameRect(&r);
  EXPECT_EQ(Painted(*c), (Cells{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
  EXPECT_EQ(c->GetPen(), (Point{4, 5}));

  auto f = Blank(6, 6, 7);
  const Rect fill{1, 2, 3, 9};
  f->FillRect(&fill);
  EXPECT_EQ(Painted(*f, 7), Box(2, 1, 5, 2));
  f->InvertRect(nullptr);  // pen pixels become the back colour, others the pen
  EXPECT_EQ(At(*f, 3, 1), kBack);
  EXPECT_EQ(At(*f, 0, 0), kPen);
  f->EraseAll();
  EXPECT_TRUE(Painted(*f).empty());
  f->SetPixel(5, 5, 9);
  f->SetPixel(6, 5, 9);  // outside: nothing
  f->SetPixelPen(0, 1);
  EXPECT_EQ(Painted(*f), (Cells{{5, 5}, {0, 1}}));
}

TEST_F(DrawTest, PrimitivesOnASubCanvasDrawThroughItsParent) {
  auto parent = Blank(12, 12);
  Canvas sub;
  sub.CreateSubCanvas(parent.get(), Rect{4, 3, 8, 9});  // 6 x 4 at (3, 4)
  sub.SetForeColor(kPen);
  sub.FillRect(nullptr);
  EXPECT_EQ(Painted(*parent), Box(3, 4, 8, 7));
  auto p2 = Blank(12, 12);
  Canvas s2;
  s2.CreateSubCanvas(p2.get(), Rect{4, 3, 8, 9});
  s2.SetForeColor(kPen);
  s2.DrawLine(-2, 1, 20, 1);  // cut to the sub-canvas
  s2.SetPixel(0, 0, kPen);
  Cells want = Span(3, 8, 5);
  want.insert({3, 4});
  EXPECT_EQ(Painted(*p2), want);
  p2->EndDraw();
}

TEST_F(DrawTest, DiamondRowsAndChecker) {
  // Without a palette the index gives colour 0, seen on a filled canvas.
  constexpr uint16_t kBg = 0x1111;
  auto c = Blank(20, 12, kBg);
  c->FillDiamond(5, 10, 200, 2, false);
  Cells want;
  for (auto [row, half] : std::vector<std::pair<int, int>>{{3, 0}, {4, 2}, {5, 4}, {6, 3}, {7, 1}}) {
    Cells s = Span(10 - half, 10 + half, row);
    want.insert(s.begin(), s.end());
  }
  EXPECT_EQ(Painted(*c, kBg), want);
  EXPECT_EQ(c->GetPen(), (Point{5, 10}));

  auto k = Blank(20, 12, kBg);
  k->FillDiamond(5, 10, 200, 2, true);
  Cells checker;
  for (auto p : want)
    if ((p.first & 1) == (p.second & 1)) checker.insert(p);
  EXPECT_EQ(Painted(*k, kBg), checker);

  // At the canvas's corner the rows are cut to the canvas.
  auto e = Blank(4, 3, kBg);
  e->FillDiamond(1, 0, 200, 2, false);
  EXPECT_EQ(Painted(*e, kBg), (Cells{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}));
}

TEST_F(DrawTest, TextCellsPenAndJustification) {
  LoadFont();
  auto c = Blank(64, 40);
  c->MovePenTo(10, 30);
  c->DrawText("AA", 2, 0, 0);
  EXPECT_EQ(Painted(*c), Box(10, 18, 21, 29));
  EXPECT_EQ(c->GetPen(), (Point{30, 22}));

  // Justification 1 moves the leading blanks behind the letter.
  auto j = Blank(64, 40);
  j->MovePenTo(0, 12);
  j->DrawText("   A", 4, 1, 0);
  EXPECT_EQ(Painted(*j), Box(0, 0, 5, 11));

  // A double-byte character is one 12-pixel cell; a tab advances nothing.
  auto d = Blank(64, 40);
  d->MovePenTo(0, 12);
  d->DrawText("\xB0\xA1\tA", 4, 0, 0);
  EXPECT_EQ(Painted(*d), Box(0, 0, 17, 11));

  // Text modes: 0 paints clear bits in the back colour, 3 only blends set ones.
  auto m = Blank(64, 40);
  m->textMode = 0;
  m->MovePenTo(0, 12);
  m->DrawText("i", 1, 0, 0);
  EXPECT_EQ(At(*m, 0, 11), kPen);
  EXPECT_EQ(At(*m, 1, 11), kBack);
  EXPECT_EQ(At(*m, 5, 0), kBack);
  m->textMode = 3;
  m->MovePenTo(6, 12);
  m->DrawText("i", 1, 0, 0);
  EXPECT_EQ(At(*m, 6, 11), HalfTable[kPen]);
  EXPECT_EQ(At(*m, 7, 11), 0);

  // No fixed run limit: 300 letters move the pen 1,800 pixels.
  auto l = Blank(8, 8);
  const std::string run(300, 'A');
  l->MovePenTo(0, 12);
  l->DrawText(run.c_str(), 300, 0, 0);
  EXPECT_EQ(l->GetPen().h, 1800);
}

TEST_F(DrawTest, TextBoxWrapsWholeCharactersAndAlwaysEnds) {
  LoadFont();
  // 4 columns: a syllable after "AAA" would pass the limit, so it starts
  // the next line; the blank after that line is dropped.
  auto c = Blank(40, 48);
  const Rect box{0, 0, 48, 24};
  c->MovePenTo(33, 7);
  c->DrawTextBox("AAA\xB0\xA1" "AA AAAA", 12, box);
  EXPECT_EQ(c->GetPen(), (Point{7, 33}));
  Cells want = Box(0, 0, 17, 11);      // "AAA"
  Cells line2 = Box(0, 12, 23, 23);    // the syllable and "AA"
  Cells line3 = Box(0, 24, 23, 35);    // "AAAA"
  want.insert(line2.begin(), line2.end());
  want.insert(line3.begin(), line3.end());
  EXPECT_EQ(Painted(*c), want);

  // A box narrower than one character takes one character a line.
  auto n = Blank(40, 48);
  n->DrawTextBox("AA\xB0\xA1", 4, Rect{0, 0, 48, 3});
  Cells narrow = Box(0, 0, 5, 23);
  Cells syllable = Box(0, 24, 11, 35);
  narrow.insert(syllable.begin(), syllable.end());
  EXPECT_EQ(Painted(*n), narrow);
}

TEST_F(DrawTest, TextHelpers) {
  char text[21] = "ABCDEFGHIJKLMNOPQRST";
  Canvas::EllipsizeText(text, 120);
  EXPECT_STREQ(text, "ABCDEFGHIJKLMNOPQRST");
  Canvas::EllipsizeText(text, 80);
  EXPECT_STREQ(text, "ABCDEFGHIJ...");

  // A syllable straddling the cut moves whole.
  char dbcs[] = "ABCDEFGHI\xB0\xA1XYZ1234567";
  Canvas::EllipsizeText(dbcs, 80);
  EXPECT_STREQ(dbcs, "ABCDEFGHI...");

  // Never past the text: a short buffer with no room for the dots.
  auto tiny = std::make_unique<char[]>(3);
  std::memcpy(tiny.get(), "AB", 3);
  Canvas::EllipsizeText(tiny.get(), -50);
  EXPECT_STREQ(tiny.get(), "..");

  EXPECT_EQ(Canvas::LastNonBlank("   ", 3), -1);
  EXPECT_EQ(Canvas::LastNonBlank("ab \t\r", 5), 1);
  int32_t trailing = 0, blanks = 0;
  Canvas::CountBlanks(" a b  ", 6, &trailing, &blanks);
  EXPECT_EQ(trailing, 2);
  EXPECT_EQ(blanks, 2);
  char run[] = "  ab";
  Canvas::RotateLeadingBlanks(run, 4);
  EXPECT_STREQ(run, "ab  ");
  EXPECT_EQ(Canvas::TextWidth("abc", 3), 18);
}

// A frame with the given displacements, authored as marker pixels: the
// reference marker in row 0 at column 8, each row's displaced marker at
// 8 + d (none for d = 0).
DistortionFrame FrameOf(const std::vector<int>& d) {
  const int w = 20, r = 8;
  std::vector<uint8_t> px(d.size() * w, 0);
  px[r] = DistortionFrame::kReferenceMarker;
  for (size_t i = 0; i < d.size(); ++i)
    if (d[i]) px[i * w + static_cast<size_t>(r + d[i])] = DistortionFrame::kDisplacedMarker;
  PixMap pm;
  pm.pBaseAddr = px.data();
  pm.rowBytes = w;
  pm.bounds = Rect{0, 0, static_cast<int32_t>(d.size()), w};
  DistortionFrame frame;
  frame.BuildFromPixMap(pm);
  return frame;
}

TEST_F(DrawTest, DistortionShiftsRowsFromTheBottomUp) {
  using Rows = std::vector<std::vector<uint16_t>>;
  auto run = [](const DistortionFrame* frame) {
    auto c = Blank(4, 3);
    int32_t pitch = 0;
    uint16_t* p = c->Lock(&pitch);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) p[y * (pitch / 2) + x] = static_cast<uint16_t>(10 * y + x + 1);
    const Rect clip{0, 0, 1, 1};
    c->SetClipRect(&clip);  // the clip does not apply
    c->ApplyDistortion(frame);
    Rows out(3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) out[static_cast<size_t>(y)].push_back(At(*c, x, y));
    return out;
  };
  const Rows plain{{1, 2, 3, 4}, {11, 12, 13, 14}, {21, 22, 23, 24}};
  const DistortionFrame right = FrameOf({1});
  EXPECT_EQ(run(&right), (Rows{{0, 1, 2, 3}, {0, 11, 12, 13}, {0, 21, 22, 23}}));
  const DistortionFrame clear = FrameOf({-4});
  EXPECT_EQ(run(&clear), Rows(3, std::vector<uint16_t>(4, 0)));
  // Two rows: the bottom row takes the last entry and the frame repeats up.
  const DistortionFrame two = FrameOf({1, -1});
  EXPECT_EQ(run(&two), (Rows{{2, 3, 4, 0}, {0, 11, 12, 13}, {22, 23, 24, 0}}));
  const DistortionFrame none;
  EXPECT_EQ(run(&none), plain);
  EXPECT_EQ(run(nullptr), plain);
}
