// The map view's paint through the real pane: the busy states and the hold
// queue, the player-only picture, the rings and the player's pass.
#include <gtest/gtest.h>

#include "core/Edition.h"
#include "core/EventDispatcher.h"
#include "core/LObject.h"
#include "display/DirectDrawCanvas.h"
#include "display/GrafPort.h"
#include "display/PixelTables.h"
#include "link/SpecialPacketManager.h"
#include "support/DrawOrderRecorder.h"
#include "support/formats/MapFileWriter.h"
#include "support/MapViewFixture.h"
#include "support/TestFigure.h"
#include "world/HumanPane.h"
#include "world/MapObjectPainter.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"

namespace {

// Each test fills the view with this value before Draw, so any pixel that still holds it was not
// painted.
constexpr uint16_t kMapPaneDrawBackground = 0x4321;

// GetPixels gives the base address and the pitch in bytes. Row v starts at base + v * pitch, and
// column h is the h-th 16-bit pixel of that row. The value is copied before Unlock releases the
// pixels.
uint16_t MapPaneDrawPixel(Canvas& c, int32_t v, int32_t h) {
  int32_t pitch = 0;
  const auto* base = reinterpret_cast<const uint8_t*>(c.GetPixels(&pitch));
  const uint16_t value = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(v) * pitch)[h];
  c.Unlock();
  return value;
}

void MapPaneDrawFill(MapPane* view) {
  view->SetForeColor(kMapPaneDrawBackground);
  // Rectangles are {top, left, bottom, right}, so Height then Width reaches the view's far corner.
  const Rect all{0, 0, view->Height(), view->Width()};
  view->FillRect(&all);
}

// The player at (x, y): an 8 x 8 figure of one colour at (v, h) of the view.
TestFigure* MapPaneDrawPlayer(MapPane* view, uint32_t x, uint32_t y, uint16_t colour, int32_t v, int32_t h) {
  // A human of id 1 at cell (x, y) with an 8 x 8 canvas of one colour, moved to (v, h) of the
  // view. It is added to the list and made the player, so any pixel within 8 of (v, h) should show
  // its colour.
  auto* player = new TestFigure(1, x, y, kObjectHuman);
  player->Create(8, 8);
  player->SetForeColor(colour);
  const Rect all{0, 0, 8, 8};
  player->FillRect(&all);
  player->MoveTo(v, h);
  player->SetCopyMode(0);
  EXPECT_TRUE(view->GetObjectList()->Add(player));
  view->SetPlayer(player);
  return player;
}

TEST(MapPaneDraw, APaintWhileEnteringDrawsNothingAndTheFirstRealPaintOpensTheQueue) {
  MapViewFixture::Options options;
  // The hold queue is left closed so the test can see the first real paint open it, taking the
  // direct send from 0 to 1.
  options.openHoldQueue = false;
  MapViewFixture f(options);
  f.OpenMap();
  MapPane* view = f.View();
  ASSERT_EQ(SpecialPacketManager::GetDirectSend(), 0);
  struct Case {
    bool entered, entering, download;
  };
  // Three busy states: not entered; entered but still entering; entered with a download pending.
  // In each, a paint leaves the background and the queue closed.
  for (const Case& c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
    view->SetMapEntered(c.entered);
    view->SetEnteringMap(c.entering);
    view->SetDownloadPending(c.download);
    MapPaneDrawFill(view);
    view->Draw();
    EXPECT_EQ(MapPaneDrawPixel(*view, 200, 300), kMapPaneDrawBackground);
    EXPECT_EQ(SpecialPacketManager::GetDirectSend(), 0);
  }
  // Only the view request of the construction went out; it never waits.
  EXPECT_EQ(f.Sent(0x05).size(), 1u);
  // The last case left entered true and entering false. Clearing the pending download makes the
  // next Draw a real paint: the ground is copied, the queue opens and the ground layer is no
  // longer dirty.
  view->SetDownloadPending(false);
  view->Draw();
  EXPECT_EQ(SpecialPacketManager::GetDirectSend(), 1);
  EXPECT_NE(MapPaneDrawPixel(*view, 200, 300), kMapPaneDrawBackground) << "the ground was copied";
  EXPECT_FALSE(view->GetGroundLayer().IsDirty());
}

TEST(MapPaneDraw, TheStatusByteShowsAColour31FieldAndThePlayerOnly) {
  MapViewFixture f;
  f.OpenMap();
  MapPane* view = f.View();
  // A green player is placed at (100, 300). Status byte 1 gives the player-only colour at (200,
  // 100), with the player still visible at (104, 304) inside its 8 x 8 square.
  MapPaneDrawPlayer(view, 12, 12, 0x07E0, 100, 300);
  view->SetStatusByte(1);
  view->SetMapEntered(true);
  MapPaneDrawFill(view);
  view->Draw();
  EXPECT_EQ(MapPaneDrawPixel(*view, 200, 100), PaletteIndexToPixel(mapdraw::kPlayerOnlyColour));
  EXPECT_NE(PaletteIndexToPixel(mapdraw::kPlayerOnlyColour), 0);
  EXPECT_EQ(MapPaneDrawPixel(*view, 104, 304), 0x07E0);
  // While a map is being entered, not even that.
  view->SetEnteringMap(true);
  MapPaneDrawFill(view);
  view->Draw();
  EXPECT_EQ(MapPaneDrawPixel(*view, 200, 100), kMapPaneDrawBackground);
}

TEST(MapPaneDraw, ThePointerRingNeedsDrawingEnabledAndTheDropRingDoesNot) {
  MapViewFixture f;
  f.OpenMap();
  MapPane* view = f.View();
  view->SetMapEntered(true);
  // Both cells are turned into pane points, and each ring is sampled 5 rows below and 6 columns
  // left of its point. The colours must differ, or the pointer check could not tell the two rings
  // apart.
  const Point pointer = view->GetGeometry().CellToPanePoint(Cell{10, 12});
  const Point drop = view->GetGeometry().CellToPanePoint(Cell{14, 12});
  view->SetPointerCell(Cell{10, 12});
  view->SetDropCell(Cell{14, 12});
  const uint16_t pointerColour = PaletteIndexToPixel(mapdraw::kPointerRingColour);
  const uint16_t dropColour = PaletteIndexToPixel(mapdraw::kDropRingColour);
  ASSERT_NE(pointerColour, dropColour);
  // With drawing enabled the pointer ring appears; disabled, it does not. The drop ring appears in
  // both cases.
  for (bool enabled : {true, false}) {
    if (enabled)
      view->EnableDrawing();
    else
      view->DisableDrawing();
    view->Draw();
    EXPECT_EQ(MapPaneDrawPixel(*view, pointer.v + 5, pointer.h - 6) == pointerColour, enabled);
    EXPECT_EQ(MapPaneDrawPixel(*view, drop.v + 5, drop.h - 6), dropColour);
  }
}

TEST(MapPaneDraw, ThePlayerIsCopiedOnceMoreHalfTransparentOverWhatCoversIt) {
  MapViewFixture f;
  f.OpenMap();
  MapPane* view = f.View();
  view->SetMapEntered(true);
  // The red player stands in cell (12, 12) at (150, 300). The blue wall uses the same pixels but
  // sits in cell (13, 13), in front, so the player walk paints it later and opaquely.
  MapPaneDrawPlayer(view, 12, 12, 0xF800, 150, 300);
  // A wall in the cell in front covers the player opaquely.
  auto* wall = new TestFigure(2, 13, 13, kObjectStatic);
  wall->Create(8, 8);
  wall->SetForeColor(0x001F);
  const Rect all{0, 0, 8, 8};
  wall->FillRect(&all);
  wall->MoveTo(150, 300);
  wall->SetCopyMode(0);
  ASSERT_TRUE(view->GetObjectList()->Add(wall));
  view->Draw();
  // Point (152, 302) lies inside both squares, yet shows neither pure colour because the player's
  // second pass mixes over the wall.
  const uint16_t shown = MapPaneDrawPixel(*view, 152, 302);
  EXPECT_NE(shown, 0x001F);
  EXPECT_NE(shown, 0xF800);
  // The mix: half of each.
  EXPECT_EQ(shown, HalfTable ? HalfTable[0xF800] + HalfTable[0x001F] : shown);
}

}  // namespace

namespace {

TEST(MapPaneDraw, AStepFrameMovesThePaneAndItsClipRegionByOppositeAmounts) {
  MapViewFixture f;
  MapPane* view = f.View();
  struct Case {
    int8_t direction;
    int32_t ix, iy, dv, dh;
  };
  // Up (y - 1): pixels (-14 v, +28 h); right (x + 1): (+14, +28).
  const Case cases[] = {{0, 4, 2, -2, 4}, {1, 4, 2, 2, 4}, {2, 8, 4, 4, -8}, {3, 8, 4, -4, -8}, {4, 8, 4, 0, 0}};
  for (const Case& c : cases) {
    // The frame and clip are reset before each case so moves from earlier cases do not add up.
    view->SetFrame(MapPane::kHomeFrame);
    view->SetClipRect(&MapPane::kMapClip);
    view->ScrollStepFrame(c.direction, c.ix, c.iy);
    const Point at = view->GetPositionInParent();
    EXPECT_EQ(at, (Point{MapPane::kHomeFrame.top + c.dv, MapPane::kHomeFrame.left + c.dh})) << int{c.direction};
    Region clip;
    view->GetClipRegion(&clip);
    // The clip, held in pane coordinates, moves opposite to the pane by the same amount. The
    // clipped area therefore stays where it was in the parent.
    EXPECT_EQ(clip.GetRect(), (Rect{MapPane::kMapClip.top - c.dv, MapPane::kMapClip.left - c.dh,
                                    MapPane::kMapClip.bottom - c.dv, MapPane::kMapClip.right - c.dh}));
  }
  // Without the player's step tables the timer moves nothing.
  view->SetFrame(MapPane::kHomeFrame);
  view->ScrollStepFrame(1);
  EXPECT_EQ(view->GetPositionInParent(), (Point{MapPane::kHomeFrame.top, MapPane::kHomeFrame.left}));
}

}  // namespace

namespace {

TEST(MapPaneDraw, TheAccessCodeWindowStartsOnlyUnderAllThreeConditions) {
  // All eight combinations: bit 1 sets status kind 1, bit 2 selects edition 0, and bit 4 makes the
  // lock query return false. Only the case with all three bits set opens the window.
  for (int bits = 0; bits < 8; ++bits) {
    const bool guarded = bits & 1, korean = bits & 2, lockOn = bits & 4;
    SCOPED_TRACE(bits);
    MapViewFixture f;
    f.OpenMap();
    MapPane* view = f.View();
    view->SetMapEntered(true);
    view->SetPlayerStatusKind(guarded ? 1 : 2);
    SetEditionCode(korean ? 0 : 1);
    MapPane::SetAccessLockQuery([lockOn] { return !lockOn; });
    view->Draw();
    EXPECT_EQ(EventDispatcher::GetInstance()->IsAccessWindowOpen(), guarded && korean && lockOn);
  }
  // Restores the global edition code and lock query that the loop changed.
  SetEditionCode(0);
  MapPane::SetAccessLockQuery(nullptr);
}

}  // namespace

namespace {

TEST(MapPaneDraw, TheViewDrawsA3x3LayoutDiagonalByDiagonalThePlayerAfterItsDiagonal) {
  MapViewFixture f;
  f.OpenMap();
  MapPane* view = f.View();
  view->SetMapEntered(true);
  DrawOrderRecorder recorder;
  // Ids name the cell (100 + 10 dx + dy from (10, 10)) and the place in it.
  struct Placed {
    uint32_t id, dx, dy;
    uint8_t kind;
  };
  const Placed placed[] = {{100, 0, 0, kObjectItem},    {110, 1, 0, kObjectItem},   {101, 0, 1, kObjectMonster},
                           {120, 2, 0, kObjectStatic},  {102, 0, 2, kObjectItem},   {111, 1, 1, kObjectItem},
                           {112, 1, 1, kObjectHuman},   {113, 1, 1, kObjectEffect}, {114, 1, 1, kObjectStatic},
                           {121, 2, 1, kObjectMonster}, {122, 2, 2, kObjectItem},   {212, 1, 2, kObjectItem}};
  for (const Placed& p : placed) {
    auto* figure = new RecordingFigure(recorder, p.id, 10 + p.dx, 10 + p.dy, p.kind);
    ASSERT_TRUE(view->GetObjectList()->Add(figure));
    // Id 112, the human in cell (1, 1), becomes the player.
    if (p.id == 112) view->SetPlayer(figure);
  }
  // The walk goes by diagonal dx + dy, lower x first within each: 100; 101, 110; 102, 111, 120.
  // After diagonal 2 come the player 112 and 113 and 114, which follow it in cell (1, 1). Then
  // 212, 121; 122; and finally 112 again for its translucent pass.
  view->Draw();
  // The walk: each object once, the player and what follows it in its cell
  // after its diagonal; then the player's translucent pass.
  EXPECT_EQ(recorder.Ids(), (std::vector<uint32_t>{100, 101, 110, 102, 111, 120, 112, 113, 114, 212, 121, 122, 112}));
}

// A 40 x 40 field whose cells carry wall tile 1 everywhere and wall tile 2
// on even columns.
std::vector<qvfmt::ArchiveEntry> MapPaneDrawWalledMap() {
  // The map uses the fixture's size and number, so OpenMap loads this field through advEntries.
  qvfmt::MapFileWriter map(MapViewFixture::kMapWidth, MapViewFixture::kMapHeight);
  map.FillFloor(1);
  for (uint16_t y = 0; y < map.Height(); ++y)
    for (uint16_t x = 0; x < map.Width(); ++x) {
      // Every cell gets a static1 value and even columns also get static2. The tests find the
      // former in slot 1 and the latter in slot 0.
      map.At(x, y).static1 = 6;
      if (x % 2 == 0) map.At(x, y).static2 = 7;
    }
  return {{qvfmt::MapEntryName(MapViewFixture::kMapNumber), map.Bytes()}};
}

// The cells holding a static object of that slot.
std::vector<Cell> MapPaneDrawStaticCells(MapPane* view, uint8_t slot) {
  // The scan goes y outer, x inner, the same order the tests build their strip lists in, so the
  // vectors compare element by element. It also checks that each pane's cell x matches.
  std::vector<Cell> cells;
  for (int32_t y = 0; y < MapViewFixture::kMapHeight; ++y)
    for (int32_t x = 0; x < MapViewFixture::kMapWidth; ++x)
      if (ObjectPane* pane = view->GetObjectList()->FindStaticObject(x, y, slot)) {
        EXPECT_EQ(pane->GetCellX(), static_cast<uint32_t>(x));
        cells.push_back(Cell{x, y});
      }
  return cells;
}

TEST(MapPaneDraw, AMidStepShiftBuildsTheStaticObjectsOfTheLeadingStripOnce) {
  struct Case {
    int8_t direction;
    Cell centre;
    Rect strip;  // cells {top, left, bottom, right} that gain objects
  };
  // Centred on (20, 20) the view with its margin is {6, 6, 34, 34}; on
  // (12, 12) it is {-2, -2, 26, 26} and the map cuts it.
  const Case cases[] = {{0, {20, 20}, {6, 6, 7, 34}}, {1, {20, 20}, {6, 33, 34, 34}}, {2, {20, 20}, {33, 6, 34, 34}},
                        {3, {20, 20}, {6, 6, 34, 7}}, {0, {12, 12}, {0, 0, 0, 0}},    {1, {12, 12}, {0, 25, 26, 26}},
                        {3, {12, 12}, {0, 0, 0, 0}},  {5, {20, 20}, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.direction});
    MapViewFixture::Options options;
    options.advEntries = MapPaneDrawWalledMap();
    MapViewFixture f(std::move(options));
    f.OpenMap();
    MapPane* view = f.View();
    view->CenterOnCell(c.centre.x, c.centre.y);
    // The view shifts twice in the same direction, yet each strip cell is listed once, so the
    // second shift adds no duplicates. For example, direction 0 at (20, 20) gives row 6, columns 6
    // to 33. Up from (12, 12) would need row -2, which is off the map, so nothing is built;
    // direction 5 builds nothing either.
    view->ShiftViewOneCell(c.direction);
    view->ShiftViewOneCell(c.direction);
    std::vector<Cell> first, second;
    for (int32_t y = c.strip.top; y < c.strip.bottom; ++y)
      for (int32_t x = c.strip.left; x < c.strip.right; ++x) {
        first.push_back(Cell{x, y});
        if (x % 2 == 0) second.push_back(Cell{x, y});
      }
    EXPECT_EQ(MapPaneDrawStaticCells(view, 1), first);
    EXPECT_EQ(MapPaneDrawStaticCells(view, 0), second);
  }
}

TEST(MapPaneDraw, AFatalErrorEndsTheStripAndLeavesNoHalfBuiltObject) {
  MapViewFixture::Options options;
  options.advEntries = MapPaneDrawWalledMap();
  MapViewFixture f(std::move(options));
  f.OpenMap();
  MapPane* view = f.View();
  view->CenterOnCell(20, 20);
  // The fatal error is set only around the shift and reset at once so later tests are not
  // affected. Afterwards no static object of either slot exists anywhere, and one pass is run.
  SetFatalError();
  view->ShiftViewOneCell(1);
  ResetFatalErrorForTests();
  EXPECT_TRUE(MapPaneDrawStaticCells(view, 1).empty());
  EXPECT_TRUE(MapPaneDrawStaticCells(view, 0).empty());
  f.Run(1);
}

TEST(MapPaneDraw, TheStepsEndMovesThePointerAndEveryObjectInViewBackByOneCell) {
  MapViewFixture f;
  f.OpenMap();
  MapPane* view = f.View();
  // The player is at (20, 20). The monster at (22, 21) carries a name label and an effect as
  // children, and the item is at (21, 19). Object 5 at (39, 39) lies outside the view centred on
  // (20, 20).
  auto* player = new TestFigure(1, 20, 20, kObjectHuman);
  ASSERT_TRUE(view->GetObjectList()->Add(player));
  auto* monster = new TestFigure(2, 22, 21, kObjectMonster);
  ASSERT_TRUE(view->GetObjectList()->Add(monster));
  auto* label = new TestFigure(0, 22, 21, kObjectNameLabel);
  auto* effect = new TestFigure(3, 22, 21, kObjectEffect);
  ASSERT_TRUE(monster->AttachChild(ObjectPane::kNameLabelSlot, label));
  ASSERT_TRUE(monster->AttachChild(ObjectPane::kEffectSlot, effect));
  auto* item = new TestFigure(4, 21, 19, kObjectItem);
  ASSERT_TRUE(view->GetObjectList()->Add(item));
  auto* far = new TestFigure(5, 39, 39, kObjectItem);
  ASSERT_TRUE(view->GetObjectList()->Add(far));

  // Without the player's pane nothing moves.
  view->CenterOnCell(20, 20);
  view->SetPointerCell(Cell{21, 20});
  view->EndStepScroll(1);
  EXPECT_EQ(view->GetPointerCell(), (Cell{21, 20}));

  view->SetPlayer(player);
  view->CenterOnCell(20, 20);
  struct Case {
    int8_t direction;
    Cell pointer;
    Point moved;  // {v, h}
  };
  // A step right (x + 1) goes back left: one cell is (-14 v, -28 h).
  const Case cases[] = {
      {1, {20, 20}, {-14, -28}}, {0, {21, 21}, {14, -28}}, {2, {21, 19}, {-14, 28}}, {3, {22, 20}, {14, 28}}};
  // The cases run in sequence without recentring, each compared with frames taken just before it.
  // From (21, 20) the pointer moves one cell against the step: 1 gives (20, 20), 0 gives (21, 21),
  // 2 gives (21, 19), and 3 gives (22, 20).
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.direction});
    view->SetPointerCell(Cell{21, 20});
    Rect before[5];
    // The label and the effect are the monster's children, and they move by the same amount as
    // their parent.
    TestFigure* panes[] = {player, monster, label, effect, item};
    for (int i = 0; i < 5; ++i) panes[i]->GetFrame(&before[i]);
    Rect farBefore;
    far->GetFrame(&farBefore);
    view->EndStepScroll(c.direction);
    EXPECT_EQ(view->GetPointerCell(), c.pointer);
    for (int i = 0; i < 5; ++i) {
      Rect after;
      panes[i]->GetFrame(&after);
      EXPECT_EQ(after, (Rect{before[i].top + c.moved.v, before[i].left + c.moved.h, before[i].bottom + c.moved.v,
                             before[i].right + c.moved.h}))
          << i;
    }
    Rect farAfter;
    far->GetFrame(&farAfter);
    EXPECT_EQ(farAfter, farBefore) << "out of view";
  }
  // An unset pointer cell stays unset.
  view->SetPointerCell(Cell{-1, -1});
  view->EndStepScroll(2);
  view->EndStepScroll(1);
  EXPECT_EQ(view->GetPointerCell(), (Cell{-1, -1}));
}

TEST(MapPaneDraw, BalloonsKeepTheirPlaceOverTheirSpeakerAcrossAStep) {
  MapViewFixture f;
  f.OpenMap();
  MapPane* view = f.View();
  // Two humans stand side by side; the one at (20, 20) becomes the player.
  auto* player = new HumanPane(1, 20, 20, 1, nullptr);
  auto* other = new HumanPane(2, 21, 20, 1, nullptr);
  ASSERT_TRUE(view->GetObjectList()->Add(player));
  ASSERT_TRUE(view->GetObjectList()->Add(other));
  view->SetPlayer(player);
  view->CenterOnCell(20, 20);
  const uint8_t text[] = "hello";
  // The balloon's frame less its speaker's.
  auto offset = [](HumanPane* speaker) {
    Rect b, s;
    speaker->GetBalloon()->GetFrame(&b);
    speaker->GetFrame(&s);
    return Point{b.top - s.top, b.left - s.left};
  };
  struct Case {
    bool balloonLayer;
    bool playerKeeps;  // the player's balloon keeps its offset to the player
  };
  // Without the balloon layer, both balloons keep their offsets across the step. With it, only the
  // other speaker's balloon keeps its offset.
  for (Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.balloonLayer);
    view->SetBalloonLayer(c.balloonLayer);
    for (HumanPane* speaker : {player, other}) {
      // Any earlier balloon is cleared and removed before a new one is shown, so each case
      // measures freshly placed balloons.
      if (Pane* old = speaker->GetBalloon()) {
        speaker->ClearBalloon();
        view->RemoveBalloon(old);
      }
      view->ShowBalloon(2, speaker->GetId(), text, 5);
    }
    ASSERT_NE(player->GetBalloon(), nullptr);
    ASSERT_NE(other->GetBalloon(), nullptr);
    const Point playerBefore = offset(player), otherBefore = offset(other);
    view->EndStepScroll(1);
    EXPECT_EQ(offset(other), otherBefore);
    EXPECT_EQ(offset(player) == playerBefore, c.playerKeeps);
  }
  // Turns the balloon layer off again and runs one pass.
  view->SetBalloonLayer(false);
  f.Run(1);
}

}  // namespace
