#pragma once
// The draw-order recorder of the map drawing tests: a log of which object
// was copied into the map view with which copy mode, filled either by the
// painter's copy function put in the canvas's place, or by recording
// figures that note each time the map view copies them.
#include <cstdint>
#include <vector>

#include "support/TestFigure.h"
#include "world/MapObjectPainter.h"

class DrawOrderRecorder {
 public:
  // A copy noted by a figure itself: the mode is the map view's, unknown to
  // the figure.
  static constexpr int32_t kModeUnknown = -1;
  struct Draw {
    uint32_t id;
    int32_t mode;
    bool operator==(const Draw&) const = default;
  };

  void Note(uint32_t id, int32_t mode = kModeUnknown) { draws.push_back({id, mode}); }
  void Clear() { draws.clear(); }
  // Stands in for the canvas in mapdraw::DrawObject.
  mapdraw::CopyParts Copier() {
    return [this](ObjectPane& pane, int32_t mode) { Note(pane.GetId(), mode); };
  }
  // Stands in for drawing one object in mapdraw::WalkObjects.
  std::function<void(ObjectPane&)> Drawer() {
    return [this](ObjectPane& pane) { Note(pane.GetId(), pane.GetCopyMode()); };
  }
  std::vector<uint32_t> Ids() const {
    std::vector<uint32_t> ids;
    for (const Draw& d : draws) ids.push_back(d.id);
    return ids;
  }

  std::vector<Draw> draws;
};

// A test figure that logs every copy of it into the map view: the view asks
// a pane for its part count once per copy.
class RecordingFigure : public TestFigure {
 public:
  RecordingFigure(DrawOrderRecorder& recorder, uint32_t id, uint32_t x, uint32_t y, uint8_t kind = kObjectMonster)
      : TestFigure(id, x, y, kind), recorder_(recorder) {}

  int32_t GetPartCount() override {
    recorder_.Note(GetId());
    return TestFigure::GetPartCount();
  }

 private:
  DrawOrderRecorder& recorder_;
};
