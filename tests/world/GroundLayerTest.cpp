// The ground surface's cache: cells, the one-cell shifts against a full
// rebuild, and the map-edge rule.
#include "world/GroundLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/BitBlt.h"
#include "display/DirectDrawCanvas.h"
#include "display/VideoSystem.h"
#include "world/MapTileImageLib.h"

namespace {

constexpr int32_t kGroundTestMap = 60;
constexpr int32_t kGroundTestStore = 40;

uint16_t GroundTestFloor(int32_t x, int32_t y) {
  // Every 11th cell has no floor; numbers up to 50 pass the store's 40.
  const int32_t n = (x * 7 + y * 13) % 51;
  return static_cast<uint16_t>(n % 11 == 0 ? 0 : n);
}

void GroundTestTile(uint16_t index, uint16_t* dest) {
  // Beyond the store: the transparent tile, as the tile store gives it.
  for (int32_t p = 0; p < MapTileImageLib::kTilePixels; ++p)
    dest[p] = index < kGroundTestStore ? static_cast<uint16_t>(1 + index * 997 + p) : 0;
}

// The same tiles read in place, as the tile cache hands them out; tiles past
// the store and every fifth one are left to the copying source.
const uint16_t* GroundTestTileInPlace(uint16_t index) {
  static const std::vector<std::vector<uint16_t>> tiles = [] {
    std::vector<std::vector<uint16_t>> all(kGroundTestStore, std::vector<uint16_t>(MapTileImageLib::kTilePixels));
    for (uint16_t i = 0; i < kGroundTestStore; ++i) GroundTestTile(i, all[i].data());
    return all;
  }();
  return index < kGroundTestStore && index % 5 != 0 ? tiles[index].data() : nullptr;
}

struct GroundTestView {
  explicit GroundTestView(Cell origin, bool inPlace = false)
      : layer(geometry, GroundTestFloor, GroundTestTile, inPlace ? GroundTestTileInPlace : GroundLayer::TileView{}) {
    geometry.origin = origin;
    geometry.mapWidth = kGroundTestMap;
    geometry.mapHeight = kGroundTestMap;
    surface.reset(VideoSystem::CreateMemoryCanvas(728, 364));
    layer.SetSurface(surface.get());
  }
  ~GroundTestView() { VideoSystem::DestroyCanvas(surface.release()); }
  Rect DrawRect() const {
    const Rect v = geometry.GetVisibleCellRect();
    return Rect{std::max(0, v.top - 1), std::max(0, v.left - 1), std::min(kGroundTestMap, v.bottom + 1),
                std::min(kGroundTestMap, v.right + 1)};
  }
  Cell Player() const { return Cell{geometry.origin.x + 12, geometry.origin.y + 12}; }
  bool Paint() {
    const Cell player = Player();
    return layer.Refresh(DrawRect(), false, &player);
  }
  // A view pixel, wherever the turned surface holds it.
  uint16_t PixelAt(int32_t v, int32_t h) {
    const Point at = layer.SurfacePoint(Point{v, h});
    v = at.v;
    h = at.h;
    int32_t pitch = 0;
    const uint8_t* base = reinterpret_cast<const uint8_t*>(surface->GetPixels(&pitch));
    const uint16_t value = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(v) * pitch)[h];
    surface->Unlock();
    return value;
  }

  MapGeometry geometry;
  GroundLayer layer;
  std::unique_ptr<Canvas> surface;
};

// Pixels of the map area that differ between two surfaces.
int32_t GroundTestDifferences(GroundTestView& a, GroundTestView& b, const Rect& area) {
  int32_t differ = 0;
  for (int32_t v = area.top; v < area.bottom; ++v)
    for (int32_t h = area.left; h < area.right; ++h) differ += a.PixelAt(v, h) != b.PixelAt(v, h) ? 1 : 0;
  return differ;
}

TEST(GroundLayerShift, EachOneCellMoveEqualsARebuildWithFewCellDraws) {
  struct Move {
    int32_t dx, dy, draws;
  };
  const Move moves[] = {{-1, -1, 36}, {1, -1, 36}, {0, -1, 46}, {-1, 1, 36},
                        {1, 1, 36},   {0, 1, 46},  {1, 0, 46},  {-1, 0, 46}};
  for (const Move& m : moves) {
    SCOPED_TRACE(testing::Message() << "move " << m.dx << "," << m.dy);
    GroundTestView shifted(Cell{20, 20});
    EXPECT_TRUE(shifted.Paint());
    EXPECT_FALSE(shifted.Paint()) << "an unchanged view draws nothing";
    shifted.geometry.origin = Cell{20 + m.dx, 20 + m.dy};
    shifted.layer.ResetCellDraws();
    EXPECT_TRUE(shifted.Paint());
    EXPECT_EQ(shifted.layer.CellDraws(), m.draws);

    GroundTestView rebuilt(Cell{20 + m.dx, 20 + m.dy});
    EXPECT_TRUE(rebuilt.Paint());
    EXPECT_EQ(GroundTestDifferences(shifted, rebuilt, MapGeometry::kMapClip), 0);
  }
}

// The copies out of the surface go through the blitters.
struct GroundTestBlitters {
  GroundTestBlitters() { InitBlitTable(2); }
  ~GroundTestBlitters() { ResetBlitTable(); }
  GroundTestBlitters(const GroundTestBlitters&) = delete;
  GroundTestBlitters& operator=(const GroundTestBlitters&) = delete;
};

// The map area as a frame gets it: copied out of the (possibly turned)
// surface into a plain canvas.
std::vector<uint16_t> GroundTestFrame(GroundTestView& view) {
  std::unique_ptr<Canvas> canvas(VideoSystem::CreateMemoryCanvas(728, 364));
  Canvas& frame = *canvas;
  view.layer.CopyTo(frame, MapGeometry::kMapClip);
  const Rect& area = MapGeometry::kMapClip;
  std::vector<uint16_t> out;
  int32_t pitch = 0;
  const uint8_t* base = reinterpret_cast<const uint8_t*>(frame.GetPixels(&pitch));
  for (int32_t v = area.top; v < area.bottom; ++v) {
    const uint16_t* row = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(v) * pitch);
    out.insert(out.end(), row + area.left, row + area.right);
  }
  frame.Unlock();
  VideoSystem::DestroyCanvas(canvas.release());
  return out;
}

TEST(GroundLayerShift, AWalkThatTurnsTheSurfacePastItsEdgesKeepsTheRebuiltPicture) {
  // Long runs carry the origin across the surface's wrap edges, left and
  // right, up and down; the turns and reversals leave it at offsets of every
  // kind.
  struct Run {
    int32_t dx, dy, steps;
  };
  const Run walk[] = {{1, -1, 14}, {0, 1, 14}, {1, 1, 3}, {1, 0, 7}, {-1, -1, 3}, {-1, 1, 2}, {0, -1, 4}, {-1, 0, 5}};
  const GroundTestBlitters blitters;
  GroundTestView walker(Cell{10, 30});
  walker.Paint();
  int32_t step = 0;
  for (const Run& run : walk) {
    for (int32_t i = 0; i < run.steps; ++i, ++step) {
      const Cell origin{walker.geometry.origin.x + run.dx, walker.geometry.origin.y + run.dy};
      SCOPED_TRACE(testing::Message() << "step " << step << " to " << origin.x << "," << origin.y);
      walker.geometry.origin = origin;
      walker.layer.ResetCellDraws();
      EXPECT_TRUE(walker.Paint());
      EXPECT_LE(walker.layer.CellDraws(), 46) << "a shift, not a redraw";
      // A cell drawn after the move lands at its turned place too.
      walker.layer.DrawCell(origin.x + 12, origin.y + 12);

      GroundTestView rebuilt(origin);
      rebuilt.Paint();
      const std::vector<uint16_t> frame = GroundTestFrame(walker);
      EXPECT_NE(std::count(frame.begin(), frame.end(), uint16_t{0}), static_cast<ptrdiff_t>(frame.size()));
      EXPECT_TRUE(frame == GroundTestFrame(rebuilt));
    }
  }
}

TEST(GroundLayerShift, TilesReadInPlaceGiveTheCopiedTilesPicture) {
  const GroundTestBlitters blitters;
  GroundTestView copied(Cell{10, 30}), inPlace(Cell{10, 30}, true);
  const Cell moves[] = {{1, -1}, {1, -1}, {0, 1}, {1, 0}, {-1, 1}, {-1, -1}};
  for (int32_t step = 0; step <= 6; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    for (GroundTestView* view : {&copied, &inPlace}) {
      if (step > 0)
        view->geometry.origin =
            Cell{view->geometry.origin.x + moves[step - 1].x, view->geometry.origin.y + moves[step - 1].y};
      view->Paint();
      view->layer.DrawCell(view->geometry.origin.x + 3, view->geometry.origin.y + 5);
    }
    EXPECT_TRUE(GroundTestFrame(copied) == GroundTestFrame(inPlace));
  }
}

TEST(GroundLayerShift, TheVetoAndOtherViewSizesRedrawInsteadOfShifting) {
  GroundTestView view(Cell{20, 20});
  view.Paint();
  view.geometry.origin = Cell{19, 19};
  view.layer.VetoShift();
  view.layer.ResetCellDraws();
  view.Paint();
  EXPECT_EQ(view.layer.CellDraws(), 26 * 26);

  GroundTestView wide(Cell{20, 20});
  wide.geometry.viewWidth = 25;
  wide.Paint();
  wide.geometry.origin = Cell{19, 19};
  wide.layer.ResetCellDraws();
  wide.Paint();
  EXPECT_EQ(wide.layer.CellDraws(), 27 * 26);
}

TEST(GroundLayerShift, ARectangleTouchingAMapEdgeRebuildsAndNeverShifts) {
  // Origin 1: the drawing rectangle starts at the left (and top) edge.
  GroundTestView view(Cell{1, 1});
  view.Paint();
  EXPECT_TRUE(view.layer.IsValid());
  view.layer.ResetCellDraws();
  EXPECT_FALSE(view.Paint()) << "a valid cache is kept";
  EXPECT_EQ(view.layer.CellDraws(), 0);
  view.geometry.origin = Cell{0, 1};
  view.layer.ResetCellDraws();
  EXPECT_TRUE(view.Paint());
  // Rebuilds reach 12 cells beyond the rectangle on each side.
  EXPECT_EQ(view.layer.CellDraws(), (25 + 24) * (26 + 24));
  // The first paint after a rebuild request rebuilds even when valid.
  view.layer.RequestRebuild();
  EXPECT_TRUE(view.Paint());
}

TEST(GroundLayerShift, MidStepPaintsLeaveTheGroundAlone) {
  GroundTestView view(Cell{20, 20});
  view.Paint();
  view.geometry.origin = Cell{19, 20};
  const Cell player = view.Player();
  view.layer.ResetCellDraws();
  EXPECT_FALSE(view.layer.Refresh(view.DrawRect(), true, &player));
  EXPECT_EQ(view.layer.CellDraws(), 0);
  view.layer.MarkDirty();
  EXPECT_TRUE(view.layer.Refresh(view.DrawRect(), true, &player));
  EXPECT_EQ(view.layer.CellDraws(), 26 * 26);
}

TEST(GroundLayerCell, NoFloorAndFloorsBeyondTheStoreAreTransparent) {
  GroundTestView view(Cell{20, 20});
  struct Case {
    Cell cell;
    bool transparent;
  };
  // Floors: (28,29) 12 is held; (26,30) has none; (28,28) is 50, past the
  // store's 40.
  const Case cases[] = {{{28, 29}, false}, {{26, 30}, true}, {{28, 28}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
    // Paint the cell over a non-zero background first.
    const Rect box = view.geometry.GetCellRect(c.cell);
    view.surface->SetForeColor(0x1234);
    view.surface->FillRect(&box);
    view.layer.DrawCell(c.cell.x, c.cell.y);
    // The diamond's centre row.
    const uint16_t centre = view.PixelAt(box.top + 13, box.left + 28);
    EXPECT_EQ(centre == 0, c.transparent);
  }
}

// Every pixel of a cell's box after DrawCell over a background: the packed
// diamond's pixels row by row at their row tables' places, the background
// elsewhere. Only view pixels inside the surface are looked at.
int32_t GroundTestCellFaults(GroundTestView& view, Cell cell, uint16_t background) {
  const Rect box = view.geometry.GetCellRect(cell);
  uint16_t tile[MapTileImageLib::kTilePixels];
  GroundTestTile(static_cast<uint16_t>(GroundTestFloor(cell.x, cell.y) - 1), tile);
  int32_t faults = 0, offset = 0;
  for (int32_t row = 0; row < MapTileImageLib::kRows; ++row) {
    const int32_t v = box.top + row;
    const int32_t left = box.left + MapTileImageLib::RowLeft[row], width = MapTileImageLib::RowWidth[row];
    for (int32_t h = box.left; h < box.right; ++h) {
      if (v < 0 || v >= 364 || h < 0 || h >= 728) continue;
      const bool inside = h >= left && h < left + width;
      faults += view.PixelAt(v, h) != (inside ? tile[offset + h - left] : background) ? 1 : 0;
    }
    offset += width;
  }
  return faults;
}

TEST(GroundLayerCell, TheDiamondLandsRowByRowWholeAcrossTheWrapAndAtTheSurfaceEdge) {
  constexpr uint16_t kBackground = 0x1234;
  GroundTestView view(Cell{20, 20});
  view.Paint();
  // Turned by a move: some cells now straddle the wrap edges.
  view.geometry.origin = Cell{21, 20};
  view.Paint();
  const Rect all{0, 0, 364, 728};
  // The background fills the whole surface, wherever the view lies on it.
  view.surface->SetForeColor(kBackground);
  view.surface->FillRect(&all);
  std::vector<Cell> whole, wrapped, edge;
  for (int32_t y = 15; y < 50; ++y)
    for (int32_t x = 15; x < 50; ++x) {
      const Cell cell{x, y};
      if (GroundTestFloor(x, y) == 0 || GroundTestFloor(x, y) > kGroundTestStore) continue;
      const Rect box = view.geometry.GetCellRect(cell);
      GroundLayer::Piece pieces[GroundLayer::kMaxPieces];
      const int32_t count = view.layer.Pieces(box, pieces);
      if (count == 1 && pieces[0].view == box)
        whole.push_back(cell);
      else if (count > 1 && box.top >= 0 && box.left >= 0 && box.bottom <= 364 && box.right <= 728)
        wrapped.push_back(cell);
      else if (count > 0)
        edge.push_back(cell);
    }
  ASSERT_FALSE(whole.empty());
  ASSERT_FALSE(wrapped.empty());
  ASSERT_FALSE(edge.empty());
  for (const std::vector<Cell>* kind : {&whole, &wrapped, &edge}) {
    const Cell picks[] = {kind->front(), kind->back()};
    for (const Cell& cell : picks) {
      SCOPED_TRACE(testing::Message() << cell.x << "," << cell.y);
      view.surface->FillRect(&all);
      view.layer.DrawCell(cell.x, cell.y);
      EXPECT_EQ(GroundTestCellFaults(view, cell, kBackground), 0);
    }
  }
}

}  // namespace
