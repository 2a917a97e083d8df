#pragma once
// A map view for the object panes' tests: it records what the panes ask of
// it, finds objects in an object list the test gives it, and removes and
// disposes of panes the way the map view does. It publishes itself while it
// lives.
#include <cstdint>
#include <map>
#include <vector>

#include "core/Geometry.h"
#include "world/MapGeometry.h"
#include "world/MapViewInterface.h"

class ObjectList;

class FakeMapView : public MapViewInterface {
 public:
  struct TimerCall {
    uint32_t id;
    uint32_t interval;
    uintptr_t a;
    uintptr_t b;
  };

  FakeMapView();
  ~FakeMapView() override;

  ObjectPane* FindObject(uint32_t id) override;
  void InvalidateMapRect(const Rect& rect) override { dirty.push_back(rect); }
  void SetMapTimer(uint32_t id, uint32_t interval, uintptr_t a, uintptr_t b) override {
    timers.push_back({id, interval, a, b});
  }
  void PlaceObject(ObjectPane* pane) override { placed.push_back(pane); }
  void DisposeObject(ObjectPane* pane) override;
  uint8_t GetStaticTileDrawFlags(uint16_t tile) override {
    auto it = drawFlags.find(tile);
    return it == drawFlags.end() ? 0 : it->second;
  }
  bool IsBusy() override { return busy; }
  // Moves the entry in the list the test gave, as the map view does.
  void MoveObjectCell(ObjectPane* pane, int32_t oldY, int32_t oldX, int32_t newY, int32_t newX) override;
  void RemoveObject(ObjectPane* pane) override;
  void RemoveBalloon(Pane* balloon) override { removedBalloons.push_back(balloon); }
  Point CellToPanePoint(int32_t x, int32_t y) override { return geometry.CellToPanePoint(Cell{x, y}); }
  Cell PanePointToCell(Point point) override { return geometry.PanePointToCell(point); }
  bool ListObject(ObjectPane* pane) override;
  ObjectPane* GetPlayer() const override { return player; }
  Rect ViewBounds() override { return viewBounds; }
  void CancelPath() override { ++cancelledPaths; }
  void StartChase(uint32_t id) override { chases.push_back(id); }
  void NoteObjectMoved(ObjectPane* pane) override { overviewMoves.push_back(pane); }
  void ToggleEquipmentPanel() override { ++equipmentToggles; }

  // Runs the recorded timer-3 hand-overs as the map view would: a pane still
  // alive leaves the list and is disposed of; a dead one is skipped. Answers
  // how many were removed.
  int RunRemoveTimers();

  ObjectList* list = nullptr;
  bool busy = false;
  std::map<uint16_t, uint8_t> drawFlags;
  std::vector<Rect> dirty;
  std::vector<TimerCall> timers;
  std::vector<ObjectPane*> placed;
  std::vector<ObjectPane*> disposed;
  struct CellMove {
    ObjectPane* pane;
    Cell from, to;
  };
  std::vector<CellMove> cellMoves;
  std::vector<ObjectPane*> removed;
  std::vector<Pane*> removedBalloons;
  MapGeometry geometry;  // what CellToPanePoint answers through
  ObjectPane* player = nullptr;
  Rect viewBounds{0, 0, 480, 640};
  int cancelledPaths = 0;
  std::vector<uint32_t> chases;
  std::vector<ObjectPane*> overviewMoves;
  int equipmentToggles = 0;
};
