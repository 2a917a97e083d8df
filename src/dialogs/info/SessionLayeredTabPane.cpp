// The information window's tab dialog base.
#include "dialogs/info/SessionLayeredTabPane.h"

SessionLayeredTabPane::SessionLayeredTabPane(const char* title) : LayeredTabPane(title) {}

// HidePage runs before currentTab_ changes, so it gets the outgoing tab, or -1 when no tab is
// current.
void SessionLayeredTabPane::SetCurrentTab(int32_t tab, int32_t keepLayer) {
  HidePage(currentTab_);
  currentTab_ = tab;
  ShowPage(tab);
  shownTab_ = tab;
  if (keepLayer == 0) ShowLayer(tab);
}

void SessionLayeredTabPane::ShowTab(int32_t tab) {
  currentTab_ = tab;
  ShowPage(tab);
  shownTab_ = tab;
}

void SessionLayeredTabPane::HideCurrentPage() {
  HidePage(currentTab_);
  currentTab_ = -1;
}

// The tab and keepLayer ride as the timer's two values and come back as a and b in OnTimer.
void SessionLayeredTabPane::ArmTabSwitch(int32_t tab, int32_t keepLayer) {
  SetTimer(kSwitchTabTimer, 0, static_cast<uintptr_t>(tab), static_cast<uintptr_t>(keepLayer));
}

bool SessionLayeredTabPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  if (id != kSwitchTabTimer) return LayeredTabPane::OnTimer(id, a, b);
  // A negative tab cast to uintptr_t exceeds TabCount and is dropped, but the timer still counts
  // as handled.
  if (a < static_cast<uintptr_t>(TabCount())) SetCurrentTab(static_cast<int32_t>(a), static_cast<int32_t>(b));
  return true;
}
