#pragma once
// The map view of the game screen: one pane that owns the current map's
// grid, its object list, the tile indexes and the light, and runs the map's
// timers. It stays thin: its state lives in plain classes (MapViewState,
// MapLight, MapGeometry, MapGrid, ObjectList) that need no pane tree, and
// the pane forwards to them. Drawing, input, paths and the packet handlers
// live in MapPane*.cpp files of their own, one concern each.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/Pane.h"
#include "world/GroundLayer.h"
#include "world/MapBtmLayer.h"
#include "world/MapGeometry.h"
#include "world/MapGrid.h"
#include "world/MapLight.h"
#include "world/MapViewInterface.h"
#include "world/MapViewState.h"
#include "world/ReservedShortCut.h"

class Event;
struct DropRecord;
class HumanPane;
class LightList;
class MapBackImagePane;
class ObjectList;
class ObjectPane;
class SChangeDirection;
class SDamageEffect;
class SDrawHumanObjects;
class SDrawObjects;
class SEffectLayer;
class SMotion;
class SMoveObject;
class SRemoveObjects;
class SSay;
class SStaticObjectState;
class TileArray;
class TileCellIndex;
class server_pck;

class MapPane : public Pane, public MapViewInterface {
 public:
  DECLARE_CLASSINFO()

  // Timer ids (value A, value B).
  enum Timer : uint32_t {
    kScrollStepTimer = 0,          // direction
    kRemoveBalloonTimer = 1,       // serial, balloon pane
    kRemoveObjectTimer = 2,        // serial, object pane
    kRemoveListedObjectTimer = 3,  // serial, listed object pane
    kSoundTimer = 4,               // sound number
    kGroupHighlightTimer = 5,      // 0 on, 1 off
    kFlashTimer = 6,               // struck object's id
    kFullRedrawTimer = 7,
    kGroundAnimTimer = 8,   // animation value
    kStaticAnimTimer = 9,   // animation value
    kLightRetryTimer = 11,  // interval, retries left
    kFadeOutTimer = 12,     // interval
    kFadeInTimer = 13,      // interval
    kTurnResumeTimer = 14,  // a path waits no longer for its turn
  };
  static constexpr uintptr_t kAllTimerGroups = 0x7FFFFFFF;
  // Where the game screen puts the view, and the map area of the screen in
  // the view's canvas.
  static constexpr Rect kHomeFrame{-26, -54, 338, 674};
  static constexpr Rect kMapClip{28, 56, 336, 672};
  // A step scrolls the picture by moving the pane and its clip, up to one
  // cell's pixels (28 across, 14 down), and only recomposes the screen: the
  // border it slides into view must already hold the ground and figures,
  // so every paint reaches this far beyond the map area.
  static constexpr Rect kStepPaintArea{kMapClip.top - 14, kMapClip.left - 28, kMapClip.bottom + 14,
                                       kMapClip.right + 28};
  // Client packet 0x2E: the answer to a group invitation.
  static constexpr uint8_t kGroupAnswerOpcode = 0x2E;
  static constexpr uint8_t kGroupAnswerKind = 3;
  static constexpr int32_t kGroupAnswerLimit = 250;

  // Client packet 0x0C: the map view asks for an object it does not hold.
  static constexpr uint8_t kRequestObjectOpcode = 0x0C;
  // Sprite numbers of 0x07 records: monsters, then map items.
  static constexpr uint16_t kFirstMonsterSprite = 0x4000;
  static constexpr uint16_t kLastMonsterSprite = 0x7FFF;
  static constexpr uint16_t kFirstItemSprite = 0x8000;
  static constexpr uint16_t kLastItemSprite = 0xBFFF;
  // New figures are drawn in this tint while the map flags ask for it.
  static constexpr uint8_t kTintFiguresFlag = 0x20;
  static constexpr uint8_t kFigureTintRed = 11, kFigureTintGreen = 95, kFigureTintBlue = 255;
  // Objects this many cells beyond the visible ones are still taken.
  static constexpr int32_t kObjectMargin = 3;
  static constexpr int16_t kWalkFrameInterval = 100;
  static constexpr uint32_t kMaxHealthPercent = 100;
  // Effect numbers of 0x29.
  static constexpr uint16_t kPendingHitEffect = 255;
  static constexpr uint16_t kFirstFlyingEffect = 10000;
  static constexpr uint16_t kFirstDistortionEffect = 12000;
  static constexpr uint16_t kEndDistortionEffect = 13000;
  static constexpr uint32_t kDistortionInterval = 200;
  static constexpr uint32_t kDistortionRepeats = 12;
  static constexpr int32_t kHumanLookWords = 7;

  // A human's look as a 0x33 record carries it: the seven appearance words
  // (L1, the high half of word 0, is the form) and the creature sprite that
  // the creature form (0xFFFF) is drawn with.
  struct HumanLook {
    static constexpr uint16_t kCreatureForm = 0xFFFF;
    uint32_t words[kHumanLookWords] = {};
    uint16_t creatureSprite = 0;
    uint16_t Form() const { return static_cast<uint16_t>(words[0] >> 16); }
    bool IsCreature() const { return Form() == kCreatureForm; }
  };
  static HumanLook LookFromPacket(const SDrawHumanObjects& packet);

  // The first two values are ignored; the view's width and height in cells.
  MapPane(int32_t, int32_t, int32_t viewWidth, int32_t viewHeight);
  ~MapPane() override;

  // The map view of the game screen, or null.
  static MapPane* GetInstance();

  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  // Paints the ground from its cache, the dirty cells, the rings, the
  // objects back to front and the player's translucent pass.
  void Draw() override;
  int32_t GetDrawRects(Rect* out) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  // The front door of the server packets: the opcodes the map view knows
  // run their handler; true ends the dispatcher's walk.
  bool HandlePacket(Event& event) override;

  // MapViewInterface.
  ObjectPane* FindObject(uint32_t id) override;
  void InvalidateMapRect(const Rect& rect) override { Invalidate(&rect); }
  void SetMapTimer(uint32_t id, uint32_t interval, uintptr_t a, uintptr_t b) override;
  void PlaceObject(ObjectPane* pane) override;
  void DisposeObject(ObjectPane* pane) override;
  uint8_t GetStaticTileDrawFlags(uint16_t tile) override;
  bool IsBusy() override { return enteringMap_ || downloadPending_; }
  Point CellToPanePoint(int32_t x, int32_t y) override { return geometry_.CellToPanePoint(Cell{x, y}); }
  Cell PanePointToCell(Point point) override { return geometry_.PanePointToCell(point); }
  bool ListObject(ObjectPane* pane) override;

  // Objects.
  ObjectList* GetObjectList() const { return objects_.get(); }
  // Throws away what the list holds (the player's pane stays) and starts an
  // empty list of the grid's size.
  ObjectList* ReplaceObjectList();
  void RemoveObject(ObjectPane* pane) override;
  void RemoveObjectPane(ObjectPane* pane);
  void RemoveListedObjectPane(ObjectPane* pane);
  void RemoveBalloon(Pane* balloon) override;
  void MoveObjectCell(ObjectPane* pane, int32_t oldY, int32_t oldX, int32_t newY, int32_t newX) override;
  void InvalidateObject(ObjectPane* pane);
  void RedrawStaticObjectAt(int32_t x, int32_t y, bool firstLayer);
  // The player's own pane (the player issue's UserPane); null for none.
  void SetPlayer(ObjectPane* player);
  ObjectPane* GetPlayer() const override;
  Point ScreenOrigin() override { return GetPositionInParent(); }
  Rect ViewBounds() override { return *BoundsRect(); }

  // The view.
  void CenterOnCell(int32_t x, int32_t y);
  // The bottom bar shows the cell, through the installed game panels.
  static void ShowCoordinates(int32_t x, int32_t y);
  void AddDirtyCell(int32_t y, int32_t x);
  const DirtyCellList& GetDirtyCells() const { return dirtyCells_; }
  void GetCellRect(int32_t x, int32_t y, Rect* out) const;
  void RefreshRect(const Rect& rect);
  const Rect& GetRefreshRect() const { return refreshRect_; }
  void SendViewRequest(const Rect& cells, uint32_t checksum);

  // Light and fade.
  void UpdateLight(uint32_t retries);
  void ApplyLightMap(int32_t x, int32_t y);
  void StartFadeOut();
  void StartFadeIn();
  uint32_t GetFadeLevel() const { return fade_.Level(); }
  bool IsGroupHighlightOn() const { return highlight_.IsOn(); }

  // ---- Objects from server packets ----
  static void RequestObject(uint32_t id);
  bool OnDrawObjects(SDrawObjects& packet);
  bool OnDrawHumans(const SDrawHumanObjects& packet);
  bool OnMoveObject(const SMoveObject& packet);
  bool OnSay(const SSay& packet);
  bool OnRemoveObject(const SRemoveObjects& packet);
  bool OnChangeDirection(const SChangeDirection& packet);
  bool OnDamageEffect(const SDamageEffect& packet);
  bool OnMotion(const SMotion& packet);
  bool OnEffectLayer(const SEffectLayer& packet);
  bool OnStaticObjectState(const SStaticObjectState& packet);
  bool OnOtherLook(const uint8_t* payload, uint32_t length);
  bool OnSelfLook();
  // Adds or replaces a human, or updates the player's own figure.
  void PutHuman(uint32_t id, int32_t x, int32_t y, const HumanLook& look, uint8_t direction, const char* name,
                uint32_t light);
  // A new name label for the object (nothing for an id not held).
  void AttachNameLabel(uint32_t id, uint8_t showMode);
  void DisposeNameLabel(ObjectPane* label);
  // text: length bytes; only humans and monsters speak.
  void ShowBalloon(uint8_t type, uint32_t id, const uint8_t* text, uint32_t length);
  void ShowHealthGauge(uint32_t id, uint32_t level);
  void AddEffectBody(uint32_t id, uint16_t effect, uint32_t interval, int32_t x, int32_t y);
  // 2: drawn over the map as a child pane; 1: behind its owner; 0: in the
  // object's own pass. Decided by which effect files "roh.dat" holds.
  static int32_t GetEffectDrawLayer(uint16_t effect);
  // Map items (sprites 0x8000-0xBFFF) are made by the game panels; until
  // a factory is set they make no pane.
  using ItemPaneFactory = std::function<ObjectPane*(uint32_t id, uint32_t x, uint32_t y, uint16_t sprite)>;
  static void SetItemPaneFactory(ItemPaneFactory factory);
  void SetSelfLookPending(bool on) { selfLookPending_ = on ? 1 : 0; }
  bool IsSelfLookPending() const { return selfLookPending_ != 0; }

  // Highlights the live humans of the player's group (flag 1) or nobody
  // (0); nothing while the flag is unchanged or there is no object list.
  void MarkGroupMembers(uint8_t flag);
  // The side bits of directions 0-3 and the two-side combinations 4-7, and
  // their opposites; 0 for an index beyond 7.
  static uint8_t GetSideBit(uint8_t index);
  static uint8_t GetOppositeSideBit(uint8_t index);
  // Offers a drag to the humans and monsters in view, front-most first, each
  // in its own coordinates, until one accepts; the ones behind it end their
  // hover. Whether one accepted.
  bool OfferMouseToLiving(DropRecord* drop, uint8_t hovering);

  // ---- The debug console's entries ----
  HumanPane* FindHumanByName(const char* name);
  void AddEffect(uint32_t id, uint16_t effect, uint32_t interval, int32_t x, int32_t y) {
    AddEffectBody(id, effect, interval, x, y);
  }
  // One object as a 0x07 record adds it, wherever it stands.
  void AddObject(uint32_t id, int32_t x, int32_t y, uint16_t sprite, uint8_t direction, uint8_t monsterByte);
  void AddHumanWithState(uint32_t id, int32_t x, int32_t y, const HumanLook& look, uint8_t direction, const char* name,
                         uint8_t showMode, uint32_t light);

  // ---- The map view's other server packets ----
  // Each gives the dispatcher's result.
  bool OnTransferServer(const server_pck& packet);
  bool OnUserPosition(const server_pck& packet);
  bool OnMapArea(const server_pck& packet);
  bool OnMapRow(const server_pck& packet);
  bool OnStatus(const server_pck& packet);
  bool OnMapSize(const server_pck& packet);
  bool OnSoundEffect(const server_pck& packet);
  bool OnChangeWeather(const server_pck& packet);
  bool OnChangeHour(const server_pck& packet);
  bool OnWebBoard(const server_pck& packet);
  // 0x1B opens the writable paper, 0x35 (despite the name) the read-only one.
  bool OnPaper(const uint8_t* payload, uint32_t length);
  bool OnWritablePaper(const uint8_t* payload, uint32_t length);
  bool OnFieldMap(const uint8_t* payload, uint32_t length);
  bool OnWorldMap(const uint8_t* payload, uint32_t length);
  bool OpenMerchant(const uint8_t* payload, uint32_t length);
  // The board and mail session, when bit 0 of the payload's third byte is
  // clear (and none exists, which the opener knows). No opcode leads here.
  bool OpenBulletinSession(const uint8_t* payload, uint32_t length);
  bool OnNpcDialog(const uint8_t* payload, uint32_t length);
  bool OnExchange(const uint8_t* payload, uint32_t length);
  bool OnGroup(const uint8_t* payload, uint32_t length);

  // ---- Entering a map ----
  // Every object but the player leaves, the grid follows the map number (a
  // new number loads the map), a new object list starts and the waiting
  // cursor shows until the static objects are built.
  void EnterMap(uint16_t mapNumber, uint8_t width, uint8_t height, uint8_t mapByte, uint32_t value);
  void LoadMapData(uint16_t mapNumber);
  void CloseFieldMap();
  void SetViewTint(uint8_t red, uint8_t green, uint8_t blue, uint8_t level);
  void ClearViewTint() { SetViewTint(0, 0, 0, kClearTintLevel); }
  static constexpr uint8_t kClearTintLevel = 32;
  bool IsEnteringMap() const { return enteringMap_ != 0; }
  bool IsMapEntered() const { return mapEntered_ != 0; }
  bool IsPositionReceived() const { return positionReceived_ != 0; }
  bool IsTileAnimationOn() const { return tileAnimationOn_ != 0; }
  uint8_t GetStatusFlagA() const { return statusFlagA_; }
  uint8_t GetStatusByte() const { return statusByte_; }
  uint8_t GetMapByte() const { return mapByte_; }
  const Rect& GetLastCollectedCells() const { return lastCollectedCells_; }

  // What the map view needs of the player's settings: whether group
  // invitations are answered at once, whether the link is the network one,
  // and the configured server (its address as decimal text).
  struct LinkSettings {
    bool answerGroups = false;
    bool networkLink = false;
    const char* serverAddress = "";
    uint16_t serverPort = 0;
  };
  using LinkSettingsSource = std::function<LinkSettings()>;
  static void SetLinkSettingsSource(LinkSettingsSource source);
  static LinkSettings GetLinkSettings();
  // The decimal text of an address as a number; 0 for text that is not
  // one or does not fit 32 bits.
  static uint32_t ParseServerAddress(const char* text);

  // The step scroll (MapPaneScroll.cpp).
  // One frame of a step in direction d (also timer 0): the pane moves by
  // the player's step increments and its clip region by the opposite, so
  // the picture scrolls under a fixed map area. The increments come from
  // the player's step tables; without them (no player pane yet) nothing
  // moves.
  void ScrollStepFrame(int8_t direction);
  void ScrollStepFrame(int8_t direction, int32_t ix, int32_t iy);
  // The player's current step increments {ix, iy}; false without a step.
  using StepIncrements = std::function<bool(int32_t* ix, int32_t* iy)>;
  void SetStepIncrements(StepIncrements source) { stepIncrements_ = std::move(source); }
  // In the middle of a step in direction d: the static objects of the
  // leading strip of the view (with its margin) that the view lacks.
  void ShiftViewOneCell(int8_t direction);
  // At the end of a step in direction d: the pointer cell and every object
  // in view go back by one cell's pixels, matching the re-centred view.
  void EndStepScroll(int8_t direction);
  // The player's walking (MapPanePlayer.cpp). Whether the player may step
  // from (x, y) in the direction: onto the map, past the figures of the
  // target cell and through the wall sides of both cells.
  bool CanStep(int32_t x, int32_t y, int8_t direction);
  bool IsInsideMap(int32_t x, int32_t y);
  // The clicked path and the chase (MapPanePath.cpp).
  bool FindPath(ReservedShortCut& holder, Cell start, const Cell (&goals)[4]);
  void StepAlongPath();
  bool HasPendingPath() const { return pathHolder_.HasPath(); }
  bool HasPath() const { return pathHolder_.HasPath(); }
  void ChaseTarget();
  void CancelPath() override;
  void StartChase(uint32_t id) override;
  // The player's own figure double-clicked: the panels toggle the
  // equipment window.
  void ToggleEquipmentPanel() override;
  // The direction of the next step, searching once more when the path broke;
  // -1 without one.
  int32_t ContinuePath();
  // Starts a walk to the cell (a right click); nothing when the cell lies
  // beyond the player's light at night.
  void StartWalkTo(Cell cell);
  // Client 0x11 for the quadrant of the canvas point.
  void SendTurnTowards(int32_t y, int32_t x);
  // The player's own turn arrived (0x11): a path that waited for it goes on.
  void OnPlayerTurned();
  ReservedShortCut& GetPathHolder() { return pathHolder_; }
  // The mouse over the map: objects first, then the pointer cell ring, a
  // right click's walk, Shift's turn (MapPaneInput.cpp).
  bool OnMouseEvent(Event& event) override;
  // A dragged item (kind 0) or spell (kind 3): the humans and monsters in
  // view first, else an item goes on the ground (MapPaneDrop.cpp).
  bool AcceptDrop(DropRecord* drop, uint8_t hovering) override;
  bool DropOnGround(DropRecord* drop, uint8_t hovering);
  // The first map item (kind 0) of the cell's chain, or null.
  ObjectPane* FindItemAt(int32_t x, int32_t y);
  Cell GetDropCell() const { return dropCell_; }
  // 'y' opens the group view, F8 takes an album snapshot; other keys are
  // swallowed while the view is busy.
  bool OnKeyEvent(Event& event) override;
  // Opens the group view (the group panel); unset: nothing.
  static void SetGroupViewOpener(std::function<void()> opener);
  // Canvas rows from here down belong to the bottom bar, not the map.
  static constexpr int32_t kMapClickRowLimit = 335;
  // ---- Map layers: bottom layer, background picture, overview map ----
  // (MapPaneLayers.cpp)
  MapBtmLayer& GetBottomLayer() { return bottom_; }
  // The background picture pane follows the player's cell.
  void SetBackgroundCell(int32_t x, int32_t y);
  // In a step: the background and its indicator follow the pane's position
  // (the view's pixel offset from where the pane rests).
  void MoveBackgroundWithStep(Point panePosition);
  // The map's background picture pane (not owned: it leaves with its
  // indicator or as a pane); null for none.
  void SetBackgroundPane(MapBackImagePane* pane);
  MapBackImagePane* GetBackgroundPane() const;
  bool HasBackground() const { return backgroundShown_ != 0; }
  // The cell's class for the overview map: 0 free, 1 walled, 2 monster, 3
  // human, 4 outside the map, 5-7 monsters of classes 1-3.
  int32_t ClassifyCell(int16_t x, int16_t y);
  // At night the overview map shows only lit cells.
  bool IsNightView() const { return balloonLayer_ != 0; }
  void NoteObjectMoved(ObjectPane* pane) override;
  // A dated picture of the player into the album, at most once an hour
  // unless forced (MapPaneAlbum.cpp).
  void SaveAlbumSnapshot(bool force);
  // The wall tiles of the visible cells (with the view's margin) as static
  // objects; a cell that already has one keeps it, so building twice gives
  // the same set. Ends the waiting cursor.
  void BuildStaticObjects();
  // The animated tiles of the whole map (once per map) and the cells of
  // them on screen (each time the visible cells change).
  void CollectAnimatedTiles();
  void CollectVisibleAnimatedTiles();
  // A looping effect on every cell of the view (with its margin) that the
  // static effect map names and that has none yet.
  void AddStaticEffectsInView();

  // Whether the program's access lock is off (the program's host check);
  // unset: on.
  static void SetAccessLockQuery(std::function<bool()> query);
  // The player's status kind (1: a guarded user, whose paints ask for the
  // access code); set by the player pane, 0 until it exists.
  void SetPlayerStatusKind(uint8_t kind) { playerStatusKind_ = kind; }

  // Client packet 0x2E; nothing when the packet would pass 250 bytes.
  static bool SendGroupAnswer(const uint8_t* name, int32_t length);
  // Whether a human is in the player's group; none until the player's group
  // list exists.
  using GroupMemberTest = std::function<bool(const ObjectPane&)>;
  static void SetGroupMemberTest(GroupMemberTest test);
  // The denied lists of the panels: made by the constructor when none
  // exists, deleted by the destructor when one exists. Unset: none.
  struct DeniedListKeeper {
    std::function<void()> createIfAbsent;
    std::function<void()> deleteIfPresent;
  };
  static void SetDeniedListKeeper(DeniedListKeeper keeper);

  // Flags and fields other parts read and set.
  uint8_t GetMapFlags() const { return mapFlags_; }
  void SetMapFlags(uint8_t flags) { mapFlags_ = flags; }
  uint8_t GetHour() const { return hour_; }
  // Night: balloons above the overlay, clicks only inside the player's light.
  void SetBalloonLayer(bool on) { balloonLayer_ = on ? 1 : 0; }
  void SetHour(uint8_t hour) { hour_ = hour; }
  static bool IsMaskEnabled() { return false; }
  // The view's own place among the drop targets under the pointer; a
  // window over the map takes it away while it is open.
  void DisableMouse() { SetAcceptsDrops(0); }
  void EnableMouse() { SetAcceptsDrops(1); }
  void DisableObjectMouse() { objectMouseEnabled_ = 0; }
  void EnableObjectMouse() { objectMouseEnabled_ = 1; }
  bool IsObjectMouseEnabled() const { return objectMouseEnabled_ != 0; }
  void DisableDrawing() { drawingEnabled_ = 0; }
  void EnableDrawing() { drawingEnabled_ = 1; }
  bool IsDrawingEnabled() const { return drawingEnabled_ != 0; }
  bool IsWaitingForOwnFigure() const { return waitingForOwnFigure_ != 0; }
  bool IsFullRedrawPending() const { return ground_.IsFullRedrawPending(); }
  void SetTileAnimation(bool on) { tileAnimationOn_ = on ? 1 : 0; }
  MapGrid& GetGrid() { return grid_; }
  MapGeometry& GetGeometry() { return geometry_; }
  MapLight& GetLight() { return light_; }
  TileArray* GetTileArray() const { return tiles_.get(); }
  TileCellIndex* GetGroundIndex() const { return groundIndex_.get(); }
  Canvas* GetGroundSurface() const { return groundSurface_; }
  GroundLayer& GetGroundLayer() { return ground_; }
  // The map's progress flags, which the map packets set.
  void SetMapEntered(bool on) { mapEntered_ = on ? 1 : 0; }
  void SetEnteringMap(bool on) { enteringMap_ = on ? 1 : 0; }
  void SetDownloadPending(bool on) { downloadPending_ = on ? 1 : 0; }
  // While set, the view shows only the player on a plain field.
  void SetStatusByte(uint8_t value) { statusByte_ = value; }
  // The pointer and drop cells ({-1, -1}: none).
  void SetPointerCell(Cell cell) { pointerCell_ = cell; }
  Cell GetPointerCell() const { return pointerCell_; }
  void SetDropCell(Cell cell) { dropCell_ = cell; }
  // The static object slots cover that many entries (built per map).
  void SetStaticSlotCapacity(int32_t capacity) { staticSlotCapacity_ = capacity; }

 private:
  Rect WholePane() const { return Rect{0, 0, Height(), Width()}; }
  // Draw's work, within the canvas's clip.
  void Paint();
  void SyncGeometry();
  void ClearObjects();
  void GroundAnimation(uint32_t value);
  void StaticAnimation(uint32_t value);
  void SetHighlightInView(bool useGroup);
  // The packet handlers' shared steps.
  bool HandleParsedPacket(server_pck& packet, uint32_t step);
  bool HandleRawPacket(const uint8_t* payload, uint32_t length, uint32_t step, const server_pck* parsed);
  Rect GetObjectRect();
  void AddObjectRecord(uint32_t id, int32_t x, int32_t y, uint16_t sprite, uint8_t direction, int32_t monsterByte);
  void TintFigure(ObjectPane* pane);
  void TakeFatalError();
  bool IsPlayer(const ObjectPane* pane) const;
  // The player's own figure takes a 0x33 record (the player issue's
  // UserPane takes over here).
  void UpdatePlayerFigure(ObjectPane* player, int32_t x, int32_t y, const HumanLook& look);
  static Pane* PaneFromTimer(uintptr_t a, uintptr_t b);
  // A static object of the cell for a wall tile unless one is there; false
  // when a fatal error stopped it.
  bool AddStaticObjectAt(int32_t x, int32_t y, uint8_t slot, uint16_t tile);
  // False when a fatal error ends the walk.
  bool AddStaticEffectAt(int32_t x, int32_t y);

  // Ground and flags.
  uint8_t tileAnimationOn_ = 0;
  uint8_t mapEntered_ = 0;
  uint8_t positionReceived_ = 0;
  uint8_t enteringMap_ = 0;
  uint8_t downloadPending_ = 0;
  uint8_t waitingForOwnFigure_ = 1;
  uint8_t statusFlagA_ = 1;
  uint8_t statusFlagB_ = 1;
  uint8_t mapByte_ = 0;
  uint8_t statusByte_ = 0;
  uint8_t weather_ = 0;
  uint8_t hour_ = 0;
  uint8_t drawingEnabled_ = 1;
  uint8_t objectMouseEnabled_ = 1;
  uint8_t mapFlags_ = 0;
  uint8_t balloonLayer_ = 0;
  uint8_t selfLookPending_ = 0;
  uint8_t playerStatusKind_ = 0;
  uint8_t groupMarked_ = 0;
  Cell dropCell_{-1, -1};
  Cell pointerCell_{-1, -1};
  Rect refreshRect_{};
  Rect lastCollectedCells_{};
  // Per view, not per process: a new view has empty tile structures.
  uint16_t collectedMap_ = MapGrid::kNoMap;

  MapGrid grid_;
  MapGeometry geometry_;
  ReservedShortCut pathHolder_;
  // A path's turn goes out once; the path waits for the player's 0x11 or
  // for the resume timer instead of asking again on every pass.
  bool pathTurnPending_ = false;
  int32_t pathTurnDirection_ = -1;
  DirtyCellList dirtyCells_;
  MapFade fade_;
  GroupHighlight highlight_;
  MapLight light_;
  // The "Light" table's list when this view made it.
  std::unique_ptr<LightList> ownLightList_;
  ObjectPane* player_ = nullptr;
  const LObject* playerSelf_ = nullptr;
  uint64_t playerSerial_ = 0;
  std::unique_ptr<ObjectList> objects_;
  std::unique_ptr<TileArray> tiles_;
  std::unique_ptr<TileCellIndex> groundIndex_, wall1Index_, wall2Index_;
  // Only the capacity of the per-cell static object slots is kept: the
  // slots' entries would dangle once pruning throws a static object away.
  int32_t staticSlotCapacity_ = 0;
  Canvas* groundSurface_ = nullptr;
  GroundLayer ground_;
  StepIncrements stepIncrements_;
  MapBtmLayer bottom_{this};
  LiveRef<MapBackImagePane> background_;
  uint8_t backgroundShown_ = 0;
};
