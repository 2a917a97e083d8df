// Loading and freeing the map view's shared tables together.
#include "world/MapViewTables.h"

#include "world/MapTileFlags.h"
#include "world/TileAttrTable.h"

void LoadMapViewTables() {
  MapTileFlags::LoadAbsent();
  TileAttrTable::LoadCurrent();
}

void FreeMapViewTables() {
  MapTileFlags::FreeAll();
  TileAttrTable::DeleteCurrent();
}
