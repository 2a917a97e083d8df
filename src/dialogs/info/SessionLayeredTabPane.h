#pragma once
// The tab dialog base of the information window and of its tabbed pages: it
// shows and hides a page's content when its tab changes, and switches tabs
// by a deferred timer, so that a switch never runs inside the handler that
// asked for it.
#include <cstdint>

#include "panes/TabPane.h"

class SessionLayeredTabPane : public LayeredTabPane {
 public:
  // The deferred switch: values (tab, keepLayer).
  static constexpr uint32_t kSwitchTabTimer = 0;

  explicit SessionLayeredTabPane(const char* title);
  ~SessionLayeredTabPane() override = default;

  // What a tab shows and hides; nothing here.
  virtual void ShowPage(int32_t /*tab*/) {}
  virtual void HidePage(int32_t /*tab*/) {}

  // Hides the current tab's page, shows the tab's; with keepLayer 0 also
  // shows the tab's layer.
  void SetCurrentTab(int32_t tab, int32_t keepLayer);
  // A click or hot key: the tab dialog shows the layer itself right after.
  void SelectTab(int32_t tab) override { SetCurrentTab(tab, 1); }
  // Shows the tab's page and makes it current, leaving the page shown
  // before as it is.
  void ShowTab(int32_t tab);
  // Hides the current tab's page; no tab is current after it.
  void HideCurrentPage();
  // Selects the tab with its layer on the next dispatcher pass.
  void ArmTabSwitch(int32_t tab, int32_t keepLayer);

  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  int32_t CurrentTab() const { return currentTab_; }
  int32_t ShownTab() const { return shownTab_; }
  // A page shown anew forgets the sub-tab it showed last.
  void ForgetShownTab() { shownTab_ = -1; }

 private:
  int32_t currentTab_ = -1;
  int32_t shownTab_ = -1;
};
