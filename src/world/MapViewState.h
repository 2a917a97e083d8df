#pragma once
// The map view's own state without the pane tree: the dirty-cell list the
// drawing consumes, the fade level and its steps, the group highlight
// switch and the view request packet. The map view pane forwards to these,
// so they are tested (and benchmarked) without panes.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/Geometry.h"

// Cells whose ground must be redrawn, {y, x}; never more than kCapacity.
class DirtyCellList {
 public:
  static constexpr int32_t kCapacity = 1024;

  // False (nothing listed) once the list is full.
  bool Add(int32_t y, int32_t x);
  void Clear() { count_ = 0; }
  int32_t Count() const { return count_; }
  const Point& At(int32_t i) const { return cells_[static_cast<size_t>(i)]; }

 private:
  std::array<Point, kCapacity> cells_{};
  int32_t count_ = 0;
};

// The fade of the whole view: level 0 (dark) to 32 (plain). Each step gives
// the copy mode with which the screen composes the view.
class MapFade {
 public:
  static constexpr uint32_t kFullLevel = 32;
  static constexpr int32_t kFirstFadeMode = 10;
  static constexpr int32_t kPlainMode = 0;
  static constexpr uint32_t kStepInterval = 50;

  uint32_t Level() const { return level_ > kFullLevel ? kFullLevel : level_; }
  void SetLevel(uint32_t level) { level_ = level; }
  // One step darker: the mode for the current level, then the level drops
  // by one; *again tells whether another step follows.
  int32_t StepOut(bool* again);
  // One step lighter: the mode for the current level (plain at the full
  // level), then the level rises by one; *again as above.
  int32_t StepIn(bool* again);

 private:
  uint32_t level_ = kFullLevel;
};

// Whether the group members are shown highlighted, switched by timer 5.
class GroupHighlight {
 public:
  enum class Action { None, TurnOn, TurnOff };
  static constexpr uintptr_t kStart = 0;
  static constexpr uintptr_t kEnd = 1;
  static constexpr uint32_t kDuration = 1000;

  // What a timer value asks for in the current state (and the new state).
  Action OnTimer(uintptr_t value);
  bool IsOn() const { return on_; }

 private:
  bool on_ = false;
};

// Client packet 0x05: the map view asks for the cells of a rectangle, with
// the checksum of what it holds.
namespace viewrequest {
constexpr uint8_t kOpcode = 0x05;
constexpr size_t kBytes = 10;
// Left and top as u16, width and height as u8 (cut to 8 bits), checksum as
// u24, big-endian.
std::array<uint8_t, kBytes> Build(const Rect& cells, uint32_t checksum);
}  // namespace viewrequest

// The light table's hour slot: two per hour, at most 24.
int32_t LightHourSlot(uint8_t hour);
