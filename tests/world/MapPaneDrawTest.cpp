// The map view's paint through the real pane: the busy states and the hold
// queue, the player-only picture, the rings and the player's pass.
#include <gtest/gtest.h>

#include "core/Edition.h"
#include "core/EventDispatcher.h"
#include "display/DirectDrawCanvas.h"
#include "display/GrafPort.h"
#include "display/PixelTables.h"
#include "link/SpecialPacketManager.h"
#include "support/MapViewFixture.h"
#include "support/TestFigure.h"
#include "world/MapObjectPainter.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"

namespace {

constexpr uint16_t kMapPaneDrawBackground = 0x4321;

uint16_t MapPaneDrawPixel(Canvas& c, int32_t v, int32_t h) {
  int32_t pitch = 0;
  const auto* base = reinterpret_cast<const uint8_t*>(c.GetPixels(&pitch));
  const uint16_t value = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(v) * pitch)[h];
  c.Unlock();
  return value;
}

void MapPaneDrawFill(MapPane* view) {
  view->SetForeColor(kMapPaneDrawBackground);
  const Rect all{0, 0, view->Height(), view->Width()};
  view->FillRect(&all);
}

// The player at (x, y): an 8 x 8 figure of one colour at (v, h) of the view.
TestFigure* MapPaneDrawPlayer(MapPane* view, uint32_t x, uint32_t y, uint16_t colour, int32_t v, int32_t h) {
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
  options.openHoldQueue = false;
  MapViewFixture f(options);
  f.OpenMap();
  MapPane* view = f.View();
  ASSERT_EQ(SpecialPacketManager::GetDirectSend(), 0);
  struct Case {
    bool entered, entering, download;
  };
  for (const Case& c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
    view->SetMapEntered(c.entered);
    view->SetEnteringMap(c.entering);
    view->SetDownloadPending(c.download);
    MapPaneDrawFill(view);
    view->Draw();
    EXPECT_EQ(MapPaneDrawPixel(*view, 200, 300), kMapPaneDrawBackground);
    EXPECT_EQ(SpecialPacketManager::GetDirectSend(), 0);
  }
  EXPECT_TRUE(f.Sent(0x05).empty());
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
  const Point pointer = view->GetGeometry().CellToPanePoint(Cell{10, 12});
  const Point drop = view->GetGeometry().CellToPanePoint(Cell{14, 12});
  view->SetPointerCell(Cell{10, 12});
  view->SetDropCell(Cell{14, 12});
  const uint16_t pointerColour = PaletteIndexToPixel(mapdraw::kPointerRingColour);
  const uint16_t dropColour = PaletteIndexToPixel(mapdraw::kDropRingColour);
  ASSERT_NE(pointerColour, dropColour);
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
    view->SetFrame(MapPane::kHomeFrame);
    view->SetClipRect(&MapPane::kMapClip);
    view->ScrollStepFrame(c.direction, c.ix, c.iy);
    const Point at = view->GetPositionInParent();
    EXPECT_EQ(at, (Point{MapPane::kHomeFrame.top + c.dv, MapPane::kHomeFrame.left + c.dh})) << int{c.direction};
    Region clip;
    view->GetClipRegion(&clip);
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
  SetEditionCode(0);
  MapPane::SetAccessLockQuery(nullptr);
}

}  // namespace
