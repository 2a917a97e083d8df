// The information window's world and town map page.
#include "dialogs/info/NewWorldMapInfoPane.h"

const ClassInfo WorldMapInfoPane::classInfo(nullptr, &Pane::classInfo);
const ClassInfo NewWorldMapInfoPane::classInfo(nullptr, &InfoTabbedPage::classInfo);

WorldMapInfoPane::WorldMapInfoPane() : Pane(1, 0) {}

NewWorldMapInfoPane::NewWorldMapInfoPane(const char* title) : InfoTabbedPage(title) { SetView(new WorldMapInfoPane); }
