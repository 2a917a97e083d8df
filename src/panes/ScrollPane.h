#pragma once
#include <cstdint>

#include "panes/Pane.h"

// A scroll bar: two arrows, the track and a thumb, drawn from the shared
// scroll-bar pieces. It belongs to a ScrollablePane, its parent, which it
// asks for the page step and tells to scroll; it never moves content itself.
class ScrollPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kMaxRange = 30000;
  static constexpr uint32_t kRepeatTimer = 0;
  static constexpr uint32_t kFirstRepeatMs = 200;
  static constexpr uint32_t kRepeatMs = 50;
  enum PartCode : int8_t { kNoPart = -1, kFirstArrow = 0, kTrackBefore = 1, kThumb = 2, kTrackAfter = 3, kSecondArrow = 4 };

  explicit ScrollPane(uint8_t axis);
  ~ScrollPane() override;

  void SetPosition(int32_t p);
  void SetRange(int32_t r);
  void Enable();
  void Disable();
  bool IsActive() const { return enabled_ && range_ >= 1; }
  int32_t Position() const { return position_; }
  int32_t Range() const { return range_; }
  uint8_t Axis() const { return axis_; }
  int8_t Highlighted() const { return highlighted_; }
  int8_t Pressed() const { return pressed_; }

  // The bar-local rectangle of a part (all zero when empty).
  Rect PartRect(int32_t part) const;
  int8_t PartAt(int32_t v, int32_t h) const;
  void CancelTracking();

  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event&) override { return false; }
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void Draw() override;

 private:
  void Press(int8_t part, int32_t v, int32_t h);
  void TrackStep();
  void SetHighlight(int8_t part);

  uint8_t axis_;
  int32_t position_ = 0;
  int32_t range_ = 0;
  uint8_t enabled_ = 1;
  int8_t highlighted_ = kNoPart;
  int8_t pressed_ = kNoPart;
  int32_t grabV_ = 0;
  int32_t grabH_ = 0;
};
