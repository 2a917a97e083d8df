// The map view's pane-free state: dirty cells, fade steps, group highlight
// switch and the view request bytes.
#include "world/MapViewState.h"

// Keeps the map view's pane-free logic: a bounded dirty-cell list, fade steps that each give a
// copy mode, a highlight switch driven by timer values, the bytes of the view request and the
// light table's hour slot. Add refuses a cell once kCapacity entries are held and leaves the list
// unchanged.
bool DirtyCellList::Add(int32_t y, int32_t x) {
  if (count_ >= kCapacity) return false;
  cells_[static_cast<size_t>(count_++)] = Point{y, x};
  return true;
}

int32_t MapFade::StepOut(bool* again) {
  const uint32_t level = Level();
  // Level 3 returns mode 13 and leaves level 2; level 0 returns 10, keeps 0 and clears *again.
  const int32_t mode = kFirstFadeMode + static_cast<int32_t>(level);
  *again = level > 0;
  level_ = *again ? level - 1 : level;
  return mode;
}

int32_t MapFade::StepIn(bool* again) {
  const uint32_t level = Level();
  // At kFullLevel or above, even when the stored value is larger, plain mode is returned and the
  // level stays. Level 31 gives mode 41 and rises to 32 with *again set, so the next call returns
  // plain and stops.
  const int32_t mode = level >= kFullLevel ? kPlainMode : kFirstFadeMode + static_cast<int32_t>(level);
  *again = level < kFullLevel;
  level_ = *again ? level + 1 : level;
  return mode;
}

// A start while already on, or an end while off, is ignored, so a repeated value never switches
// twice.
GroupHighlight::Action GroupHighlight::OnTimer(uintptr_t value) {
  if (value == kStart && !on_) {
    on_ = true;
    return Action::TurnOn;
  }
  if (value == kEnd && on_) {
    on_ = false;
    return Action::TurnOff;
  }
  return Action::None;
}

namespace viewrequest {
std::array<uint8_t, kBytes> Build(const Rect& cells, uint32_t checksum) {
  std::array<uint8_t, kBytes> out{};
  const uint32_t left = static_cast<uint32_t>(cells.left);
  const uint32_t top = static_cast<uint32_t>(cells.top);
  out[0] = kOpcode;
  // Only the low 16 bits of left and top are sent. Width and height are cut to 8 bits, so a span
  // of 256 sends 0, and the checksum's top byte is dropped.
  out[1] = static_cast<uint8_t>(left >> 8);
  out[2] = static_cast<uint8_t>(left);
  out[3] = static_cast<uint8_t>(top >> 8);
  out[4] = static_cast<uint8_t>(top);
  out[5] = static_cast<uint8_t>(cells.right - cells.left);
  out[6] = static_cast<uint8_t>(cells.bottom - cells.top);
  out[7] = static_cast<uint8_t>(checksum >> 16);
  out[8] = static_cast<uint8_t>(checksum >> 8);
  out[9] = static_cast<uint8_t>(checksum);
  return out;
}
}  // namespace viewrequest

int32_t LightHourSlot(uint8_t hour) {
  // Hours 0 to 12 give slots 0 to 24; hour 13 and later give 24.
  const int32_t slot = static_cast<int32_t>(hour) * 2;
  return slot > 24 ? 24 : slot;
}
