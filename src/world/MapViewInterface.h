#pragma once
// What the map-object panes ask of the map view that holds them. The map view
// implements it and publishes itself while it exists; tests install a
// recording fake. Object panes never reach the map view any other way, so
// they can be built and tested without one.
#include <cstdint>

#include "core/Geometry.h"
#include "world/MapGeometry.h"

class LObject;
class ObjectPane;
class Pane;

class MapViewInterface {
 public:
  // The map view's timers that object panes arm.
  static constexpr uint32_t kRemoveBalloonTimer = 1;  // A = serial, B = the balloon
  static constexpr uint32_t kRemoveListedTimer = 3;  // A = serial, B = the pane (see PostRemoveListed)
  static constexpr uint32_t kFlashTimer = 6;         // A = the struck object's id
  static constexpr uint32_t kGroundAnimationTimer = 8;
  static constexpr uint32_t kStaticAnimationTimer = 9;

  MapViewInterface() = default;
  virtual ~MapViewInterface();
  MapViewInterface(const MapViewInterface&) = delete;
  MapViewInterface& operator=(const MapViewInterface&) = delete;

  // The map view of the game screen; null while there is none.
  static MapViewInterface* Current();
  // A map view publishes itself and withdraws in its destructor; withdrawing
  // a view that is not the current one changes nothing.
  static void Publish(MapViewInterface* view);
  static void Withdraw(MapViewInterface* view);

  // The object of that id in the map view's object list, or null.
  virtual ObjectPane* FindObject(uint32_t id) = 0;
  // Marks a rectangle of the map view's canvas for repainting.
  virtual void InvalidateMapRect(const Rect& rect) = 0;
  // Arms one of the map view's timers with two values.
  virtual void SetMapTimer(uint32_t id, uint32_t interval, uintptr_t a, uintptr_t b) = 0;
  // Gives the pane its frame at its cell and the shade of the tile under it.
  virtual void PlaceObject(ObjectPane* pane) = 0;
  // Throws the pane and everything riding on it away, without touching the
  // object list.
  virtual void DisposeObject(ObjectPane* pane) = 0;
  // Bits 4-7 of a static tile's flags.
  virtual uint8_t GetStaticTileDrawFlags(uint16_t tile) = 0;
  // While the map view waits for the server, clicks send nothing.
  virtual bool IsBusy() = 0;
  // Moves the pane's entry in the object list from the old cell to the new
  // one; the pane's own cell fields keep their values.
  virtual void MoveObjectCell(ObjectPane* pane, int32_t oldY, int32_t oldX, int32_t newY, int32_t newX) = 0;
  // Puts a new pane into the object list at its cell; false when it is not
  // listed.
  virtual bool ListObject(ObjectPane* /*pane*/) { return false; }
  // Takes the pane off the object list and throws it away with its riders.
  virtual void RemoveObject(ObjectPane* pane) = 0;
  // Throws a speech balloon away (nothing for one that is gone).
  virtual void RemoveBalloon(Pane* balloon) = 0;
  // The canvas point of the top corner of the cell's diamond.
  virtual Point CellToPanePoint(int32_t x, int32_t y) = 0;
  // The cell under a canvas point (the view's coarse pick); a view without
  // geometry answers cell (0, 0).
  virtual Cell PanePointToCell(Point /*point*/) { return Cell{}; }
  // The player's own figure, or null.
  virtual ObjectPane* GetPlayer() const = 0;
  // Where the map view's top-left corner lies on the screen.
  virtual Point ScreenOrigin() { return Point{}; }
  // The map view's own bounds.
  virtual Rect ViewBounds() { return Rect{}; }

  // Paths and chasing, the overview map and the equipment panel (the
  // player's own figure double-clicked). The map view does them; the
  // defaults let a test double leave them out.
  virtual void CancelPath() {}
  virtual void StartChase(uint32_t /*id*/) {}
  virtual void NoteObjectMoved(ObjectPane* /*pane*/) {}
  virtual void ToggleEquipmentPanel() {}

  // Hands a listed pane to timer 3 at once, which takes it off the list and
  // throws it away. The pane travels with its serial, so that a pane that is
  // gone by the time the timer fires is recognised and ignored.
  void PostRemoveListed(ObjectPane* pane);
  // The pane that timer 3's values name, or null when it is no longer alive
  // (or its address now belongs to another object).
  static ObjectPane* ListedPaneFromTimer(uintptr_t a, uintptr_t b);
};
