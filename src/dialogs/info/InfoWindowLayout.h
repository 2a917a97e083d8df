#pragma once
// The layout data that every information window and its tabbed pages share,
// read from "llinfo.txt": the background, the window's nine tabs, where a
// page's content, its own tab row and the title go, and the sub-tabs of the
// event, spell and skill, help and world-map pages. The first window that
// takes a use loads it; the last use given back forgets it.
#include <cstdint>

#include "core/Geometry.h"
#include "display/GrafPort.h"

constexpr int32_t kInfoWindowTabCount = 9;
constexpr int32_t kInfoEventSubTabs = 7;
constexpr int32_t kInfoSpellSkillSubTabs = 3;
constexpr int32_t kInfoHelpSubTabs = 2;
constexpr int32_t kInfoWorldSubTabs = 2;

// One tab: its button (relative to its tab dialog) and the layer shown over
// the background while it is current.
struct InfoTabLook {
  Rect button;
  PixMap buttonImage;
  Rect layer;
  PixMap layerImage;
};

struct InfoWindowLayoutData {
  PixMap background;
  Rect backgroundRect;  // on the screen
  // The rest relative to the background.
  Rect mainTab;
  InfoTabLook tabs[kInfoWindowTabCount];
  Rect content;
  Rect pageTab;
  Rect title;
  PixMap spellSkillTitle;
  PixMap eventTitle;
  InfoTabLook eventTabs[kInfoEventSubTabs];
  InfoTabLook spellSkillTabs[kInfoSpellSkillSubTabs];
  InfoTabLook helpTabs[kInfoHelpSubTabs];
  InfoTabLook worldTabs[kInfoWorldSubTabs];
};

// The names of the window's tab buttons in tab order; the layer control is
// the name with "R" added.
extern const char* const kInfoWindowTabNames[kInfoWindowTabCount];

// Adds a use; the first use loads the data (through the layout manager).
void LoadInfoWindowLayout();
// Gives a use back; the last one forgets the data. More releases than
// uses change nothing.
void ReleaseInfoWindowLayout();
int32_t InfoWindowLayoutUses();
const InfoWindowLayoutData& InfoWindowLayout();
