// The link-quality icon.
#include "world/ConnectionIndicator.h"

#include "panes/MainScreenLayout.h"

const ClassInfo ConnectionIndicator::classInfo(nullptr, &Pane::classInfo);

ConnectionIndicator::ConnectionIndicator(Pane* parent) : Pane(1, 0) {
  Resize(Rect{0, 0, kSize, kSize});
  Attach(MainLayout().pingRect, nullptr, parent);
  RegisterInput(nullptr, parent);
}

ConnectionIndicator::~ConnectionIndicator() = default;

int32_t ConnectionIndicator::IconFor(uint32_t average) {
  // An average of 0 is no measurement yet, not a perfect link.
  if (average == 0) return 2;
  if (average < 250) return 3;
  if (average < 350) return 2;
  if (average < 450) return 1;
  return 0;
}

void ConnectionIndicator::UpdateLatency(uint32_t answerMs) {
  // Both halves first: the sum of two large times must not wrap.
  average_ = average_ / 2 + answerMs / 2 + (average_ & answerMs & 1u);
  Invalidate(nullptr);
}

void ConnectionIndicator::Draw() {
  SetBackColor(0);
  EraseAll();
  const PixMap& icon = MainLayout().pingImages[CurrentIcon()];
  if (icon.pBaseAddr) DrawPixMap(&icon, &icon.bounds, &icon.bounds, 1, 0);
}
