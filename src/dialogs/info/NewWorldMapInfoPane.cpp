// The world-map page's tab switch.
#include "dialogs/info/NewWorldMapInfoPane.h"

// Creates one world-map view for the page. Switching tabs points that same view at a world half,
// sets map 1 and repaints it.
const ClassInfo NewWorldMapInfoPane::classInfo(nullptr, &InfoTabbedPage::classInfo);

NewWorldMapInfoPane::NewWorldMapInfoPane(const char* title) : InfoTabbedPage(title) {
  SetView(new WorldMapInfo_Normal_Pane);
}

void NewWorldMapInfoPane::ShowPage(int32_t tab) {
  if (tab != 0 && tab != 1) return;
  WorldMapInfo_Normal_Pane* content = MapView();
  content->SetWorld(tab);
  content->SetMap(1);
  content->Invalidate(nullptr);
}
