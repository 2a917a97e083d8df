#pragma once
// The information window's world and town map page.
#include <cstdint>

#include "dialogs/info/InfoTabbedPage.h"
#include "panes/Pane.h"

// The world-map page's view opens under a parent and closes again.
class WorldMapInfoPane : public Pane {
 public:
  DECLARE_CLASSINFO()
  WorldMapInfoPane();
  void Open(Pane* parent) { parent_ = parent; }
  void Close() { parent_ = nullptr; }
  Pane* OpenUnder() const { return parent_; }

 private:
  Pane* parent_ = nullptr;
};

class NewWorldMapInfoPane : public InfoTabbedPage {
 public:
  DECLARE_CLASSINFO()
  explicit NewWorldMapInfoPane(const char* title);
  WorldMapInfoPane* MapView() const { return static_cast<WorldMapInfoPane*>(View()); }
};
