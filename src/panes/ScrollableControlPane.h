#pragma once
#include <cstdint>

#include "panes/ControlPane.h"

class ScrollablePane;

// Puts a scrollable pane (a list, a text view) into a dialog as a control.
// The host sits at the control's origin and gets every event the dialog
// hands the control, unchanged, and the control's timers.
class ScrollableControlPane : public ControlPane {
 public:
  DECLARE_CLASSINFO()

  // Takes the host over and gives it the frame rect.
  ScrollableControlPane(const Rect* rect, ScrollablePane* host);
  // The host leaves through the bin.
  ~ScrollableControlPane() override;

  void SetScrollRange(int32_t value, uint8_t axis);
  void SetScrollPosition(int32_t value, uint8_t axis);
  int32_t GetScrollRange(uint8_t axis) const;
  int32_t GetScrollPosition(uint8_t axis) const;

  void Resize(const Rect& r) override;
  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void Draw() override;
  void LoseFocus() override;
  void GainFocus() override;
  uint8_t HitTest(Point p) const override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  ScrollablePane* Host() const { return host_; }
  bool IsFocused() const { return focused_ != 0; }

 private:
  ScrollablePane* host_;
  uint8_t focused_ = 0;
};
