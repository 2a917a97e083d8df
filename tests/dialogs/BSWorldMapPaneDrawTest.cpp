// The territory world map's pixels: the rows of one diamond, each edge thin
// and thick, clipping at the pane's edge and to the painted area, and a
// whole frame's fills, flags, owner filter and outline.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "display/PixelTables.h"
#include "display/VideoSystem.h"
#include "platform/Headless.h"
#include "support/formats/BmpWriter.h"
#include "support/formats/ImageSampleData.h"
#include "support/TestOutput.h"
#include "support/formats/TerritoryMapWriter.h"
#include "WorldMapStage.h"

namespace {

using worldmap_test::CellCentre;
using worldmap_test::MakeList;
using worldmap_test::WorldMapStage;
namespace ts = territory_sample;

constexpr uint16_t kDrawBack = 0x1234;
constexpr uint16_t kDrawFill = 0x4321;
constexpr uint16_t kDrawEdge = 0x07E0;

// Paints the area of the pane the way a frame does: only inside it.
void WorldMapPaint(BSWorldMapPane* p, const Rect& area, const std::function<void()>& draw) {
  p->ValidateRect(*p->BoundsRect());
  p->Invalidate(&area);
  p->BeginPaint();
  draw();
  p->EndPaint();
}

// The pane filled with the background colour, then one cell drawn over it.
void WorldMapOneCell(BSWorldMapPane* p, int32_t x, int32_t y, uint16_t fill, int32_t edges,
                     const Rect* area = nullptr) {
  WorldMapPaint(p, *p->BoundsRect(), [p] {
    p->SetForeColor(kDrawBack);
    p->FillRect(p->BoundsRect());
  });
  WorldMapPaint(p, area ? *area : *p->BoundsRect(), [=] { p->DrawCell(x, y, fill, edges, kDrawEdge); });
}

uint16_t WorldMapPixel(BSWorldMapPane* p, int32_t v, int32_t h) { return PaneHarness::PanePixel(p, v, h); }

TEST(BSWorldMapDraw, TheDiamondsRowsSpanTheirWidths) {
  WorldMapStage s;
  BSWorldMapPane* p = s.Open(WorldMapStage::SampleList(0));
  WorldMapOneCell(p, 3, 2, kDrawFill, 0);
  const Rect cell = p->GetCellRect(3, 2);
  ASSERT_EQ(cell, (Rect{88, 28, 115, 84}));
  const struct {
    int32_t row, start, width;
  } rows[] = {{0, 26, 4}, {1, 24, 8}, {12, 2, 52}, {13, 0, 56}, {14, 2, 52}, {25, 24, 8}, {26, 26, 4}};
  for (const auto& r : rows) {
    const int32_t v = cell.top + r.row, from = cell.left + r.start, to = from + r.width;
    for (int32_t hh = from; hh < to; ++hh) ASSERT_EQ(WorldMapPixel(p, v, hh), kDrawFill) << "row " << r.row << " at " << hh;
    EXPECT_EQ(WorldMapPixel(p, v, from - 1), kDrawBack) << "row " << r.row;
    EXPECT_EQ(WorldMapPixel(p, v, to), kDrawBack) << "row " << r.row;
  }
  EXPECT_EQ(WorldMapPixel(p, cell.top - 1, cell.left + 27), kDrawBack);
  EXPECT_EQ(WorldMapPixel(p, cell.top + 27, cell.left + 27), kDrawBack);
}

TEST(BSWorldMapDraw, EachEdgeThinAndThick) {
  WorldMapStage s;
  BSWorldMapPane* p = s.Open(WorldMapStage::SampleList(0));
  const Rect cell = p->GetCellRect(3, 2);
  using B = BSWorldMapPane;
  const struct {
    int32_t edges, row, first, last;  // columns first..last of the row (from the cell's left) are the edge's
  } cases[] = {
      {B::kEdgeUpperLeft, 0, 26, 27},
      {B::kEdgeUpperLeft, 13, 0, 1},
      {B::kEdgeUpperLeft | B::kEdgeThick, 0, 26, 29},
      {B::kEdgeUpperLeft | B::kEdgeThick, 13, 0, 3},
      {B::kEdgeLowerRight, 13, 54, 55},
      {B::kEdgeLowerRight | B::kEdgeThick, 13, 52, 55},
      {B::kEdgeLowerRight | B::kEdgeThick, 26, 26, 29},
      {B::kEdgeUpperRight, 0, 28, 29},
      {B::kEdgeUpperRight | B::kEdgeThick, 0, 26, 29},
      {B::kEdgeUpperRight | B::kEdgeThick, 13, 52, 55},
      {B::kEdgeLowerLeft, 13, 0, 1},
      {B::kEdgeLowerLeft | B::kEdgeThick, 13, 0, 3},
      {B::kEdgeLowerLeft | B::kEdgeThick, 26, 26, 29},
      {B::kEdgeThick, 0, 0, -1},  // no edge bit: nothing
  };
  for (const auto& c : cases) {
    WorldMapOneCell(p, 3, 2, 0, c.edges);
    const int32_t v = cell.top + c.row;
    for (int32_t col = c.first; col <= c.last; ++col)
      EXPECT_EQ(WorldMapPixel(p, v, cell.left + col), kDrawEdge) << "edges " << c.edges << " row " << c.row << " col " << col;
    if (c.first > 0) {
      EXPECT_EQ(WorldMapPixel(p, v, cell.left + c.first - 1), kDrawBack) << "edges " << c.edges;
    }
    if (c.last >= 0) {
      EXPECT_EQ(WorldMapPixel(p, v, cell.left + c.last + 1), kDrawBack) << "edges " << c.edges;
    }
  }
  WorldMapOneCell(p, 3, 2, 0, B::kEdgeThick);
  for (int32_t col = 0; col < 56; ++col) EXPECT_EQ(WorldMapPixel(p, cell.top + 13, cell.left + col), kDrawBack);
}

TEST(BSWorldMapDraw, CellsAreClippedToThePaneAndToThePaintedArea) {
  WorldMapStage s;
  BSWorldMapPane* p = s.Open(WorldMapStage::SampleList(0));
  const int32_t all = BSWorldMapPane::kEdgeUpperLeft | BSWorldMapPane::kEdgeLowerRight |
                      BSWorldMapPane::kEdgeUpperRight | BSWorldMapPane::kEdgeLowerLeft | BSWorldMapPane::kEdgeThick;
  // Half off the left edge: its middle row shows its right half, from
  // column 0 to its right corner's thick edge at 24 to 27.
  WorldMapOneCell(p, -1, 0, kDrawFill, all);
  ASSERT_EQ(p->GetCellRect(-1, 0), (Rect{4, -28, 31, 28}));
  for (int32_t hh = 0; hh < 28; ++hh) EXPECT_EQ(WorldMapPixel(p, 17, hh), hh >= 24 ? kDrawEdge : kDrawFill) << hh;
  EXPECT_EQ(WorldMapPixel(p, 17, 28), kDrawBack);
  // Half off the right edge: its left half up to column 639.
  WorldMapOneCell(p, 22, 0, kDrawFill, all);
  const Rect right = p->GetCellRect(22, 0);
  ASSERT_EQ(right.left, 616);
  EXPECT_EQ(WorldMapPixel(p, right.top + 13, 620), kDrawFill);
  EXPECT_EQ(WorldMapPixel(p, right.top + 13, 639), kDrawFill);
  // Past the top, the corners and the bottom (ASan watches the writes).
  for (const auto& [x, y] : {std::pair{-2, 0}, std::pair{20, 18}, std::pair{40, 40}, std::pair{0, 40}, std::pair{-40, -40}})
    WorldMapOneCell(p, x, y, kDrawFill, all);
  // Only the painted rows change.
  const Rect cell = p->GetCellRect(3, 2);
  const Rect area{cell.top, 0, cell.top + 5, 640};
  WorldMapOneCell(p, 3, 2, kDrawFill, all, &area);
  EXPECT_EQ(WorldMapPixel(p, cell.top + 4, cell.left + 27), kDrawFill);
  EXPECT_EQ(WorldMapPixel(p, cell.top + 13, cell.left + 27), kDrawBack);
  EXPECT_EQ(WorldMapPixel(p, cell.top + 13, cell.left), kDrawBack);
}

TEST(BSWorldMapDraw, FillsFlagsAndTheOwnerFilter) {
  // Fixed territory 1, a territory of owner 5 (side 4), one of owner 1 (the
  // current one) and one of owner 2, one cell each along a row.
  const std::vector<uint8_t> file =
      qvfmt::BuildTerritoryFile({{1, {}, {{8, 0}}}, {20, {}, {{10, 0}}}, {21, {}, {{12, 0}}}, {22, {}, {{14, 0}}}});
  WorldMapStage s({{"bw_data.dat", file}});
  const BSWorldMapList list = MakeList({{1, 2, 1}, {20, 4, 1}, {21, 0, 1}, {22, 1, 1}}, 2, 0);
  const int32_t ids[] = {1, 20, 21, 22};
  const int32_t xs[] = {8, 10, 12, 14};
  // Where a cell's middle is and where its flag's cloth would be.
  const auto middle = [](int32_t x) { return CellCentre(x, 0); };
  const auto cloth = [](BSWorldMapPane* p, int32_t x) {
    const Rect c = p->GetCellRect(x, 0);
    return Point{c.top + ts::kFlagImage.top - ts::kFlagPos.top + 5, c.left + ts::kFlagImage.left - ts::kFlagPos.left + 8};
  };

  BSWorldMapPane::rememberedShowFlags = 0;
  BSWorldMapPane* plain = s.Open(list);
  uint16_t backMiddle[4], backCloth[4];
  for (int i = 0; i < 4; ++i) {
    backMiddle[i] = WorldMapPixel(plain, middle(xs[i]).v, middle(xs[i]).h);
    backCloth[i] = WorldMapPixel(plain, cloth(plain, xs[i]).v, cloth(plain, xs[i]).h);
  }
  // The red outline of the region (the current territory alone) is there.
  const Rect current = plain->GetCellRect(12, 0);
  EXPECT_EQ(WorldMapPixel(plain, current.top, current.left + 27), DisplayMakePixel()(255, 0, 0));
  BlackHole::DestroyPaneNow(plain);

  BSWorldMapPane::rememberedShowFlags = 1;
  BSWorldMapPane::rememberedShowColours = 1;
  BSWorldMapPane* p = s.Open(list);
  ASSERT_EQ(p->Territories().Find(1)->owner, 1);
  ASSERT_EQ(p->Territories().Find(20)->owner, 5);
  const struct {
    int32_t filter;
    uint16_t middle[4];
    bool flag[4];
  } cases[] = {
      {-1, {backMiddle[0], backMiddle[1], p->OwnerColour(1), p->OwnerColour(2)}, {true, false, true, true}},
      {2, {backMiddle[0], backMiddle[1], backMiddle[2], p->OwnerColour(2)}, {false, false, false, true}},
      {1, {backMiddle[0], backMiddle[1], p->OwnerColour(1), backMiddle[3]}, {true, false, true, false}},
  };
  for (const auto& c : cases) {
    p->SetOwnerFilter(c.filter);
    s.h.RunFrame();
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(WorldMapPixel(p, middle(xs[i]).v, middle(xs[i]).h), c.middle[i]) << "filter " << c.filter << " id " << ids[i];
      const uint16_t at = WorldMapPixel(p, cloth(p, xs[i]).v, cloth(p, xs[i]).h);
      EXPECT_EQ(at != backCloth[i], c.flag[i]) << "filter " << c.filter << " flag of id " << ids[i];
    }
  }
}

TEST(BSWorldMapDraw, TheSampleMapInBothModesIsRenderedForReview) {
  // The sample palette, so the written frames look as the program shows them.
  PaneHarness::Options options;
  options.mainEntries.push_back({"Qorvin.pal", image_sample::DefaultPalette()});
  for (const uint8_t mode : {uint8_t{1}, uint8_t{0}}) {
    WorldMapStage s({}, options);
    BSWorldMapPane::rememberedShowColours = mode;  // colours in the travel frame only
    BSWorldMapPane* p = s.Open(WorldMapStage::SampleList(mode));
    // The current territory lit, the neighbour hovered, side button 2 framed.
    s.h.RunPasses(1, BSWorldMapPane::kBlinkInterval);
    ASSERT_EQ(p->BlinkPhase(), 1);
    const Point neighbour = CellCentre(12, 1);
    s.h.MouseMove(neighbour.v, neighbour.h);
    const Rect& button = ts::kSideButton[1];
    s.h.MouseMove((button.top + button.bottom) / 2, (button.left + button.right) / 2);
    s.h.MouseMove(neighbour.v, neighbour.h);
    p->Invalidate(nullptr);
    s.h.RunFrame();
    const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
    ASSERT_EQ(front.size(), 640u * 480u);
    // What the screen shows is the pane's own pixels where no cursor is.
    EXPECT_EQ(s.h.FrontPixel(CellCentre(9, 1).v, CellCentre(9, 1).h),
              WorldMapPixel(p, CellCentre(9, 1).v, CellCentre(9, 1).h));
    const auto format = VideoSystem::GetPixelFormat() == 2 ? qvfmt::Bmp16Format::Rgb555 : qvfmt::Bmp16Format::Rgb565;
    EXPECT_TRUE(qvtest::WriteTestOutput(mode ? "territory-map-travel.bmp" : "territory-map-view.bmp",
                                        qvfmt::BuildBmp16(640, 480, front, format)))
        << qvtest::TestOutputFolder();
  }
}

}  // namespace
