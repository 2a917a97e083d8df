// The map view's answers to the player pane's walking: whether a cell lies
// on the map and whether a step may be asked for.
#include "world/HumanPane.h"
#include "world/MapGeometry.h"
#include "world/MapPane.h"
#include "world/MapTileFlags.h"
#include "world/MonsterPane2.h"
#include "world/ObjectList.h"
#include "world/StaticObjectPane.h"

bool MapPane::IsInsideMap(int32_t x, int32_t y) {
  SyncGeometry();
  return geometry_.IsInsideMap(Cell{x, y});
}

namespace {

// The wall tile of a cell's wall layer: the static object's picture when the
// cell has one (a door shows its open or closed picture), else the grid's
// tile, so that cells whose objects are not built (beyond the view) still
// keep their walls.
uint16_t CanStepWallTile(const ObjectList* objects, const MapGrid& grid, Cell cell, uint8_t slot) {
  if (objects) {
    if (auto* wall = dynamic_cast<StaticObjectPane*>(objects->FindStaticObject(cell.x, cell.y, slot)))
      return wall->GetImage();
  }
  return slot == 1 ? grid.GetWallTile1(cell.x, cell.y) : grid.GetWallTile2(cell.x, cell.y);
}

}  // namespace

bool MapPane::CanStep(int32_t x, int32_t y, int8_t direction) {
  Cell delta;
  if (direction < 0 || !DirectionDelta(delta, static_cast<uint8_t>(direction))) return false;
  const Cell from{x, y};
  const Cell to{x + delta.x, y + delta.y};
  if (!IsInsideMap(to.x, to.y)) return false;
  if (playerStatusKind_ == 1 || playerStatusKind_ == 2) return true;

  const auto* player = dynamic_cast<const HumanPane*>(GetPlayer());
  if (!player || player->GetAppearance().partB != 2) {
    int32_t node = 0;
    for (bool more = objects_ && objects_->GetFirstInCell(to.x, to.y, &node); more;
         more = objects_->GetNextInCell(&node)) {
      ObjectPane* object = objects_->GetLiveObject(node);
      if (!object || object == player) continue;
      if (object->GetObjectKind() == kObjectMonster) {
        const auto* monster = dynamic_cast<const MonsterPane2*>(object);
        return monster && monster->GetMonsterClass() == 3;
      }
      if (object->GetObjectKind() == kObjectHuman) {
        const auto* human = dynamic_cast<const HumanPane*>(object);
        if (!human || human->GetAppearance().partB != 2) return false;
      }
    }
  }

  // Without the side flag table no tile has flags: nothing is closed.
  const uint16_t fromTiles[2] = {CanStepWallTile(objects_.get(), grid_, from, 1),
                                 CanStepWallTile(objects_.get(), grid_, from, 2)};
  const uint16_t toTiles[2] = {CanStepWallTile(objects_.get(), grid_, to, 1),
                               CanStepWallTile(objects_.get(), grid_, to, 2)};
  // Tile numbers all beyond a loaded table are no walls the map knows.
  const int32_t count = MapTileFlags::StaticTileCount();
  if (count >= 0 && fromTiles[0] > count && fromTiles[1] > count && toTiles[0] > count && toTiles[1] > count)
    return false;
  const uint8_t closedFrom = OppositeSideBit(static_cast<uint8_t>(direction));
  const uint8_t closedTo = DirectionSideBit(static_cast<uint8_t>(direction));
  for (uint16_t tile : fromTiles)
    if (MapTileFlags::GetStaticTileSideFlags(tile) & closedFrom) return false;
  for (uint16_t tile : toTiles)
    if (MapTileFlags::GetStaticTileSideFlags(tile) & closedTo) return false;
  return true;
}
