#pragma once
// The information window's tabbed page base: a page with sub-tabs and one
// content pane that the window attaches at the content rectangle, and the
// helper that hands the window's panes to the bin.
#include <cstdint>

#include "dialogs/info/SessionLayeredTabPane.h"
#include "panes/Pane.h"

// Takes a pane out of both trees and hands it to the bin.
void ThrowInfoPane(Pane* pane);

// A tabbed page with one content pane that the window attaches at the
// content rectangle.
class InfoTabbedPage : public SessionLayeredTabPane {
 public:
  DECLARE_CLASSINFO()
  explicit InfoTabbedPage(const char* title);
  ~InfoTabbedPage() override;
  Pane* View() const { return view_; }

 protected:
  // The page owns its view from here on.
  void SetView(Pane* view) { view_ = view; }

 private:
  Pane* view_ = nullptr;
};
