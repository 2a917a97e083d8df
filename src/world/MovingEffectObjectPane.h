#pragma once
// A picture that flies from one object to another: the whole flight is
// worked out when the pane is made, as one screen point and one map cell per
// step; each step draws the next frame at the next point and moves the pane
// to that point's cell, so that it is drawn in order among the objects it
// passes. The tick after the last point tells the map view, which makes the
// target flash, and the pane leaves the map.
#include <cstdint>
#include <vector>

#include "world/MapGeometry.h"
#include "world/ObjectPane.h"

struct MovingEffectRecord;

class MovingEffectObjectPane : public ObjectPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kStepTimer = 0;
  // The map view's timer that flashes the struck object (A = its id).
  static constexpr uint32_t kMapFlashTimer = 6;
  // A point's cell is the one 10 pixels below it.
  static constexpr int32_t kCellPickDrop = 10;
  static constexpr int32_t kHotSpotDrop = 14;
  static constexpr int32_t kMaxHotSpot = 10000;
  // A formula's total time is kept to 0..60 s.
  static constexpr int32_t kMaxFlightTime = 60000;

  // Points are canvas pixels {v, h} of the two objects' cells, cells {y, x}.
  MovingEffectObjectPane(int32_t effectIndex, uint32_t sourceX, uint32_t sourceY, uint32_t targetId, Point source,
                         Point target, Point sourceCell, Point targetCell);
  ~MovingEffectObjectPane() override;

  void Start();
  void DrawStep();
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  int32_t GetStepCount() const { return static_cast<int32_t>(points_.size()); }
  int32_t GetCurrentStep() const { return currentStep_; }
  int32_t GetStepInterval() const { return stepInterval_; }
  int32_t GetDirection() const { return direction_; }
  uint32_t GetTargetId() const { return targetId_; }
  const std::vector<Point>& GetPath() const { return points_; }
  const std::vector<Cell>& GetCells() const { return cells_; }
  // The image frame of the next drawn step, as DrawStep picks it.
  int32_t NextImageFrame();

 private:
  void ComputePath(const MovingEffectRecord& record, Point source, Point target, Point sourceCell,
                   Point targetCell);
  Cell PickCell(Point point) const;

  uint32_t targetId_ = 0;
  int32_t frameCounter_ = -1;
  int32_t framesPerCycle_ = 1;
  int32_t directional_ = 0;
  int32_t direction_ = 0;
  uint8_t drawn_ = 0;
  int32_t currentStep_ = 0;
  int32_t stepInterval_ = 0;
  int32_t effectIndex_;
  // The effect's picture and palette entries, named once for every step.
  char pictureName_[24] = {};
  char paletteName_[24] = {};
  std::vector<Point> points_;
  std::vector<Cell> cells_;
};
