// Placing object panes at their cells.
#include "world/ObjectPlacement.h"

#include <algorithm>
#include <cstdint>

#include "world/MapGeometry.h"
#include "world/MapGrid.h"
#include "world/MapViewInterface.h"
#include "world/ObjectPane.h"
#include "world/StaticObjectPane.h"
#include "world/TileAttrTable.h"

void PlaceObjectOnMap(ObjectPane* pane, const MapGeometry& geometry, const MapGrid& grid, MapViewInterface* view) {
  if (!pane) return;
  int32_t w = 0, h = 0;
  // The offset is the figure's width and height: w spans the frame horizontally and h vertically.
  pane->GetDrawOffset(&w, &h);
  const Point p =
      geometry.CellToPanePoint(Cell{static_cast<int32_t>(pane->GetCellX()), static_cast<int32_t>(pane->GetCellY())});
  Rect old;
  pane->GetFrame(&old);
  Rect frame;
  const uint8_t kind = pane->GetObjectKind();
  // Monsters, and humans drawn as creature sprites, keep their current frame, so for them only the
  // shade below is refreshed.
  if (kind == kObjectMonster || (kind == kObjectHuman && pane->HasCreatureShape())) {
    // Sprites lay themselves out.
    frame = old;
  } else if (kind == kObjectStatic) {
    // The foot sits kObjectHeight below the cell point; p.v 60 and h 50 give bottom 88 and top 38.
    frame.bottom = p.v + ObjectPane::kObjectHeight;
    frame.top = frame.bottom - h;
    const auto* fixture = dynamic_cast<const StaticObjectPane*>(pane);
    // A fixture in tile slot 1 extends leftwards and ends at the point; every other static extends
    // rightwards from it.
    if (fixture && fixture->GetTileSlot() == 1) {
      frame.left = p.h - w;
      frame.right = p.h;
    } else {
      frame.left = p.h;
      frame.right = p.h + w;
    }
  } else {
    // Other kinds are centred on the point: p.h 100 and w 40 give left 80 and right 120.
    frame.left = p.h - w / 2;
    frame.right = frame.left + w;
    frame.bottom = p.v + ObjectPane::kObjectHeight;
    frame.top = frame.bottom - h;
  }
  // Nothing is marked or set when the frame is unchanged or both frames are empty; otherwise old
  // and new areas are both marked so the vacated area is repainted too.
  if (!(old.IsEmpty() && frame.IsEmpty()) && !(old == frame)) {
    if (view) {
      view->InvalidateMapRect(old);
      view->InvalidateMapRect(frame);
    }
    pane->SetFrame(frame);
  }
  ApplyTileShade(pane, grid, TileAttrTable::Current());
}

void ApplyTileShade(ObjectPane* pane, const MapGrid& grid, TileAttrTable* table) {
  if (!pane || pane->GetCellX() >= grid.GetWidth() || pane->GetCellY() >= grid.GetHeight()) return;
  const uint16_t floor =
      grid.GetFloorTile(static_cast<int32_t>(pane->GetCellX()), static_cast<int32_t>(pane->GetCellY()));
  TileAttrRecord record;
  if (table && table->GetTileAttr(floor, record)) {
    pane->SetShade(record.b[0], record.b[1], record.b[2], record.b[3],
                   static_cast<int32_t>(std::min<uint32_t>(record.value, INT32_MAX)));
  } else {
    pane->SetShade(0, 0, 0, 0, 0);
  }
}
