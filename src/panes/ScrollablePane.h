#pragma once
#include <cstdint>

#include "panes/Pane.h"

class ScrollPane;

// The base of every pane whose content is larger than what it shows. It
// owns a horizontal and a vertical scroll bar (both always made, each shown
// only when asked for), keeps them in step with the content, and on a scroll
// moves the drawn pixels and repaints only the strip that came into view.
// Subclasses describe the content in steps (rows, lines, fixed pixels).
class ScrollablePane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint8_t kVertical = 0;
  static constexpr uint8_t kHorizontal = 1;

  ScrollablePane(uint8_t hasHorizontal, uint8_t hasVertical);
  ~ScrollablePane() override;

  // What the content says of itself, in steps. Answers are 32-bit: the
  // bars limit ranges and positions to 0 .. 30,000, so content taller than
  // 16-bit pixel counts still scrolls to its end.
  virtual int32_t GetContentRange(uint8_t) { return 0; }
  virtual int32_t GetContentPosition(uint8_t) { return 0; }
  virtual int32_t GetPageStep(uint8_t) { return 1; }
  virtual int32_t StepsToPixels(uint8_t, int32_t) { return 0; }
  virtual Point GetContentSize() { return Point{}; }
  virtual Point GetScrollDelta(uint8_t, int32_t, int32_t) { return Point{}; }
  virtual bool OnContentMouseEvent(Event&) { return false; }
  virtual bool OnContentKeyEvent(Event&) { return false; }
  virtual void DrawContent() {}
  virtual void OnScrollBarsChanged();

  void Resize(const Rect& r) override;
  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  void Draw() override;

  int32_t GetScrollRange(uint8_t axis) const;
  int32_t GetScrollPosition(uint8_t axis) const;
  void SetScrollBarPosition(int32_t p, uint8_t axis);
  void SetScrollBarRange(int32_t r, uint8_t axis);
  void ScrollTo(uint8_t axis, int32_t oldPosition, int32_t newPosition);
  void UpdateScrollBars();

  ScrollPane* Bar(uint8_t axis) const { return axis == kVertical ? vertical_ : horizontal_; }
  bool HasBar(uint8_t axis) const { return (axis == kVertical ? hasVertical_ : hasHorizontal_) != 0; }
  const Rect& ViewRect() const { return view_; }
  const Rect& ContentRect() const { return content_; }

 protected:
  Rect view_;
  Rect content_;

 private:
  bool PassToBar(ScrollPane* bar, Event& event);

  uint8_t hasHorizontal_;
  uint8_t hasVertical_;
  ScrollPane* horizontal_ = nullptr;
  ScrollPane* vertical_ = nullptr;
};
