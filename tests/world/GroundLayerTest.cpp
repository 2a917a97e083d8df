// The ground surface's cache: cells, the one-cell shifts against a full
// rebuild, and the map-edge rule.
#include "world/GroundLayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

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

struct GroundTestView {
  explicit GroundTestView(Cell origin) {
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
  uint16_t PixelAt(int32_t v, int32_t h) {
    int32_t pitch = 0;
    const uint8_t* base = reinterpret_cast<const uint8_t*>(surface->GetPixels(&pitch));
    const uint16_t value = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(v) * pitch)[h];
    surface->Unlock();
    return value;
  }

  MapGeometry geometry;
  GroundLayer layer{geometry, GroundTestFloor, GroundTestTile};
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

}  // namespace
