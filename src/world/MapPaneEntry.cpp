// Entering a map and keeping the view of it: the map size packet that starts
// a map, the player's position that centres the view and ends the entry, the
// areas and rows that fill the grid, the static objects of the visible cells
// and the collection of the animated tiles.
#include "core/EventDispatcher.h"
#include "core/General2.h"
#include "display/PaletteMan.h"
#include "packet/Packet.h"
#include "packet/SMap.h"
#include "packet/SMapPart.h"
#include "packet/SMapSize.h"
#include "packet/SUserPosition.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "world/MapBackImagePane.h"
#include "world/MapPane.h"
#include "world/MapProgressDisplay.h"
#include "world/MapTileImageLib.h"
#include "world/MapViewPane.h"
#include "world/ObjectList.h"
#include "world/ObjectPane.h"
#include "world/StaticEffectMap.h"
#include "world/TileAnimationManager.h"
#include "world/TileArray.h"
#include "world/TileCellIndex.h"
#include "world/TileTables.h"
#include "world/WeatherPane.h"
#include "world/WindowOpener.h"

namespace {
constexpr int8_t kEntryWaitCursor = 2;
constexpr int8_t kEntryNormalCursor = 0;
// Bit 0 of a tile's flags marks an animated tile.
constexpr int32_t kEntryAnimatedTileFlag = 1;

void EntrySetCursor(int8_t shape) {
  if (ScreenPane* screen = ScreenPane::GetInstance()) screen->SetCursorShape(shape);
}

bool EntryIsAnimated(TileFlagTable* table, uint16_t tile) {
  return tile != 0 && table && (table->Get(tile) & kEntryAnimatedTileFlag) != 0;
}
}  // namespace

// Returns false only when the packet is not an SMapSize. The flags are stored before EnterMap
// because EnterMap reads mapFlags_ to choose the weather, and so also the balloon layer.
bool MapPane::OnMapSize(const server_pck& packet) {
  auto* size = dynamic_cast<const SMapSize*>(&packet);
  if (!size) return false;
  ground_.RequestRebuild();
  ground_.VetoShift();
  mapFlags_ = size->mapFlags;
  MapViewPane* overview = MapViewPane::Current();
  // With the no-overview flag set, an open overview pane is handed to the BlackHole when there is
  // one. Without one, it is destroyed at once.
  if ((mapFlags_ & SMapSize::kNoOverviewMap) && overview) {
    if (BlackHole* bin = BlackHole::GetInstance())
      bin->ThrowPane(overview);
    else
      BlackHole::DestroyPaneNow(overview);
  }
  // A fatal error inside EnterMap returns here, which leaves mapEntered_ and enteringMap_ as they
  // were, so the entry steps below never run.
  EnterMap(size->mapNumber, size->width, size->height, size->byte5, size->value6);
  if (GetFatalError()) return true;
  light_.GetLightMap().Unload();
  // Level 32 is the untinted view; level 0 would black it out.
  ClearViewTint();
  UpdateLight(0);
  if (MapBackImagePane* background = background_.Get()) {
    background->SetMapSize(size->width, size->height);
    backgroundShown_ = 1;
  } else {
    backgroundShown_ = 0;
  }
  CloseFieldMap();
  // enteringMap_ stays set until OnUserPosition. Until then, areas and rows do not build static
  // objects, and CollectVisibleAnimatedTiles returns at once.
  mapEntered_ = 1;
  enteringMap_ = 1;
  return true;
}

// Resets the per-map state of the view. The last parameter is ignored. Timers are killed for both
// this pane and the player, so none carries over into the new map.
void MapPane::EnterMap(uint16_t mapNumber, uint8_t width, uint8_t height, uint8_t mapByte, uint32_t) {
  highlight_ = GroupHighlight{};
  groupMarked_ = 0;
  selfLookPending_ = 0;
  ClearObjects();
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) {
    dispatcher->KillPaneTimers(this, kAllTimerGroups);
    if (ObjectPane* player = GetPlayer()) dispatcher->KillPaneTimers(player, kAllTimerGroups);
  }
  balloonLayer_ = 0;
  if (WeatherPane* weather = WeatherPane::GetInstance()) {
    weather->SetWeather(WeatherKindFromMapFlags(mapFlags_));
    // Balloons go above the night's overlay.
    balloonLayer_ = weather->GetWeather() == WeatherKind::Night ? 1 : 0;
  }
  Invalidate(nullptr);
  mapByte_ = mapByte;
  drawingEnabled_ = 1;
  // -1,-1 marks no cell; the pointer ring in OnMouseEvent tests x against -1.
  dropCell_ = Cell{-1, -1};
  pointerCell_ = Cell{-1, -1};
  // The archive, tile cache and bottom layer are reloaded only when the map number changes.
  // Re-entering the same map only resets state and replaces the object list.
  if (mapNumber != grid_.GetMapNumber()) {
    if (MapTileImageLib* lib = MapTileImageLib::GetInstance()) lib->ClearCache();
    bottom_.Clear();
    if (GetFatalError()) return;
    grid_.SetSize(width, height);
    LoadMapData(mapNumber);
    if (GetFatalError()) return;
    ground_.MarkDirty();
    // The grid must be loaded first: CollectAnimatedTiles scans it and skips a map number it has
    // already collected.
    CollectAnimatedTiles();
  }
  // The wait cursor is set only when the list was replaced without error. On failure the bottom
  // layer is cleared instead.
  ReplaceObjectList();
  if (GetFatalError())
    bottom_.Clear();
  else
    EntrySetCursor(kEntryWaitCursor);
}

// The grid loads first because the static effect map and the bottom layer take their size from it.
void MapPane::LoadMapData(uint16_t mapNumber) {
  grid_.LoadFromArchive(mapNumber);
  if (StaticEffectMap* statics = StaticEffectMap::GetInstance())
    statics->SetMap(mapNumber, grid_.GetWidth(), grid_.GetHeight());
  bottom_.Request(mapNumber);
  bottom_.SetMapSize(grid_.GetWidth(), grid_.GetHeight());
}

bool MapPane::OnUserPosition(const server_pck& packet) {
  auto* position = dynamic_cast<const SUserPosition*>(&packet);
  if (!position) return false;
  ground_.RequestRebuild();
  ground_.VetoShift();
  CenterOnCell(static_cast<int16_t>(position->x), static_cast<int16_t>(position->y));
  positionReceived_ = 1;
  if (ObjectPane* player = GetPlayer()) PlaceObject(player);
  if (enteringMap_) {
    // With a download still pending, the static objects are not built here. The area or row that
    // finishes the download builds them, because enteringMap_ is cleared by then.
    if (!downloadPending_) BuildStaticObjects();
    enteringMap_ = 0;
    CollectVisibleAnimatedTiles();
    MapViewPane::RedrawIfOpen();
  }
  // PutHuman clears this flag when the player's own record arrives. Until then, OnKeyEvent reports
  // keys as taken.
  waitingForOwnFigure_ = 1;
  WindowOpener::Current().CloseTransferProgress();
  return true;
}

bool MapPane::OnMapArea(const server_pck& packet) {
  auto* area = dynamic_cast<const SMap*>(&packet);
  if (!area) return false;
  grid_.ApplyArea(*area);
  // While a map is being entered, the position builds them (see below).
  if (!enteringMap_) BuildStaticObjects();
  if (GetFatalError()) return true;
  downloadPending_ = 0;
  // An area may bring new animated tiles to the map already collected.
  collectedMap_ = MapGrid::kNoMap;
  CollectAnimatedTiles();
  CollectVisibleAnimatedTiles();
  Invalidate(nullptr);
  MapViewPane::RedrawIfOpen();
  return true;
}

bool MapPane::OnMapRow(const server_pck& packet) {
  auto* row = dynamic_cast<const SMapPart*>(&packet);
  if (!row) return false;
  // Refused returns false. Any row but the last only draws progress and asks for a repaint when
  // Draw reports a change. The last row finishes the map like an area does.
  const MapRowResult result = grid_.ApplyRow(*row);
  if (result == MapRowResult::Refused) return false;
  if (result != MapRowResult::LastRow) {
    MapGrid::LoadProgressImages();
    if (MapGrid::ProgressImages().Draw(*this, row->row, grid_.GetHeight())) Invalidate(nullptr);
    return true;
  }
  // While a map is being entered the view has no origin for it yet: the
  // position that follows builds the static objects where they belong.
  if (!enteringMap_) BuildStaticObjects();
  downloadPending_ = 0;
  // Resetting collectedMap_ makes the next call rescan the whole grid, even though the map number
  // is unchanged.
  collectedMap_ = MapGrid::kNoMap;
  CollectAnimatedTiles();
  CollectVisibleAnimatedTiles();
  Invalidate(nullptr);
  return true;
}

// The product is taken in 64 bits, with two slots per cell: 200 by 150 cells gives 60000. The
// capacity only ever grows.
void MapPane::BuildStaticObjects() {
  const int64_t needed = int64_t{grid_.GetWidth()} * grid_.GetHeight() * 2;
  if (staticSlotCapacity_ < needed) staticSlotCapacity_ = static_cast<int32_t>(needed);
  if (objects_) {
    SyncGeometry();
    Rect cells;
    // The Rect is top, left, bottom, right, so rows run up to the height and columns up to the
    // width. Only cells that are both in view and inside the map are built.
    IntersectRect(geometry_.GetViewRect(), Rect{0, 0, grid_.GetHeight(), grid_.GetWidth()}, &cells);
    bool stopped = false;
    for (int32_t y = cells.top; y < cells.bottom && !stopped; ++y) {
      for (int32_t x = cells.left; x < cells.right && !stopped; ++x) {
        // Each cell adds wall tile 1 on layer 1, wall tile 2 on layer 0, then its static effect.
        // The || short-circuits, so the first failure skips the rest and ends both loops.
        stopped = !AddStaticObjectAt(x, y, 1, grid_.GetWallTile1(x, y)) ||
                  !AddStaticObjectAt(x, y, 0, grid_.GetWallTile2(x, y)) || !AddStaticEffectAt(x, y);
      }
    }
  }
  // The cursor returns to normal even when there is no object list.
  EntrySetCursor(kEntryNormalCursor);
}

// collectedMap_ is recorded before the checks, so a later call for the same map returns at once.
// tileAnimationOn_ turns on only if some tile's flag bit is set.
void MapPane::CollectAnimatedTiles() {
  if (grid_.GetMapNumber() == collectedMap_) return;
  collectedMap_ = grid_.GetMapNumber();
  tileAnimationOn_ = 0;
  TileAnimationManager* animations = TileAnimationManager::GetInstance();
  if (!PaletteMan::GetInstance() || !animations) return;
  // The empty rect ensures the next visible collection is not skipped as unchanged.
  lastCollectedCells_ = Rect{};
  animations->DeactivateAll();
  if (!tiles_) return;
  const int32_t width = grid_.GetWidth();
  const int32_t height = grid_.GetHeight();
  // tiles_ takes rows before columns, as do its setters below with (y, x). It gets one extra row
  // and column beyond the map.
  tiles_->Init(height + 1, width + 1);
  struct Layer {
    TileCellIndex* index;
    int32_t layer;
  };
  const Layer layers[3] = {{groundIndex_.get(), 0}, {wall1Index_.get(), 1}, {wall2Index_.get(), 2}};
  for (const Layer& l : layers) {
    if (!l.index) continue;
    // The ground layer tests the ground flag table, and both wall layers test the static one.
    TileFlagTable* flags = l.layer == 0 ? GroundTileFlags() : StaticTileFlags();
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const uint16_t tile = l.layer == 0   ? grid_.GetFloorTile(x, y)
                              : l.layer == 1 ? grid_.GetWallTile1(x, y)
                                             : grid_.GetWallTile2(x, y);
        if (!EntryIsAnimated(flags, tile)) continue;
        tileAnimationOn_ = 1;
        if (l.layer == 0) {
          tiles_->SetFloorTile(y, x, tile);
          animations->ActivateGroundTile(tile);
        } else {
          if (l.layer == 1)
            tiles_->SetWallTile1(y, x, tile);
          else
            tiles_->SetWallTile2(y, x, tile);
          animations->ActivateStaticTile(tile);
        }
      }
    }
    // The index is rebuilt for each layer after its scan. Its positions are cleared so that the
    // visible pass fills them again.
    tiles_->BuildIndex(l.index, l.layer);
    l.index->ResetPositions();
  }
}

// Refills each layer's index with the animated tiles of the visible cells. It does nothing when
// there is no animation, during a download or entry, when both rects are empty, or when the
// visible rect equals the last one collected.
void MapPane::CollectVisibleAnimatedTiles() {
  if (!tileAnimationOn_ || !tiles_) return;
  if (downloadPending_ || enteringMap_) return;
  SyncGeometry();
  const Rect visible = geometry_.GetVisibleCellRect();
  const bool visibleEmpty = visible.bottom <= visible.top || visible.right <= visible.left;
  const Rect& last = lastCollectedCells_;
  const bool lastEmpty = last.bottom <= last.top || last.right <= last.left;
  if ((visibleEmpty && lastEmpty) || (visible.top == last.top && visible.left == last.left &&
                                      visible.bottom == last.bottom && visible.right == last.right))
    return;
  lastCollectedCells_ = visible;
  TileCellIndex* indexes[3] = {groundIndex_.get(), wall1Index_.get(), wall2Index_.get()};
  for (int32_t layer = 0; layer < 3; ++layer) {
    TileCellIndex* index = indexes[layer];
    if (!index) continue;
    index->ResetPositions();
    for (int32_t row = visible.top; row < visible.bottom; ++row) {
      // Between BeginRow and EndRow, the Next call yields each animated tile of that row from the
      // left to the right column, with its row and column.
      tiles_->BeginRow(row, visible.left, visible.right);
      int32_t r = 0, c = 0;
      uint16_t tile = 0;
      while (layer == 0   ? tiles_->NextFloorTile(&r, &c, &tile)
             : layer == 1 ? tiles_->NextWallTile1(&r, &c, &tile)
                          : tiles_->NextWallTile2(&r, &c, &tile))
        index->AddPosition(r, c, tile);
      tiles_->EndRow();
    }
  }
}

void MapPane::CloseFieldMap() {
  WindowOpener::Current().CloseFieldMap();
}

void MapPane::SetViewTint(uint8_t red, uint8_t green, uint8_t blue, uint8_t level) {
  // The level is brought into 0..32, so 40 becomes 7.
  SetTint(red, green, blue, static_cast<uint8_t>(level % 33));
  InvalidateOnScreen(WholePane());
}
