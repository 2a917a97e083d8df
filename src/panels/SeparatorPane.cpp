// The separator between the message box and the side panel's pages.
#include "panels/SeparatorPane.h"

#include <algorithm>

#include "core/Event.h"
#include "panes/MainScreenLayout.h"

const ClassInfo SeparatorPane::classInfo(nullptr, &Pane::classInfo);

// Nothing is held yet, so SetPanes resets only this pane's own bottom.
SeparatorPane::SeparatorPane(Pane* upper, Pane* lower) : Pane(1, 0) { SetPanes(upper, lower); }

SeparatorPane::~SeparatorPane() = default;

Rect SeparatorPane::DefaultFrame() {
  const MainScreenLayout& L = MainLayout();
  const Rect& si = L.separatorInitRect;
  return Rect{si.top, si.left, si.bottom + L.separatorOffset - 2, si.right};
}

int32_t SeparatorPane::DefaultUpperBottom() { return MainLayout().separatorInitRect.bottom - 2; }

void SeparatorPane::SetBottom(Pane* pane, int32_t bottom) {
  if (!pane) return;
  Rect frame;
  pane->GetFrame(&frame);
  frame.bottom = bottom;
  pane->SetFrame(frame);
}

void SeparatorPane::SetPanes(Pane* upper, Pane* lower) {
  // Both bottoms are reset before the new panes are stored, so it is the old upper pane that gets
  // its height back.
  SetBottom(this, DefaultFrame().bottom);
  SetBottom(upper_.Get(), DefaultUpperBottom());
  upper_ = LiveRef<Pane>(upper);
  lower_ = LiveRef<Pane>(lower);
}

bool SeparatorPane::OnMouseEvent(Event& event) {
  Pane* upper = upper_.Get();
  // Without both panes no event is taken, so no drag can start.
  if (!upper || !lower_.Get()) return false;
  const MainScreenLayout& L = MainLayout();
  const int32_t k = L.separatorOffset;
  const int32_t lowest = L.separatorInitRect.top;
  if (event.kind == kLeftDown && !dragging_) {
    const Rect* b = BoundsRect();
    // A press starts a drag only when it falls inside the bar's own bounds.
    if (event.v < b->top || event.v >= b->bottom || event.h < b->left || event.h >= b->right) return false;
    dragging_ = 1;
    return true;
  }
  if (event.kind == kMouseMove && dragging_) {
    Rect frame;
    GetFrame(&frame);
    const int32_t top = frame.top;
    // Upper bound first, so that a layout whose bounds cross still keeps the
    // pointer at or below the top and the rounding works on a distance >= 0.
    const int32_t p = std::max(lowest, std::min(event.v + top, L.separatorRect.bottom - kLineHeight - k));
    const int32_t distance = std::max(0, p - top);
    // The distance is rounded down to whole 12-pixel lines. With a top of 100 and the pointer at v
    // = 29, p is 129, the distance is 29, and the line lands at 124; the upper pane then ends at
    // 136.
    const int32_t line =
        std::clamp(top + distance / kLineHeight * kLineHeight, lowest, std::max(lowest, L.separatorRect.bottom));
    // The bar stays separatorOffset below the upper pane's bottom.
    SetBottom(this, line + kLineHeight + k);
    Invalidate(nullptr);
    SetBottom(upper, line + kLineHeight);
    return true;
  }
  if (event.kind == kLeftUp && dragging_) {
    // Releasing the button restores both default bottoms, so a drag never lasts past the release.
    SetBottom(this, DefaultFrame().bottom);
    SetBottom(upper, DefaultUpperBottom());
    Invalidate(nullptr);
    dragging_ = 0;
    return true;
  }
  return false;
}

void SeparatorPane::Draw() {
  SetBackColor(0);
  EraseAll();
  const PixMap& image = MainLayout().separatorImage;
  if (!image.pBaseAddr) return;
  const Rect* b = BoundsRect();
  // Only the bottom h rows of the image are drawn, aligned to the pane's bottom edge.
  const int32_t h = std::min(b->Height(), image.bounds.Height());
  if (h <= 0) return;
  const Rect from{image.bounds.bottom - h, image.bounds.left, image.bounds.bottom, image.bounds.right};
  const Rect to{b->bottom - h, b->left, b->bottom, b->right};
  DrawPixMap(&image, &from, &to, 0, 0);
}
