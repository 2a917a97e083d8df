#pragma once
// The information window's world-map page of every edition but the one
// with code 1: a tabbed page with one tab per world half (east, west) over
// one world-half picture.
#include <cstdint>

#include "dialogs/info/InfoTabbedPage.h"
#include "dialogs/info/WorldMapInfo_Normal_Pane.h"

class NewWorldMapInfoPane : public InfoTabbedPage {
 public:
  DECLARE_CLASSINFO()
  explicit NewWorldMapInfoPane(const char* title);

  // Tab 0 shows the east half, tab 1 the west half; others nothing.
  void ShowPage(int32_t tab) override;
  void HidePage(int32_t) override {}

  WorldMapInfo_Normal_Pane* MapView() const { return static_cast<WorldMapInfo_Normal_Pane*>(View()); }
};
