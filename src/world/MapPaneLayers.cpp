// The map view's layers beside the ground: the bottom layer's share of the
// paint, the background picture pane it keeps informed, the cell classes it
// gives the overview map, and the overview's repaints.
#include "world/HumanPane.h"
#include "world/LivingObjectPane.h"
#include "world/MapBackImageOutPane.h"
#include "world/MapBackImagePane.h"
#include "world/MapPane.h"
#include "world/MapTileFlags.h"
#include "world/MapViewPane.h"
#include "world/MonsterPane2.h"
#include "world/ObjectList.h"
#include "world/ObjectPane.h"

namespace {
// In the wall layers this tile number stands for no tile.
constexpr uint16_t kLayersNoWallTile = 10000;
// All four side bits; a cell is walled only when its two wall tiles together set every one.
constexpr uint8_t kLayersAllSides = 0x0F;
}  // namespace

void MapPane::SetBackgroundPane(MapBackImagePane* pane) { background_ = LiveRef<MapBackImagePane>(pane); }

MapBackImagePane* MapPane::GetBackgroundPane() const { return background_.Get(); }

// The background takes the row before the column.
void MapPane::SetBackgroundCell(int32_t x, int32_t y) {
  if (MapBackImagePane* background = background_.Get()) background->SetView(y, x, 0, 0);
}

void MapPane::MoveBackgroundWithStep(Point panePosition) {
  // The offsets are the home frame's corner minus the pane position: with a home top of 10 and a
  // pane at v 4, offsetY is 6.
  const int32_t offsetY = kHomeFrame.top - panePosition.v;
  const int32_t offsetX = kHomeFrame.left - panePosition.h;
  if (MapBackImagePane* background = background_.Get()) {
    if (const ObjectPane* player = GetPlayer())
      background->SetView(static_cast<int32_t>(player->GetCellY()), static_cast<int32_t>(player->GetCellX()), offsetY,
                          offsetX);
  }
  // The instance is cleared by its destructor, so it is never stale.
  MapBackImageOutPane* indicator = MapBackImageOutPane::GetInstance();
  if (indicator && LObject::IsAlive(static_cast<InputHandler*>(indicator))) indicator->Update(offsetY, offsetX);
}

void MapPane::NoteObjectMoved(ObjectPane*) { MapViewPane::RedrawIfOpen(); }

int32_t MapPane::ClassifyCell(int16_t x, int16_t y) {
  // While entering or downloading, every cell reads as free.
  if (enteringMap_ || downloadPending_) return MapViewPane::kFree;
  if (!IsInsideMap(x, y)) return MapViewPane::kOutside;
  int32_t node = 0;
  // The first live object in the cell that qualifies decides the class; dying figures are passed
  // over.
  for (bool more = objects_ && objects_->GetFirstInCell(x, y, &node); more; more = objects_->GetNextInCell(&node)) {
    ObjectPane* object = objects_->GetLiveObject(node);
    if (!object) continue;
    if (object->GetObjectKind() == kObjectMonster) {
      const auto* monster = dynamic_cast<const MonsterPane2*>(object);
      if (!monster || monster->GetActivity() == LivingObjectPane::kDying) continue;
      switch (monster->GetMonsterClass()) {
        case 1:
          return MapViewPane::kMonsterClass1;
        case 2:
          return MapViewPane::kMonsterClass2;
        case 3:
          return MapViewPane::kMonsterClass3;
        default:
          return MapViewPane::kMonster;
      }
    }
    if (object->GetObjectKind() == kObjectHuman) {
      const auto* human = dynamic_cast<const HumanPane*>(object);
      if (!human || human->GetActivity() == LivingObjectPane::kDying) continue;
      // A human counts when partB is non-zero or the figure is not composite. Otherwise the scan
      // goes on to the next object and then the walls.
      if (human->GetAppearance().partB != 0 || !human->IsComposite()) return MapViewPane::kHuman;
    }
  }
  uint16_t wall1 = grid_.GetWallTile1(x, y);
  uint16_t wall2 = grid_.GetWallTile2(x, y);
  // 10000 means no tile and is read as tile 0.
  if (wall1 == kLayersNoWallTile) wall1 = 0;
  if (wall2 == kLayersNoWallTile) wall2 = 0;
  const uint8_t sides = MapTileFlags::GetStaticTileSideFlags(wall1) | MapTileFlags::GetStaticTileSideFlags(wall2);
  // Side flags 0x3 on wall 1 and 0xC on wall 2 make 0xF, so the cell is walled.
  return (sides & kLayersAllSides) == kLayersAllSides ? MapViewPane::kWalled : MapViewPane::kFree;
}
