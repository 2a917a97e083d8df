// The information window's help page: which sub-page each sub-tab shows.
#include "dialogs/info/HelpInfoPane.h"

#include "dialogs/info/InfoTabbedPage.h"

// Class record for the runtime type lookup, with LayeredTabPane as the parent.
const ClassInfo HelpInfoPane::classInfo(nullptr, &LayeredTabPane::classInfo);

HelpInfoPane::HelpInfoPane(const char* title)
    : SessionLayeredTabPane(title), keyboard_(new KeyboardInfoPane), guide_(new GUIInfoPane) {}

HelpInfoPane::~HelpInfoPane() {
  // Both sub-pages go through ThrowInfoPane, the guide first.
  ThrowInfoPane(guide_);
  ThrowInfoPane(keyboard_);
}

bool HelpInfoPane::LoadGuideTable(const MetaTable& table) { return guide_ && guide_->LoadRows(&table); }

// Only sub-tabs 0 and 1 name a page, so ShowPage and HidePage ignore any other tab.
Pane* HelpInfoPane::SubPage(int32_t tab) const {
  if (tab == kKeyboardTab) return keyboard_;
  if (tab == kGuideTab) return guide_;
  return nullptr;
}

void HelpInfoPane::ShowPage(int32_t tab) {
  if (Pane* page = SubPage(tab)) page->Show();
}

void HelpInfoPane::HidePage(int32_t tab) {
  if (Pane* page = SubPage(tab)) page->Hide();
}
