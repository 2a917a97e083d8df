// The scrollable pane: bar placement, the content's placement, scrolling
// by moving pixels, and the routing of input to the bars and the content.
#include "panes/ScrollablePane.h"

#include <algorithm>

#include "core/Event.h"
#include "panes/BlackHole.h"
#include "panes/ScrollPane.h"

const ClassInfo ScrollablePane::classInfo(nullptr, &Pane::classInfo);

ScrollablePane::ScrollablePane(uint8_t hasHorizontal, uint8_t hasVertical)
    : Pane(1, 0), hasHorizontal_(hasHorizontal), hasVertical_(hasVertical) {
  horizontal_ = new ScrollPane(kHorizontal);
  vertical_ = new ScrollPane(kVertical);
}

// The bars are destroyed directly, not through the bin.
ScrollablePane::~ScrollablePane() {
  BlackHole::DestroyPaneNow(horizontal_);
  BlackHole::DestroyPaneNow(vertical_);
}

// The bars run along the bottom and right edges, and the corner square is left to neither. For r
// {0, 0, 100, 200}, thickness 16 and both bars, the horizontal bar is {84, 0, 100, 184}, the
// vertical bar {0, 184, 84, 200} and view_ {0, 0, 84, 184}.
void ScrollablePane::Resize(const Rect& r) {
  const int32_t t = scrollBarThickness;
  int32_t height = r.Height(), width = r.Width();
  if (hasHorizontal_) {
    horizontal_->SetFrame(Rect{r.bottom - t, r.left, r.bottom, r.right - (hasVertical_ ? t : 0)});
    height -= t;
  }
  if (hasVertical_) {
    vertical_->SetFrame(Rect{r.top, r.right - t, r.bottom - (hasHorizontal_ ? t : 0), r.right});
    width -= t;
  }
  Canvas::Resize(r);
  // view_ must be set before the content is placed, since the placement reads it. A pane thinner
  // than the bars gives an empty view, not a negative one.
  view_ = Rect{0, 0, std::max(height, 0), std::max(width, 0)};
  OnScrollBarsChanged();
  UpdateScrollBars();
}

// Content that fits starts at the view's low edge. Larger content is offset by the position in
// pixels, but is pinned so that its end never pulls back inside the view. Example: extent 500,
// view 0..100, offset 450 gives 50 < 100, so first is -400 and last is 100. With offset 100, first
// is -100 and last is 400.
void ScrollablePane::OnScrollBarsChanged() {
  const Point size = GetContentSize();
  auto place = [this](uint8_t axis, int32_t extent, int32_t low, int32_t high, int32_t& first, int32_t& last) {
    if (extent <= high - low) {
      first = low;
    } else {
      const int32_t o = StepsToPixels(axis, GetContentPosition(axis));
      first = extent - o + low < high ? high - extent : low - o;
    }
    last = first + extent;
  };
  place(kVertical, size.v, view_.top, view_.bottom, content_.top, content_.bottom);
  place(kHorizontal, size.h, view_.left, view_.right, content_.left, content_.right);
}

// Content answers are clamped to 0..30,000 before they reach the bars. The content is re-placed
// after each change, and all ranges are set before any position is compared.
void ScrollablePane::UpdateScrollBars() {
  for (uint8_t axis : {kHorizontal, kVertical}) {
    const int32_t r = std::clamp<int32_t>(GetContentRange(axis), 0, ScrollPane::kMaxRange);
    if (r != Bar(axis)->Range()) {
      Bar(axis)->SetRange(r);
      OnScrollBarsChanged();
    }
  }
  for (uint8_t axis : {kHorizontal, kVertical}) {
    const int32_t p = std::clamp<int32_t>(GetContentPosition(axis), 0, ScrollPane::kMaxRange);
    if (p != Bar(axis)->Position()) {
      Bar(axis)->SetPosition(p);
      OnScrollBarsChanged();
    }
  }
}

int32_t ScrollablePane::GetScrollRange(uint8_t axis) const { return Bar(axis) ? Bar(axis)->Range() : 0; }
int32_t ScrollablePane::GetScrollPosition(uint8_t axis) const { return Bar(axis) ? Bar(axis)->Position() : 0; }

void ScrollablePane::SetScrollBarPosition(int32_t p, uint8_t axis) {
  if (Bar(axis)) Bar(axis)->SetPosition(p);
}

void ScrollablePane::SetScrollBarRange(int32_t r, uint8_t axis) {
  if (Bar(axis)) Bar(axis)->SetRange(r);
}

// The bar moves first, then the delta is asked for. Pending repaints shift with the pixels, the
// view's pixels move, and content_ moves by the same delta. Only the strip that was uncovered is
// marked dirty, except that a real horizontal move repaints the whole pane.
void ScrollablePane::ScrollTo(uint8_t axis, int32_t oldPosition, int32_t newPosition) {
  SetScrollBarPosition(newPosition, axis);
  const Point d = GetScrollDelta(axis, oldPosition, newPosition);
  // Repaints still due move with the content.
  OffsetDirtyRegion(d.h, d.v);
  Region uncovered;
  BeginDraw();
  ScrollRect(&view_, d.h, d.v, &uncovered);
  EndDraw();
  content_.top += d.v;
  content_.bottom += d.v;
  content_.left += d.h;
  content_.right += d.h;
  InvalidateOnScreen(view_);
  AddDirtyRegion(uncovered);
  if (axis == kHorizontal && oldPosition != newPosition) Invalidate(nullptr);
}

void ScrollablePane::Draw() {
  Region saved;
  GetClipRegion(&saved);
  Rect view = view_;
  // The content stops short of the vertical bar.
  if (hasVertical_) view.right -= 5;
  Region clip(saved);
  clip.IntersectRect(view);
  SetClipRegion(&clip);
  DrawContent();
  SetClipRegion(&saved);
}

// The error is checked before each bar, so a failure in Pane::Attach or in attaching the
// horizontal bar stops the vertical one from being attached. Bars not asked for are never
// attached.
void ScrollablePane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  Pane::Attach(frame, sibling, parent);
  for (uint8_t axis : {kHorizontal, kVertical}) {
    if (GetFatalError() != 0) {
      RecordFailure();
      return;
    }
    if (!HasBar(axis)) continue;
    Rect f;
    Bar(axis)->GetFrame(&f);
    Bar(axis)->Attach(f, nullptr, this);
  }
}

void ScrollablePane::Detach() {
  // Only bars that are actually in the tree are detached, so bars that were never attached are
  // skipped.
  for (uint8_t axis : {kHorizontal, kVertical})
    if (HasBar(axis) && (Bar(axis)->TreeFlags() & kInTree)) Bar(axis)->Detach();
  Pane::Detach();
}

// The event is shifted into bar-local coordinates and shifted back afterwards, so later handlers
// see pane coordinates.
bool ScrollablePane::PassToBar(ScrollPane* bar, Event& event) {
  Rect f;
  bar->GetFrame(&f);
  event.v -= f.top;
  event.h -= f.left;
  const bool handled = bar->OnMouseEvent(event);
  bar->TrackMouseCapture(event);
  event.v += f.top;
  event.h += f.left;
  return handled;
}

// Input is offered to the horizontal bar, then the vertical bar, then the content, stopping at the
// first that handles it. A wheel moves the vertical bar by wheelSteps (old 10, steps 3 gives 7)
// only when the result stays within 0..range and differs from the old position. Content events are
// made relative to view_.
bool ScrollablePane::OnMouseEvent(Event& event) {
  bool handled = false;
  if (hasHorizontal_) handled = PassToBar(horizontal_, event);
  if (!handled && hasVertical_) {
    if (event.kind == kWheel) {
      const int32_t old = vertical_->Position();
      const int32_t next = old - event.wheelSteps;
      if (next >= 0 && next <= vertical_->Range() && next != old) ScrollTo(kVertical, old, next);
      // The wheel is offered to the content as well.
    } else {
      handled = PassToBar(vertical_, event);
    }
  }
  if (!handled) {
    event.v -= view_.top;
    event.h -= view_.left;
    handled = OnContentMouseEvent(event);
    TrackMouseCapture(event);
    event.v += view_.top;
    event.h += view_.left;
  }
  return handled;
}

// Keys follow the same order as mouse events: the horizontal bar, then the vertical bar, then the
// content.
bool ScrollablePane::OnKeyEvent(Event& event) {
  bool handled = false;
  if (hasHorizontal_) handled = horizontal_->OnKeyEvent(event);
  if (!handled && hasVertical_) handled = vertical_->OnKeyEvent(event);
  if (!handled) handled = OnContentKeyEvent(event);
  return handled;
}
