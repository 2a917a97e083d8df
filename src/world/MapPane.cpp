// The map view pane: construction and destruction, the timers, the light,
// the removal of panes and the operations other parts of the world view
// call.
#include "world/MapPane.h"

#include <algorithm>
#include <utility>

#include "core/Edition.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "core/General2.h"
#include "core/Seams.h"
#include "display/GrafPort.h"
#include "display/ImageLib.h"
#include "display/PaletteMan.h"
#include "display/VideoSystem.h"
#include "display/sound.h"
#include "link/Socket.h"
#include "link/SpecialPacketManager.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "world/EffectObjectPane.h"
#include "world/GroupAskList.h"
#include "world/LightList.h"
#include "world/LivingObjectPane.h"
#include "world/MapBackImagePane.h"
#include "world/MapMaskPane.h"
#include "world/MapObjectPainter.h"
#include "world/MapTileFlags.h"
#include "world/MapTileImageLib.h"
#include "world/MapViewTables.h"
#include "world/ObjectList.h"
#include "world/ObjectPane.h"
#include "world/ObjectPanePools.h"
#include "world/ObjectPlacement.h"
#include "world/PlayerPanels.h"
#include "world/TileAnimationManager.h"
#include "world/TileArray.h"
#include "world/TileCellIndex.h"
#include "world/WeatherPane.h"
#include "world/WindowOpener.h"
#include "world/WorldLog.h"

const ClassInfo MapPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// Holds the one map view. The constructor sets it, and the destructor clears it only while it
// still points at that view, so destroying an older view never wipes a newer one's pointer.
MapPane*& MapPaneInstance() {
  static MapPane* instance = nullptr;
  return instance;
}

// Empty until SetAccessLockQuery is called. Paint treats an empty query as "lock not disabled", so
// a guarded user is then asked for the access code.
std::function<bool()>& MapPaneAccessLockQuery() {
  static std::function<bool()> query;
  return query;
}

// Empty until set. SetHighlightInView and MarkGroupMembers test it before calling, so with no test
// no human counts as a group member.
MapPane::GroupMemberTest& MapPaneGroupMemberTest() {
  static MapPane::GroupMemberTest test;
  return test;
}

// Either function may be empty; the constructor and destructor check each one before calling it.
MapPane::DeniedListKeeper& MapPaneDeniedListKeeper() {
  static MapPane::DeniedListKeeper keeper;
  return keeper;
}

// Reads the palette's world hooks, changes only the two animation posts and writes the whole set
// back, so other hook fields keep their values. A view routes ground and static animation records
// to its own timers with interval 0, and the tile animation manager's posts to any timer id. Null
// unbinds all three.
void MapPaneSetAnimationPosts(MapPane* view) {
  PaletteWorldHooks hooks = PaletteMan::GetWorldHooks();
  if (view) {
    // The record passes through uint32_t, so a negative record is zero-extended: -1 arrives as
    // 0xFFFFFFFF in value A. It is not sign-extended, which matches OnTimer narrowing A back to
    // uint32_t.
    hooks.postGroundAnimation = [view](int32_t record) {
      view->SetMapTimer(MapPane::kGroundAnimTimer, 0, static_cast<uintptr_t>(static_cast<uint32_t>(record)), 0);
    };
    hooks.postStaticAnimation = [view](int32_t record) {
      view->SetMapTimer(MapPane::kStaticAnimTimer, 0, static_cast<uintptr_t>(static_cast<uint32_t>(record)), 0);
    };
    TileAnimationManager::SetMapViewPost(
        [view](int32_t timer, uint32_t value) { view->SetMapTimer(static_cast<uint32_t>(timer), 0, value, 0); });
  } else {
    hooks.postGroundAnimation = nullptr;
    hooks.postStaticAnimation = nullptr;
    TileAnimationManager::SetMapViewPost(nullptr);
  }
  PaletteMan::SetWorldHooks(std::move(hooks));
}
}  // namespace

MapPane* MapPane::GetInstance() { return MapPaneInstance(); }

void MapPane::SetAccessLockQuery(std::function<bool()> query) { MapPaneAccessLockQuery() = std::move(query); }

void MapPane::SetGroupMemberTest(GroupMemberTest test) { MapPaneGroupMemberTest() = std::move(test); }

void MapPane::SetDeniedListKeeper(DeniedListKeeper keeper) { MapPaneDeniedListKeeper() = std::move(keeper); }

// The first two arguments are ignored. geometry_ and grid_ are declared before ground_, so both
// exist when ground_ takes them. The three lambdas give the floor tile of a cell, copy a tile's
// pixels, and give a pointer to a tile's pixels.
MapPane::MapPane(int32_t, int32_t, int32_t viewWidth, int32_t viewHeight)
    : Pane(0, 1),
      tiles_(std::make_unique<TileArray>()),
      groundIndex_(std::make_unique<TileCellIndex>()),
      wall1Index_(std::make_unique<TileCellIndex>()),
      wall2Index_(std::make_unique<TileCellIndex>()),
      ground_(
          geometry_, [this](int32_t x, int32_t y) { return grid_.GetFloorTile(x, y); },
          [](uint16_t index, uint16_t* dest) {
            // Without an image library the tile is filled with kTilePixels zero pixels, so the
            // caller's buffer is always written.
            if (MapTileImageLib* lib = MapTileImageLib::GetInstance())
              lib->GetTile(index, dest);
            else
              std::fill_n(dest, MapTileImageLib::kTilePixels, uint16_t{0});
          },
          [](uint16_t index) -> const uint16_t* {
            MapTileImageLib* lib = MapTileImageLib::GetInstance();
            return lib ? lib->TilePixels(index) : nullptr;
          }) {
  SetCreationMode(kCreateMemory);
  // Idle panes of a previous map view leave through the bin.
  PrepareObjectPanePools();
  // Width and height are in cells; CenterOnCell halves them to find the origin.
  geometry_.viewWidth = viewWidth;
  geometry_.viewHeight = viewHeight;
  LoadMapViewTables();
  // Rect fields run top, left, bottom, right, so the grid's height is the bottom and its width the
  // right. The request covers the whole grid as it stands now.
  SendViewRequest(Rect{0, 0, grid_.GetHeight(), grid_.GetWidth()}, grid_.GetChecksum());
  // Made only when absent. The destructor deletes whatever instance exists at that time.
  if (!GroupAskList::GetInstance()) new GroupAskList();
  if (MapPaneDeniedListKeeper().createIfAbsent) MapPaneDeniedListKeeper().createIfAbsent();
  // The fade starts at its full level; the fade timers step it from there.
  fade_.SetLevel(MapFade::kFullLevel);
  // The "Light" table's list, unless another source of the table is in
  // place already.
  if (!LightList::GetInstance() && !MapLightTables::Current()) ownLightList_ = std::make_unique<LightList>();

  // The instance, publication and animation posts are set only after every member is built, so a
  // post that arrives finds a complete view.
  MapPaneInstance() = this;
  Publish(this);
  MapPaneSetAnimationPosts(this);
  // Bit 0x80 of mapFlags_ is read on every query, so a later SetMapFlags takes effect without
  // registering again.
  SetSecondTileSetQuery([this] { return (mapFlags_ & 0x80) != 0; });
}

MapPane::~MapPane() {
  WorldLog(WorldLogLevel::Trace, "map view: closing the map");
  grid_.FreeCells();
  bottom_.Clear();
  // The hooks that call back into this view are removed before the structures they reach are
  // freed.
  SetSecondTileSetQuery(nullptr);
  MapPaneSetAnimationPosts(nullptr);

  WorldLog(WorldLogLevel::Trace, "map view: light map");
  if (MapPaneDeniedListKeeper().deleteIfPresent) MapPaneDeniedListKeeper().deleteIfPresent();
  // Only a list this view made is freed; a list from another source stays.
  ownLightList_.reset();
  light_.GetLightMap().Unload();
  ClearLightMap();
  if (TileAnimationManager* animations = TileAnimationManager::GetInstance()) animations->DeactivateAll();

  WorldLog(WorldLogLevel::Trace, "map view: ground surface");
  // The ground layer drops its surface before the canvas is destroyed, so it never holds a
  // destroyed canvas.
  ground_.SetSurface(nullptr);
  if (groundSurface_) VideoSystem::DestroyCanvas(groundSurface_);
  groundSurface_ = nullptr;

  WorldLog(WorldLogLevel::Trace, "map view: tile indexes");
  tiles_.reset();
  groundIndex_.reset();
  wall1Index_.reset();
  wall2Index_.reset();
  // With a capacity of zero, RedrawStaticObjectAt refuses every request.
  staticSlotCapacity_ = 0;

  WorldLog(WorldLogLevel::Trace, "map view: objects");
  // ClearObjects leaves the player's pane alone; that pane is handled below.
  ClearObjects();

  WorldLog(WorldLogLevel::Trace, "map view: pools");
  if (EffectObjectPool* effects = EffectObjectPool::GetInstance()) effects->Empty();
  if (DamageEffectObjectPool* gauges = DamageEffectObjectPool::GetInstance()) gauges->Empty();
  if (NameObjectPool* labels = NameObjectPool::GetInstance()) labels->Empty();

  WorldLog(WorldLogLevel::Trace, "map view: tables");
  FreeMapViewTables();

  WorldLog(WorldLogLevel::Trace, "map view: player");
  // GetPlayer checks the serial, so a player pane that is already gone is not thrown a second
  // time.
  if (ObjectPane* player = GetPlayer()) {
    // The player's pane leaves through the bin like every pane.
    player->DetachFromOwner();
    // Every pane leaves through the bin when there is one, and is destroyed at once otherwise.
    if (BlackHole* bin = BlackHole::GetInstance())
      bin->ThrowPane(player);
    else
      BlackHole::DestroyPaneNow(player);
  }
  player_ = nullptr;
  playerSelf_ = nullptr;

  WorldLog(WorldLogLevel::Trace, "map view: leaving the screen");
  WindowOpener::Current().CloseOtherLook();
  Detach();
  UnregisterInput();
  if (MapPaneInstance() == this) MapPaneInstance() = nullptr;
  Withdraw(this);

  WorldLog(WorldLogLevel::Trace, "map view: object list");
  objects_.reset();
  // The mask over the map goes with the map view.
  if (MapMaskPane* mask = MapMaskPane::GetInstance()) {
    if (BlackHole* bin = BlackHole::GetInstance())
      bin->ThrowPane(mask);
    else
      BlackHole::DestroyPaneNow(mask);
  }
  delete GroupAskList::GetInstance();
  // background_ is a LiveRef, so Get gives null once the picture pane is gone, and only a live one
  // is thrown.
  if (MapBackImagePane* background = background_.Get()) {
    if (BlackHole* bin = BlackHole::GetInstance())
      bin->ThrowPane(background);
    else
      BlackHole::DestroyPaneNow(background);
  }
  WorldLog(WorldLogLevel::Trace, "map view: gone");
}

// The ground canvas is made at the first attach, at the pane's size then. Later attaches reuse it
// but hand it to the ground layer again.
void MapPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  Pane::Attach(frame, sibling, parent);
  SetClipRect(&kMapClip);
  if (!groundSurface_) groundSurface_ = VideoSystem::CreateCanvas(Width(), Height());
  ground_.SetSurface(groundSurface_);
}

// Only the map area reaches the screen: the canvas's border beyond it, one
// tile wide, lies over the bar's frame around the map, which stays in sight.
int32_t MapPane::GetDrawRects(Rect* out) {
  // Reports one rectangle, the bounding box of the clip region. With out null it only gives the
  // count.
  Region clip;
  GetClipRegion(&clip);
  if (out) out[0] = clip.GetRect();
  return 1;
}

// The clip is widened to kStepPaintArea for the paint and then restored to the saved region. The
// border that a step scroll slides into view is therefore drawn, while GetDrawRects sends only the
// map area to the screen.
void MapPane::Draw() {
  Region shown;
  GetClipRegion(&shown);
  SetClipRect(&kStepPaintArea);
  Paint();
  SetClipRegion(&shown);
}

void MapPane::Paint() {
  const Rect clip = GetClipRect();
  // The map is not drawn before it is entered, while it is being entered, or while a download is
  // pending.
  const bool busy = !mapEntered_ || enteringMap_ || downloadPending_;
  // A non-zero status byte replaces the whole map with the player-only picture. While busy, even
  // that is skipped.
  if (statusByte_) {
    if (!busy) mapdraw::DrawPlayerOnly(*this, clip, GetPlayer());
    return;
  }
  if (busy) return;
  // The first real paint releases the client packets held since login.
  SpecialPacketManager::SetDirectSend(1);
  // False when no query is set.
  const bool lockDisabled = MapPaneAccessLockQuery() && MapPaneAccessLockQuery()();
  // Checked on every paint that gets this far, not once.
  if (playerStatusKind_ == 1 && IsKoreanEdition() && !lockDisabled)
    if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) dispatcher->StartAccessCodeWindow();
  SyncGeometry();

  const Rect visible = geometry_.GetVisibleCellRect();
  // Adds one cell of margin on each side, clamped to the map. Visible {5,10,20,30} on a 100×100
  // map gives {4,9,21,31}; a visible top of 0 stays 0.
  Rect cells{std::max(0, visible.top - 1), std::max(0, visible.left - 1), std::min(geometry_.mapHeight, visible.bottom + 1),
             std::min(geometry_.mapWidth, visible.right + 1)};
  // A refresh rectangle from RefreshRect narrows the cells to the overlap. It is cleared at the
  // end of this paint.
  const bool partial = !refreshRect_.IsEmpty();
  if (partial) {
    Rect both;
    IntersectRect(cells, refreshRect_, &both);
    cells = both;
  }
  ObjectPane* player = GetPlayer();
  // Without a player, Cell{} is built but the ground gets a null pointer instead.
  const Cell playerCell = player ? Cell{static_cast<int32_t>(player->GetCellX()), static_cast<int32_t>(player->GetCellY())}
                                 : Cell{};
  // Mid-step comes from the player pane's step frame once it exists.
  const bool groundChanged = ground_.Refresh(cells, false, player ? &playerCell : nullptr);
  // The bottom layer goes onto the ground surface only when the ground changed and the layer,
  // surface and player all exist. Each piece's offset is its view position minus its surface
  // position: view top 30, left 40 with surface top 10, left 0 gives Point{20, 40}.
  if (groundChanged && bottom_.IsLoaded() && groundSurface_ && player) {
    // The ground surface holds the view turned: the layer paints each piece.
    GroundLayer::Piece pieces[GroundLayer::kMaxPieces];
    const int32_t count = ground_.Pieces(*groundSurface_->BoundsRect(), pieces);
    for (int32_t i = 0; i < count; ++i) {
      const GroundLayer::Piece& p = pieces[i];
      bottom_.Draw(groundSurface_, p.surface, playerCell,
                   Point{p.view.top - p.surface.top, p.view.left - p.surface.left});
    }
  }
  // The dirty cells are redrawn on the ground surface, and the list is emptied for the next paint.
  for (int32_t i = 0; i < dirtyCells_.Count(); ++i) ground_.DrawCell(dirtyCells_.At(i).h, dirtyCells_.At(i).v);
  dirtyCells_.Clear();

  // The ground is copied first, the rings over it, then the objects, so figures cover the rings.
  if (groundSurface_) {
    Rect onSurface;
    GetClipRectOnSurface(&onSurface);
    ground_.CopyTo(*this, onSurface);
  }
  // The pointer ring depends on drawing being enabled; the drop ring does not. A cell of {-1, -1}
  // fails IsInsideMap, so "none" draws nothing.
  if (drawingEnabled_ && geometry_.IsInsideMap(pointerCell_))
    mapdraw::DrawRing(*this, geometry_, pointerCell_.x, pointerCell_.y, mapdraw::kPointerRingColour);
  if (geometry_.IsInsideMap(dropCell_))
    mapdraw::DrawRing(*this, geometry_, dropCell_.x, dropCell_.y, mapdraw::kDropRingColour);

  if (objects_) {
    // Every object pane is copied clipped to the paint's clip.
    const auto copy = [this, &clip](ObjectPane& pane, int32_t mode) { mapdraw::CopyObjectParts(*this, clip, pane, mode); };
    const Rect objectCells = mapdraw::ObjectRect(cells, partial, geometry_.mapWidth, geometry_.mapHeight);
    const bool met = mapdraw::WalkObjects(*objects_, objectCells, player,
                                          [&copy](ObjectPane& pane) { mapdraw::DrawObject(pane, copy); });
    // The translucent player pass runs only if the walk met the player and the player is still
    // alive. It goes over everything drawn before it.
    if (met && GetPlayer()) mapdraw::CopyObjectParts(*this, clip, *player, mapdraw::kPlayerPassMode);
  }
  // A full paint leaves refreshRect_ as it is, since it was empty already.
  if (partial) refreshRect_ = Rect{};
}

// The grid's size changes with each map, so callers sync before using the map size in the
// geometry.
void MapPane::SyncGeometry() {
  geometry_.mapWidth = grid_.GetWidth();
  geometry_.mapHeight = grid_.GetHeight();
}

// ---- Objects ----

ObjectPane* MapPane::FindObject(uint32_t id) { return objects_ ? objects_->FindById(id) : nullptr; }

// Without a dispatcher the timer is dropped silently.
void MapPane::SetMapTimer(uint32_t id, uint32_t interval, uintptr_t a, uintptr_t b) {
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) dispatcher->SetPaneTimer(this, id, interval, a, b);
}

void MapPane::PlaceObject(ObjectPane* pane) {
  // Syncs first so placement uses the current map size.
  SyncGeometry();
  PlaceObjectOnMap(pane, geometry_, grid_, this);
}

uint8_t MapPane::GetStaticTileDrawFlags(uint16_t tile) { return MapTileFlags::GetStaticTileDrawFlags(tile); }

// Children are disposed first, each slot recursively under the same rules. A human's overlay value
// is zeroed before the pane is detached, released and thrown.
void MapPane::DisposeObject(ObjectPane* pane) {
  // The player's own pane stays whatever a packet says; the map view's
  // destructor is the one to throw it away.
  if (!pane || IsPlayer(pane)) return;
  for (int32_t slot = 0; slot < ObjectPane::kSlotCount; ++slot)
    if (ObjectPane* child = pane->GetChild(slot)) DisposeObject(child);
  if (pane->GetObjectKind() == kObjectHuman) pane->SetOverlayValue(0);
  pane->DetachFromOwner();
  pane->Release();
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(pane);
  else
    BlackHole::DestroyPaneNow(pane);
}

// Unlike RemoveObjectPane, this makes no liveness check and always takes the pane out of the list.
void MapPane::RemoveObject(ObjectPane* pane) {
  if (!pane) return;
  if (objects_) objects_->Remove(pane);
  DisposeObject(pane);
}

// The removers take a pane found through its serial (the map timers) or the
// object list, never a kept pointer; the check refuses one thrown away.
void MapPane::RemoveObjectPane(ObjectPane* pane) {
  if (!pane || !LObject::IsAlive(pane->AsObject())) return;
  InvalidateObject(pane);
  // Killing every timer group of the pane keeps a pending timer from firing on a pane that has
  // been thrown away.
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) dispatcher->KillPaneTimers(pane, kAllTimerGroups);
  // An effect riding on a living object is not in the list.
  const auto* effect = dynamic_cast<const EffectObjectPane*>(pane);
  // An effect with a target id of 0 is in the list and leaves it; one with a target is only
  // disposed.
  if (!(effect && effect->GetTargetId() != 0) && objects_) objects_->Remove(pane);
  DisposeObject(pane);
}

// Like RemoveObjectPane, but the pane always leaves the list.
void MapPane::RemoveListedObjectPane(ObjectPane* pane) {
  if (!pane || !LObject::IsAlive(pane->AsObject())) return;
  InvalidateObject(pane);
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) dispatcher->KillPaneTimers(pane, kAllTimerGroups);
  if (objects_) objects_->Remove(pane);
  DisposeObject(pane);
}

// The balloon comes through its serial (the map timer) or a speaker's LiveRef.
void MapPane::RemoveBalloon(Pane* balloon) {
  // Liveness is checked through the balloon's InputHandler base.
  if (!balloon || !LObject::IsAlive(static_cast<InputHandler*>(balloon))) return;
  // Balloon owners forget their balloon once balloons exist.
  balloon->Detach();
  balloon->UnregisterInput();
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance())
    dispatcher->KillPaneTimers(balloon, kAllTimerGroups);
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(balloon);
  else
    BlackHole::DestroyPaneNow(balloon);
}

// The list files a pane under its cell. So the pane is given the old cell for Remove and the new
// one for Add, then gets back the cell it held on entry. A pane reporting (5,5), moved in the list
// from (4,4) to (6,4), still reports (5,5) afterwards.
void MapPane::MoveObjectCell(ObjectPane* pane, int32_t oldY, int32_t oldX, int32_t newY, int32_t newX) {
  if (!pane || !objects_) return;
  const uint32_t keptX = pane->GetCellX();
  const uint32_t keptY = pane->GetCellY();
  pane->SetCell(static_cast<uint32_t>(oldX), static_cast<uint32_t>(oldY));
  objects_->Remove(pane);
  pane->SetCell(static_cast<uint32_t>(newX), static_cast<uint32_t>(newY));
  objects_->Add(pane);
  // The night's light follows a human to the cell it moves to.
  if (pane->GetObjectKind() == kObjectHuman)
    if (WeatherPane* weather = WeatherPane::GetInstance()) weather->UpdateLight(pane);
  pane->SetCell(keptX, keptY);
}

void MapPane::InvalidateObject(ObjectPane* pane) {
  if (!pane) return;
  Rect frame;
  pane->GetFrame(&frame);
  Invalidate(&frame);
}

void MapPane::RedrawStaticObjectAt(int32_t x, int32_t y, bool firstLayer) {
  if (!objects_) return;
  // Two entries per cell, computed in 64 bits. A 256×256 grid needs 131072. A zero-size grid, or a
  // capacity below this, skips the redraw.
  const int64_t needed = int64_t{grid_.GetWidth()} * grid_.GetHeight() * 2;
  if (needed == 0 || staticSlotCapacity_ < needed) return;
  // Wall layer 1 is built with static tile slot 1 and wall layer 2 with slot 0.
  // The list holds its panes until they leave it, so this one is not stale.
  ObjectPane* pane = objects_->FindStaticObject(x, y, firstLayer ? 1 : 0);
  if (!pane || !LObject::IsAlive(pane->AsObject())) return;
  Rect bounds;
  pane->GetBounds(&bounds);
  pane->InvalidateOnMap(&bounds);
}

// The pane is kept with its object and serial, so GetPlayer can refuse a pane that was thrown away
// even if its address is reused.
void MapPane::SetPlayer(ObjectPane* player) {
  player_ = player;
  playerSelf_ = player ? player->AsObject() : nullptr;
  playerSerial_ = player ? player->AsObject()->Serial() : 0;
  if (objects_) objects_->SetPlayer(player);
}

ObjectPane* MapPane::GetPlayer() const {
  return player_ && LObject::IsAlive(playerSelf_, playerSerial_) ? player_ : nullptr;
}

ObjectList* MapPane::ReplaceObjectList() {
  ClearObjects();
  SyncGeometry();
  // The new list takes the grid's current size and starts with the live player, if any.
  objects_ = std::make_unique<ObjectList>(grid_.GetWidth(), grid_.GetHeight());
  objects_->SetPlayer(GetPlayer());
  return objects_.get();
}

// First collects every live pane of the object area, with its object and serial. Then each
// still-alive pane gets OnRemove and is disposed, except the player, which gets only OnRemove.
// Finally the list goes.
void MapPane::ClearObjects() {
  if (!objects_) return;
  ObjectPane* player = GetPlayer();
  Rect area;
  objects_->GetObjectArea(&area);
  struct Leaving {
    ObjectPane* pane;
    const LObject* self;
    uint64_t serial;
  };
  std::vector<Leaving> leaving;
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      int32_t node = ObjectList::kNoNode;
      for (bool more = objects_->GetFirstInCell(x, y, &node); more; more = objects_->GetNextInCell(&node)) {
        if (ObjectPane* pane = objects_->GetLiveObject(node))
          leaving.push_back({pane, pane->AsObject(), pane->AsObject()->Serial()});
      }
    }
  }
  // Disposing unlinks the panes' riders, so the chains are read first.
  for (const Leaving& l : leaving) {
    // A pane thrown away while an earlier one was disposed, such as a child, fails the serial
    // check here and is skipped.
    if (!LObject::IsAlive(l.self, l.serial)) continue;
    l.pane->OnRemove();
    if (l.pane != player) DisposeObject(l.pane);
  }
  objects_.reset();
}

// ---- The view ----

void MapPane::AddDirtyCell(int32_t y, int32_t x) {
  // A full list still repaints the cell; only the ground redraw list is
  // bounded.
  dirtyCells_.Add(y, x);
  Rect r;
  // Along with the ground redraw, the cell's screen rectangle is invalidated.
  GetCellRect(x, y, &r);
  Invalidate(&r);
}

void MapPane::GetCellRect(int32_t x, int32_t y, Rect* out) const { *out = geometry_.GetCellRect(Cell{x, y}); }

// A pending dirty area is flushed first with an ordinary refresh. Then refreshRect_ is set, so
// Paint draws only those cells. The rectangle held before the call is restored afterwards.
void MapPane::RefreshRect(const Rect& rect) {
  ScreenPane* screen = ScreenPane::GetInstance();
  if (!screen) return;
  if (HasDirtyArea()) screen->Refresh();
  const Rect kept = refreshRect_;
  refreshRect_ = rect;
  screen->Refresh();
  refreshRect_ = kept;
}

void MapPane::SendViewRequest(const Rect& cells, uint32_t checksum) {
  const auto bytes = viewrequest::Build(cells, checksum);
  // Not through the hold queue: only the first drawing of a map opens it,
  // and there is no map to draw before the server has answered this.
  SendPacketDirect(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void MapPane::ShowCoordinates(int32_t x, int32_t y) {
  // Point takes the row first, so y comes before x.
  if (PlayerPanels* panels = PlayerPanels::Installed()) panels->ShowCoordinates(Point{y, x});
}

// The origin is the cell minus half the view, in whole cells: a 17×15 view centred on (50,40) gets
// origin (42,33). For a cell outside the map only the coordinates, the animated tiles and the
// weather are updated.
void MapPane::CenterOnCell(int32_t x, int32_t y) {
  // The bottom bar shows the cell once the game panels exist.
  ShowCoordinates(x, y);
  SyncGeometry();
  if (geometry_.IsInsideMap(Cell{x, y})) {
    SetFrame(kHomeFrame);
    SetClipRect(&kMapClip);
    Invalidate(nullptr);
    geometry_.origin = Cell{x - geometry_.viewWidth / 2, y - geometry_.viewHeight / 2};
    if (objects_) {
      // The window is in top, left, bottom, right order. The list's centre is the player's
      // position when there is a player, else the given cell.
      const Rect visible{geometry_.origin.y, geometry_.origin.x, geometry_.origin.y + geometry_.viewHeight,
                         geometry_.origin.x + geometry_.viewWidth};
      Point cell{y, x};
      if (ObjectPane* player = GetPlayer()) player->GetPosition(&cell);
      objects_->SetViewWindow(visible, cell);
    }
    if (ObjectPane* player = GetPlayer()) PlaceObject(player);
    ApplyLightMap(x, y);
  }
  CollectVisibleAnimatedTiles();
  if (WeatherPane* weather = WeatherPane::GetInstance()) {
    weather->FollowView(0, 0);
    weather->RefreshAllLights();
  }
}

// ---- Light and fade ----

void MapPane::UpdateLight(uint32_t retries) {
  // On Retry the timer carries the remaining count in B. OnTimer calls UpdateLight(B - 1) while B
  // > 0 and gives up at 0. Starting with 2, two more updates run before the third tick gives up.
  const MapLight::Result result = light_.Update(*this, grid_.GetMapNumber(), hour_, GetSeoArchive());
  InvalidateOnScreen(WholePane());
  if (result == MapLight::Result::Retry) {
    SetMapTimer(kLightRetryTimer, MapLight::kRetryInterval, MapLight::kRetryInterval, retries);
    return;
  }
  // The light map is placed only for a LightMap result, outside busy states, at the player's cell
  // when it lies on the map.
  if (result != MapLight::Result::LightMap || enteringMap_ || downloadPending_) return;
  ObjectPane* player = GetPlayer();
  if (!player) return;
  SyncGeometry();
  const Cell cell{static_cast<int32_t>(player->GetCellX()), static_cast<int32_t>(player->GetCellY())};
  if (geometry_.IsInsideMap(cell)) ApplyLightMap(cell.x, cell.y);
}

void MapPane::ApplyLightMap(int32_t x, int32_t y) {
  light_.Place(*this, WholePane(), geometry_.CellToPanePoint(Cell{x, y}), x, y);
}

// The step interval also goes in A, which OnTimer reuses as the interval when it re-arms the
// timer.
void MapPane::StartFadeOut() { SetMapTimer(kFadeOutTimer, MapFade::kStepInterval, MapFade::kStepInterval, 0); }

void MapPane::StartFadeIn() { SetMapTimer(kFadeInTimer, MapFade::kStepInterval, MapFade::kStepInterval, 0); }

// ---- Timers ----

Pane* MapPane::PaneFromTimer(uintptr_t a, uintptr_t b) {
  // B holds the object's address and A its serial. Liveness is checked before the cast, and a dead
  // object or a non-Pane object gives null.
  const LObject* object = reinterpret_cast<const LObject*>(b);
  if (!LObject::IsAlive(object, static_cast<uint64_t>(a))) return nullptr;
  return dynamic_cast<Pane*>(const_cast<LObject*>(object));
}

// With useGroup false, every live object in view loses its highlight. Unlike MarkGroupMembers,
// this neither checks nor sets groupMarked_.
void MapPane::SetHighlightInView(bool useGroup) {
  if (!objects_) return;
  const GroupMemberTest& member = MapPaneGroupMemberTest();
  int32_t node = ObjectList::kNoNode;
  for (bool more = objects_->GetFirstInView(&node); more; more = objects_->GetNextInView(&node)) {
    ObjectPane* pane = objects_->GetLiveObject(node);
    if (!pane) continue;
    const bool on = useGroup && pane->GetObjectKind() == kObjectHuman && member && member(*pane);
    pane->SetHighlight(on ? 1 : 0);
  }
}

// The flag value itself becomes the highlight of members; everyone else gets 0.
void MapPane::MarkGroupMembers(uint8_t flag) {
  if (flag == groupMarked_ || !objects_) return;
  const GroupMemberTest& member = MapPaneGroupMemberTest();
  int32_t node = ObjectList::kNoNode;
  for (bool more = objects_->GetFirstInView(&node); more; more = objects_->GetNextInView(&node)) {
    ObjectPane* pane = objects_->GetLiveObject(node);
    if (!pane) continue;
    const bool inGroup = pane->GetObjectKind() == kObjectHuman && member && member(*pane);
    pane->SetHighlight(inGroup ? flag : 0);
  }
  groupMarked_ = flag;
}

// Accepts tile numbers 1 to 0xFFFF. The image store is told number minus one (tile 1 is image 0),
// while the ground index is searched by the number itself. Each matching cell is marked dirty, row
// first.
void MapPane::GroundAnimation(uint32_t value) {
  TileAnimationManager* animations = TileAnimationManager::GetInstance();
  if (!animations || !groundIndex_) return;
  int32_t count = 0;
  const int32_t* tileList = animations->GetGroundAnimationTiles(value, &count);
  MapTileImageLib* store = MapTileImageLib::GetInstance();
  for (int32_t i = 0; tileList && i < count; ++i) {
    const int32_t tile = tileList[i];
    if (tile < 1 || tile > 0xFFFF) continue;
    if (store) store->InvalidateTile(static_cast<uint16_t>(tile - 1));
    int32_t cells = 0;
    const TileCellPosition* at = groundIndex_->FindCells(static_cast<uint16_t>(tile), &cells);
    for (int32_t c = 0; at && c < cells; ++c) AddDirtyCell(at[c].row, at[c].column);
  }
}

// Tile 0 is accepted here. Cells of wall layer 1 redraw slot 1 and cells of wall layer 2 redraw
// slot 0, with the column as x.
void MapPane::StaticAnimation(uint32_t value) {
  TileAnimationManager* animations = TileAnimationManager::GetInstance();
  if (!animations || !wall1Index_ || !wall2Index_) return;
  int32_t count = 0;
  const int32_t* tileList = animations->GetStaticAnimationTiles(value, &count);
  for (int32_t i = 0; tileList && i < count; ++i) {
    const int32_t tile = tileList[i];
    if (tile < 0 || tile > 0xFFFF) continue;
    int32_t cells = 0;
    const TileCellPosition* at = wall1Index_->FindCells(static_cast<uint16_t>(tile), &cells);
    for (int32_t c = 0; at && c < cells; ++c) RedrawStaticObjectAt(at[c].column, at[c].row, true);
    at = wall2Index_->FindCells(static_cast<uint16_t>(tile), &cells);
    for (int32_t c = 0; at && c < cells; ++c) RedrawStaticObjectAt(at[c].column, at[c].row, false);
  }
}

// Returns true for every id, including ones it does not know.
bool MapPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  switch (id) {
    case kScrollStepTimer:
      // Only the low byte of A counts, read as signed: 0xFF is direction -1.
      ScrollStepFrame(static_cast<int8_t>(static_cast<uint8_t>(a)));
      break;
    case kTurnResumeTimer:
      OnPlayerTurned();
      break;
    case kRemoveBalloonTimer:
      if (Pane* balloon = PaneFromTimer(a, b)) RemoveBalloon(balloon);
      break;
    // Both removal timers find the pane again from A and B, never from a kept pointer.
    case kRemoveObjectTimer:
      if (ObjectPane* pane = ListedPaneFromTimer(a, b)) RemoveObjectPane(pane);
      break;
    case kRemoveListedObjectTimer:
      if (ObjectPane* pane = ListedPaneFromTimer(a, b)) RemoveListedObjectPane(pane);
      break;
    case kSoundTimer:
      // The low 16 bits of A, read as signed.
      SoundManager::PlaySound(static_cast<int16_t>(static_cast<uint16_t>(a)));
      break;
    case kGroupHighlightTimer:
      // TurnOn lights the group and arms the end after kDuration, with kEnd in A. TurnOff clears
      // all highlights. Both repaint the whole view.
      switch (highlight_.OnTimer(a)) {
        case GroupHighlight::Action::TurnOn:
          SetHighlightInView(true);
          SetMapTimer(kGroupHighlightTimer, GroupHighlight::kDuration, GroupHighlight::kEnd, 0);
          Invalidate(nullptr);
          break;
        case GroupHighlight::Action::TurnOff:
          SetHighlightInView(false);
          Invalidate(nullptr);
          break;
        case GroupHighlight::Action::None:
          break;
      }
      break;
    case kFlashTimer:
      // Only a living figure flashes; an unknown id or another kind of object is ignored.
      if (auto* figure = dynamic_cast<LivingObjectPane*>(FindObject(static_cast<uint32_t>(a))))
        figure->Flash(LivingObjectPane::kStruckFlashColour, LivingObjectPane::kStruckFlashDuration);
      break;
    case kFullRedrawTimer:
      Invalidate(nullptr);
      ground_.RequestFullRedraw();
      break;
    case kGroundAnimTimer:
    case kStaticAnimTimer:
      // Ticks that arrive while animation is off, with no palette manager, while busy or with no
      // tile array are dropped, not queued.
      if (tileAnimationOn_ && PaletteMan::GetInstance() && !downloadPending_ && !enteringMap_ && tiles_) {
        if (id == kGroundAnimTimer)
          GroundAnimation(static_cast<uint32_t>(a));
        else
          StaticAnimation(static_cast<uint32_t>(a));
      }
      break;
    case kLightRetryTimer:
      if (b > 0) {
        UpdateLight(static_cast<uint32_t>(b - 1));
      } else {
        MapLight::GiveUp(*this);
        InvalidateOnScreen(WholePane());
      }
      break;
    case kFadeOutTimer:
    case kFadeInTimer: {
      bool again = false;
      // The copy mode follows each fade step. When the fade needs another step, the timer is armed
      // again with the same A and B.
      SetCopyMode(id == kFadeOutTimer ? fade_.StepOut(&again) : fade_.StepIn(&again));
      InvalidateOnScreen(WholePane());
      if (again) SetMapTimer(id, static_cast<uint32_t>(a), a, b);
      break;
    }
    default:
      break;
  }
  return true;
}

// ---- Group answer ----

bool MapPane::SendGroupAnswer(const uint8_t* name, int32_t length) {
  // The packet is opcode, kind, length byte, name and a closing zero, so length + 4 bytes. A
  // 5-byte name gives 9 bytes, and at most 246 name bytes fit. A null name is allowed only for
  // length 0.
  if (length < 0 || (length > 0 && !name) || length + 4 > kGroupAnswerLimit) return false;
  Socket* link = Socket::GetLink();
  if (!link) return false;
  uint8_t packet[kGroupAnswerLimit];
  packet[0] = kGroupAnswerOpcode;
  packet[1] = kGroupAnswerKind;
  packet[2] = static_cast<uint8_t>(length);
  for (int32_t i = 0; i < length; ++i) packet[3 + i] = name[i];
  packet[3 + length] = 0;
  // Without a link the answer is not sent, and the call returns false.
  link->SendPacket(packet, static_cast<int16_t>(length + 4));
  return true;
}

// Each seam reports whether its hook is set at the moment it is asked.
QV_SEAM("MapPane.AccessLockQuery", [] { return bool(MapPaneAccessLockQuery()); });
QV_SEAM("MapPane.GroupMemberTest", [] { return bool(MapPaneGroupMemberTest()); });
QV_SEAM("MapPane.DeniedListKeeper.createIfAbsent", [] { return bool(MapPaneDeniedListKeeper().createIfAbsent); });
QV_SEAM("MapPane.DeniedListKeeper.deleteIfPresent", [] { return bool(MapPaneDeniedListKeeper().deleteIfPresent); });
