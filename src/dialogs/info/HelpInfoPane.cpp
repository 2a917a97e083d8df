// The information window's help page with its keyboard and interface-guide
// sub-pages.
#include "dialogs/info/HelpInfoPane.h"

const ClassInfo KeyboardInfoPane::classInfo(nullptr, &DialogPane::classInfo);
const ClassInfo GUIInfoPane::classInfo(nullptr, &DialogPane::classInfo);
const ClassInfo HelpInfoPane::classInfo(nullptr, &LayeredTabPane::classInfo);

KeyboardInfoPane::KeyboardInfoPane() : DialogPane("KeyboardInfo", 1, 1) {}

GUIInfoPane::GUIInfoPane() : DialogPane("GUIInfo", 1, 1) {}

HelpInfoPane::HelpInfoPane(const char* title)
    : SessionLayeredTabPane(title), keyboard_(new KeyboardInfoPane), guide_(new GUIInfoPane) {}

HelpInfoPane::~HelpInfoPane() {
  ThrowInfoPane(guide_);
  ThrowInfoPane(keyboard_);
}
