// The map view's objects: the diagonal walk, effects behind or over their
// figure, the player's translucent pass, the rings and the player-only
// picture.
#include "world/MapObjectPainter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/BitBlt.h"
#include "display/DirectDrawCanvas.h"
#include "display/VideoSystem.h"
#include "panes/BlackHole.h"
#include "support/DrawOrderRecorder.h"
#include "support/FakeMapView.h"
#include "support/TestFigure.h"
#include "world/MapGeometry.h"
#include "world/ObjectList.h"

namespace {

class MapObjectPainterFixture : public testing::Test {
 protected:
  // The blit table is set up per test and reset in the destructor.
  MapObjectPainterFixture() { InitBlitTable(2); }
  ~MapObjectPainterFixture() override {
    ResetBlitTable();
    // Purging first lets LiveRef show which figures are still alive. Only those are deleted, so
    // figures thrown into the bin are not deleted twice.
    bin.Purge();
    for (auto& [pane, ref] : made)
      if (ref.Get()) delete pane;
  }
  // Each figure is recorded in made for cleanup. A non-zero colour gives it an 8×8 canvas filled
  // with that colour. MoveTo(4, 4) matches the {4, 4, 12, 12} destination the player-pass test
  // builds by hand.
  TestFigure* Figure(uint32_t id, uint32_t x, uint32_t y, uint8_t kind, uint16_t colour = 0) {
    auto* f = new TestFigure(id, x, y, kind);
    made.emplace_back(f, LiveRef<LObject>(f->AsObject()));
    if (colour != 0) {
      f->Create(8, 8);
      f->SetForeColor(colour);
      const Rect all{0, 0, 8, 8};
      f->FillRect(&all);
      f->MoveTo(4, 4);
    }
    return f;
  }
  // The ids in the order the walk draws them.
  std::vector<uint32_t> Walk(const ObjectList& list, const Rect& cells, const ObjectPane* player, bool* met = nullptr) {
    DrawOrderRecorder recorder;
    // WalkObjects reports whether the player was met among the walked cells.
    const bool m = mapdraw::WalkObjects(list, cells, player, recorder.Drawer());
    if (met) *met = m;
    return recorder.Ids();
  }
  static uint16_t PixelOf(Canvas& c, int32_t v, int32_t h) {
    int32_t pitch = 0;
    // pitch is in bytes, so the row offset is applied to a byte pointer before indexing 16-bit
    // pixels.
    const auto* base = reinterpret_cast<const uint8_t*>(c.GetPixels(&pitch));
    const uint16_t value = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(v) * pitch)[h];
    // GetPixels is paired with Unlock before the canvas is used again.
    c.Unlock();
    return value;
  }

  // Takes thrown objects until Purge.
  BlackHole bin;
  FakeMapView view;
  std::vector<std::pair<ObjectPane*, LiveRef<LObject>>> made;
};

TEST_F(MapObjectPainterFixture, WalksDiagonalsBackToFrontAndDrawsEveryObjectOnce) {
  ObjectList list(3, 3);
  // Ids name the cell (10 x + y) and the place in it.
  struct Placed {
    uint32_t id, x, y;
    uint8_t kind;
  };
  const Placed placed[] = {{100, 0, 0, kObjectItem},    {110, 1, 0, kObjectItem},    {101, 0, 1, kObjectMonster},
                           {120, 2, 0, kObjectStatic},  {102, 0, 2, kObjectItem},    {111, 1, 1, kObjectItem},
                           {112, 1, 1, kObjectHuman},   {113, 1, 1, kObjectEffect},  {114, 1, 1, kObjectStatic},
                           {121, 2, 1, kObjectMonster}, {122, 2, 2, kObjectItem},    {112 + 100, 1, 2, kObjectItem}};
  ObjectPane* player = nullptr;
  for (const Placed& p : placed) {
    TestFigure* f = Figure(p.id, p.x, p.y, p.kind);
    ASSERT_TRUE(list.Add(f));
    // The human in cell (1, 1) is the player.
    if (p.id == 112) player = f;
  }
  bool met = false;
  // Diagonals: (0,0); (0,1) (1,0); (0,2) (1,1) (2,0); (1,2) (2,1); (2,2).
  // The player (112) and what follows it in its cell come after its
  // diagonal, each once.
  EXPECT_EQ(Walk(list, Rect{0, 0, 3, 3}, player, &met),
            (std::vector<uint32_t>{100, 101, 110, 102, 111, 120, 112, 113, 114, 212, 121, 122}));
  EXPECT_TRUE(met);
  // Without a player every cell is walked in its own order.
  EXPECT_EQ(Walk(list, Rect{0, 0, 3, 3}, nullptr, &met),
            (std::vector<uint32_t>{100, 101, 110, 102, 111, 112, 113, 114, 120, 212, 121, 122}));
  EXPECT_FALSE(met);
  // A dead object is skipped; a player outside the cells is not met.
  bin.Throw(static_cast<TestFigure*>(list.FindById(121)));
  EXPECT_EQ(Walk(list, Rect{0, 0, 3, 3}, player),
            (std::vector<uint32_t>{100, 101, 110, 102, 111, 120, 112, 113, 114, 212, 122}));
  // Rect is top, left, bottom, right, so only row y 0 is walked and the player at y 1 is never
  // reached.
  EXPECT_EQ(Walk(list, Rect{0, 0, 1, 3}, player, &met), (std::vector<uint32_t>{100, 110, 120}));
  EXPECT_FALSE(met);
}

TEST_F(MapObjectPainterFixture, TheEffectsMaskPutsItBehindOrOverItsFigure) {
  struct Case {
    bool living;
    uint32_t mask;
    std::vector<uint32_t> order;
  };
  // Only mask 1 on a living figure puts the effect first (behind). Mask 0 or 2, or a figure that
  // is not living, draws the figure first.
  const Case cases[] = {{true, 1, {2, 1}}, {true, 0, {1, 2}}, {true, 2, {1, 2}}, {false, 1, {1, 2}}};
  for (const Case& c : cases) {
    TestFigure* figure = Figure(1, 0, 0, kObjectMonster);
    figure->living = c.living;
    TestFigure* effect = Figure(2, 0, 0, kObjectEffect);
    effect->SetAttachmentDrawMask(c.mask);
    effect->SetCopyMode(4);
    ASSERT_TRUE(figure->AttachChild(ObjectPane::kEffectSlot, effect));
    DrawOrderRecorder recorder;
    mapdraw::DrawObject(*figure, recorder.Copier());
    const std::vector<uint32_t> order = recorder.Ids();
    EXPECT_EQ(order, c.order) << c.living << " " << c.mask;
    // The effect's draw keeps its own copy mode 4, not its figure's.
    EXPECT_EQ(recorder.draws[order[0] == 2 ? 0 : 1].mode, 4) << "each pane with its own layer code";
  }
}

TEST_F(MapObjectPainterFixture, ThePlayerPassBlendsHalfOverAWallDrawnOnceAfterIt) {
  std::unique_ptr<Canvas> map(VideoSystem::CreateMemoryCanvas(16, 16));
  const Rect all{0, 0, 16, 16};
  ObjectList list(3, 3);
  TestFigure* player = Figure(1, 1, 1, kObjectHuman, 0xF800);
  player->SetCopyMode(0);
  TestFigure* wall = Figure(2, 1, 1, kObjectStatic, 0x07E0);
  // The wall's own mode is the player-pass mode, so even its normal draw blends.
  wall->SetCopyMode(mapdraw::kPlayerPassMode);
  ASSERT_TRUE(list.Add(player));
  ASSERT_TRUE(list.Add(wall));
  int wallDraws = 0;
  const bool met = mapdraw::WalkObjects(list, Rect{0, 0, 3, 3}, player, [&](ObjectPane& p) {
    wallDraws += &p == wall ? 1 : 0;
    mapdraw::DrawObject(p, [&](ObjectPane& q, int32_t mode) { mapdraw::CopyObjectParts(*map, all, q, mode); });
  });
  ASSERT_TRUE(met);
  EXPECT_EQ(wallDraws, 1);
  // The extra pass blends the player once more over the wall.
  mapdraw::CopyObjectParts(*map, all, *player, mapdraw::kPlayerPassMode);

  // The same picture built by hand: player, the wall blended once, the
  // player blended once more.
  std::unique_ptr<Canvas> expected(VideoSystem::CreateMemoryCanvas(16, 16));
  const Rect src{0, 0, 8, 8}, dst{4, 4, 12, 12};
  expected->CopyBits(player, &src, &dst, 0);
  // Mode 3 is what both player-pass draws come out as when rebuilt by hand.
  expected->CopyBits(wall, &src, &dst, 3);
  const uint16_t wallOverPlayer = PixelOf(*expected, 6, 6);
  expected->CopyBits(player, &src, &dst, 3);
  // The blended pixel matches neither pure colour, so the comparison cannot pass by plain
  // overwriting.
  EXPECT_NE(wallOverPlayer, 0xF800);
  EXPECT_NE(wallOverPlayer, 0x07E0);
  // (6, 6) lies inside both figures' 4–12 square.
  EXPECT_EQ(PixelOf(*map, 6, 6), PixelOf(*expected, 6, 6));
  EXPECT_NE(PixelOf(*map, 6, 6), 0);
  EXPECT_EQ(PixelOf(*map, 2, 2), 0) << "outside the figures";
  // Canvases are released from the unique_ptr and destroyed through VideoSystem.
  VideoSystem::DestroyCanvas(expected.release());
  VideoSystem::DestroyCanvas(map.release());
}

TEST_F(MapObjectPainterFixture, RingsAndThePlayerOnlyPicture) {
  // 728 wide and 364 high, matching the whole Rect's right and bottom.
  std::unique_ptr<Canvas> map(VideoSystem::CreateMemoryCanvas(728, 364));
  MapGeometry geometry;
  geometry.mapWidth = geometry.mapHeight = 40;
  constexpr uint16_t kBackground = 0x5555;
  map->SetForeColor(kBackground);
  const Rect whole{0, 0, 364, 728};
  map->FillRect(&whole);
  mapdraw::DrawRing(*map, geometry, 12, 12, mapdraw::kPointerRingColour);
  const Point p = geometry.CellToPanePoint(Cell{12, 12});
  std::unique_ptr<Canvas> probe(VideoSystem::CreateMemoryCanvas(1, 1));
  // Writing the colour index into a 1×1 canvas gives the 16-bit value the ring pixels should hold.
  probe->SetPixelIndex(0, 0, mapdraw::kPointerRingColour);
  const uint16_t ring = PixelOf(*probe, 0, 0);
  // The ring's corners: 35 pixels wide, 16 high around the centre.
  for (const Point& q :
       {Point{p.v + 5, p.h - 6}, Point{p.v + 10, p.h + 17}, Point{p.v + 16, p.h - 17}, Point{p.v + 21, p.h + 10}})
    EXPECT_EQ(PixelOf(*map, q.v, q.h), ring) << q.v << "," << q.h;
  EXPECT_NE(ring, kBackground);
  // The ring is an outline, so its centre keeps the background.
  EXPECT_EQ(PixelOf(*map, p.v + 13, p.h), kBackground) << "the centre stays";
  // One row above the top-left corner is untouched.
  EXPECT_EQ(PixelOf(*map, p.v + 4, p.h - 6), kBackground);
  // A ring at the canvas edge stays inside the canvas.
  mapdraw::DrawRing(*map, geometry, -20, 0, mapdraw::kDropRingColour);

  TestFigure* player = Figure(1, 12, 12, kObjectHuman, 0x1234);
  mapdraw::DrawPlayerOnly(*map, Rect{0, 0, 364, 728}, player);
  probe->SetPixelIndex(0, 0, mapdraw::kPlayerOnlyColour);
  // A point far from the player takes the player-only colour.
  EXPECT_EQ(PixelOf(*map, 100, 100), PixelOf(*probe, 0, 0));
  // (5, 5) lies in the player's 8×8 fill and keeps its own colour.
  EXPECT_EQ(PixelOf(*map, 5, 5), 0x1234);
  VideoSystem::DestroyCanvas(probe.release());
  VideoSystem::DestroyCanvas(map.release());
}

// A ring under the canvas's clip: what falls inside the clip is the ring
// as drawn unclipped, the rest is left alone.
TEST_F(MapObjectPainterFixture, RingsKeepToTheClip) {
  MapGeometry geometry;
  geometry.mapWidth = geometry.mapHeight = 40;
  constexpr uint16_t kBackground = 0x5555;
  const Rect whole{0, 0, 364, 728};
  const auto fresh = [&] {
    Canvas* c = VideoSystem::CreateMemoryCanvas(728, 364);
    c->SetForeColor(kBackground);
    c->FillRect(&whole);
    return c;
  };
  // The unclipped ring is the reference for what each clip should let through.
  std::unique_ptr<Canvas> free(fresh());
  mapdraw::DrawRing(*free, geometry, 12, 12, mapdraw::kPointerRingColour);
  const Point p = geometry.CellToPanePoint(Cell{12, 12});
  const Rect clips[] = {
      {p.v + 8, p.h - 20, p.v + 30, p.h + 3},  // the lower left of the ring
      {0, p.h + 10, 364, 728},                 // its right tips only
      {p.v + 13, p.h - 4, p.v + 14, p.h + 4},  // the middle, where it has no pixel
      {0, 0, p.v, 728},                        // nothing of it
  };
  for (const Rect& clip : clips) {
    SCOPED_TRACE(testing::Message() << clip.top << "," << clip.left << "," << clip.bottom << "," << clip.right);
    std::unique_ptr<Canvas> cut(fresh());
    cut->SetClipRect(&clip);
    mapdraw::DrawRing(*cut, geometry, 12, 12, mapdraw::kPointerRingColour);
    int32_t wrong = 0, ringPixels = 0;
    // This window, 27 rows below p.v and 18 columns either side of p.h, covers every ring corner
    // checked above.
    for (int32_t v = p.v; v < p.v + 27; ++v)
      for (int32_t h = p.h - 18; h <= p.h + 18; ++h) {
        const bool inside = v >= clip.top && v < clip.bottom && h >= clip.left && h < clip.right;
        const uint16_t want = inside ? PixelOf(*free, v, h) : kBackground;
        wrong += PixelOf(*cut, v, h) != want;
        ringPixels += inside && want != kBackground;
      }
    EXPECT_EQ(wrong, 0);
    // The middle clip and the clip ending at p.v hold no ring pixel. The other two must each catch
    // some.
    EXPECT_EQ(ringPixels > 0, clip.left != p.h - 4 && clip.bottom != p.v);
    VideoSystem::DestroyCanvas(cut.release());
  }
  VideoSystem::DestroyCanvas(free.release());
}

}  // namespace
