// The screen dimmer behind modal dialogs.
#include "panes/ScreenDimmer.h"

#include "panes/PaneRoles.h"
#include "panes/Screen.h"

const ClassInfo ScreenDimmer::classInfo(nullptr, &Pane::classInfo);

Pane* ScreenDimmer::Host() {
  if (Pane* bar = pane_roles::BottomBar()) return bar;
  Screen* s = Screen::GetInstance();
  return s ? s->RootPane() : nullptr;
}

ScreenDimmer::ScreenDimmer(uint8_t shade) : Pane(kCopyMode, 0), shade_(shade > 5 ? 5 : shade) {
  Screen* s = Screen::GetInstance();
  Pane* root = s ? s->RootPane() : nullptr;
  if (!root) return;
  Pane* parent = Host();
  Attach(*root->BoundsRect(), nullptr, parent);
  RegisterInput(nullptr, parent);
  if (!(TreeFlags() & kRegistered)) Detach();
}

ScreenDimmer::~ScreenDimmer() {
  if (TreeFlags() & kInTree) Detach();
  if (TreeFlags() & kRegistered) UnregisterInput();
  // What the dimmer darkened is drawn again.
  if (Pane* parent = Host()) parent->Invalidate(nullptr);
}

void ScreenDimmer::Draw() {
  if (!pane_roles::MainMenuPane()) {
    SetForeColorIndex(kShadeColours[shade_]);
    SetCopyMode(2);
    FillRect(BoundsRect());
    return;
  }
  // Over the main menu: stripes of the current pen colour on every other
  // row; the rows between stay 0, which copy mode 1 leaves transparent.
  SetCopyMode(1);
  const Rect* b = BoundsRect();
  for (int32_t v = b->top; v < b->bottom; v += 2) {
    const Rect row{v, b->left, v + 1, b->right};
    FillRect(&row);
  }
}
