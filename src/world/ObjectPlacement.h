#pragma once
// Where an object pane stands on the map view's canvas: its frame from its
// cell, its kind and its figure's size, and the shade of the ground tile
// under it. The map view places every object through these.
class MapGeometry;
class MapGrid;
class MapViewInterface;
class ObjectPane;
class TileAttrTable;

// Gives the pane its frame at its cell (marking the old and new frames on
// the view when it moves), then its tile shade.
void PlaceObjectOnMap(ObjectPane* pane, const MapGeometry& geometry, const MapGrid& grid, MapViewInterface* view);
// The shade of the first shade record of the cell's floor tile that has a
// depth; no shade without one or without a table. A cell outside the grid
// keeps the shade it has.
void ApplyTileShade(ObjectPane* pane, const MapGrid& grid, TileAttrTable* table);
