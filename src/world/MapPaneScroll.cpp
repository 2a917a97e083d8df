// The map view's share of the player's step: the picture scrolls by moving
// the pane, the leading edge gains its static objects in the middle of the
// step, and at its end everything goes back by one cell for the re-centred
// view.
#include "core/General2.h"
#include "core/LObject.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "world/LivingObjectPane.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/ObjectPane.h"
#include "world/StaticObjectPane.h"
#include "world/WeatherPane.h"

void MapPane::ScrollStepFrame(int8_t direction) {
  int32_t ix = 0, iy = 0;
  // Nothing scrolls when there is no increment source or when it returns false.
  if (stepIncrements_ && stepIncrements_(&ix, &iy)) ScrollStepFrame(direction, ix, iy);
}

void MapPane::ScrollStepFrame(int8_t direction, int32_t ix, int32_t iy) {
  Cell delta;
  if (!DirectionDelta(delta, static_cast<uint8_t>(direction))) return;
  const Point pixels = CellDeltaToPixels(delta);
  // Each increment moves 1/28 of a cell's horizontal pixels and 1/14 of its vertical ones. For
  // example, a cell delta of 56 pixels across with ix 3 gives dh = 3 × 2 = 6.
  const int32_t dh = ix * (pixels.h / 28);
  const int32_t dv = iy * (pixels.v / 14);
  const Point at = GetPositionInParent();
  MoveTo(at.v + dv, at.h + dh);
  Region clip;
  GetClipRegion(&clip);
  // The clip is moved by the opposite of the pane's move.
  clip.Offset(-dh, -dv);
  SetClipRegion(&clip);
  if (WeatherPane* weather = WeatherPane::GetInstance()) {
    const Point moved = GetPositionInParent();
    // The weather and its lights follow the view's offset from the home frame's top-left corner.
    weather->FollowView(moved.h - kHomeFrame.left, moved.v - kHomeFrame.top);
    weather->ScrollLights(moved.h - kHomeFrame.left, moved.v - kHomeFrame.top);
  }
  MoveBackgroundWithStep(Point{at.v + dv, at.h + dh});
  if (ScreenPane* screen = ScreenPane::GetInstance()) screen->Refresh();
}

void MapPane::ShiftViewOneCell(int8_t direction) {
  if (!objects_) return;
  SyncGeometry();
  // The strip becomes the one-cell edge in the direction of the step: the top row for 0, the right
  // column for 1, the bottom row for 2 and the left column for 3.
  Rect strip = geometry_.GetViewRect();
  switch (direction) {
    case 0:
      strip.bottom = strip.top + 1;
      break;
    case 1:
      strip.left = strip.right - 1;
      break;
    case 2:
      strip.top = strip.bottom - 1;
      break;
    case 3:
      strip.right = strip.left + 1;
      break;
    default:
      return;
  }
  Rect cells;
  // The strip is clipped to the grid, so an edge that lies off the map adds nothing.
  IntersectRect(strip, Rect{0, 0, grid_.GetHeight(), grid_.GetWidth()}, &cells);
  for (int32_t y = cells.top; y < cells.bottom; ++y) {
    for (int32_t x = cells.left; x < cells.right; ++x) {
      // The first failure stops the whole strip. Wall tile 1 goes to slot 1 and wall tile 2 to
      // slot 0.
      if (!AddStaticEffectAt(x, y)) return;
      if (!AddStaticObjectAt(x, y, 1, grid_.GetWallTile1(x, y))) return;
      if (!AddStaticObjectAt(x, y, 0, grid_.GetWallTile2(x, y))) return;
    }
  }
}

bool MapPane::AddStaticObjectAt(int32_t x, int32_t y, uint8_t slot, uint16_t tile) {
  // Tile 0, or a slot already filled, is left as it is and counts as success.
  if (tile == 0 || objects_->FindStaticObject(x, y, slot)) return true;
  auto* pane = new StaticObjectPane(static_cast<uint32_t>(x), static_cast<uint32_t>(y), slot, tile);
  if (GetFatalError()) {
    DisposeObject(pane);
    return false;
  }
  PlaceObject(pane);
  Rect bounds;
  pane->GetBounds(&bounds);
  pane->InvalidateOnMap(&bounds);
  // A pane that the list refuses is disposed of, yet the call still reports success.
  if (!objects_->Add(pane)) DisposeObject(pane);
  return true;
}

void MapPane::EndStepScroll(int8_t direction) {
  if (!GetPlayer()) return;
  Cell back;
  // The cell delta of the opposite direction undoes the one-cell scroll.
  if (!DirectionDelta(back, OppositeDirection(static_cast<uint8_t>(direction)))) return;
  // An unset pointer cell stays unset instead of drifting onto the map.
  if (pointerCell_.x != -1) pointerCell_ = Cell{pointerCell_.x + back.x, pointerCell_.y + back.y};
  if (!objects_) return;
  const Point pixels = CellDeltaToPixels(back);
  const auto moveBack = [&pixels](Pane* pane) {
    if (!pane) return;
    Rect frame;
    pane->GetFrame(&frame);
    pane->SetFrame(Rect{frame.top + pixels.v, frame.left + pixels.h, frame.bottom + pixels.v, frame.right + pixels.h});
  };
  // Every live object in the view is moved back. Humans and monsters also move their balloon, name
  // label and effect children.
  int32_t node = ObjectList::kNoNode;
  for (bool more = objects_->GetFirstInView(&node); more; more = objects_->GetNextInView(&node)) {
    ObjectPane* pane = objects_->GetLiveObject(node);
    if (!pane) continue;
    moveBack(pane);
    const uint8_t kind = pane->GetObjectKind();
    if (kind != kObjectHuman && kind != kObjectMonster) continue;
    // The player's balloon above the night overlay lies on the back pane,
    // which does not scroll.
    if (!(balloonLayer_ && pane == GetPlayer())) {
      if (auto* figure = dynamic_cast<LivingObjectPane*>(pane)) moveBack(figure->GetBalloon());
    }
    moveBack(pane->GetChild(ObjectPane::kNameLabelSlot));
    moveBack(pane->GetChild(ObjectPane::kEffectSlot));
  }
}
