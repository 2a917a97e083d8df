// The information window's spell and skill pages.
#include "dialogs/info/SpellSkillInfoPane.h"

const ClassInfo SpellSkillInfoPane::classInfo(nullptr, &InfoTabbedPage::classInfo);

SpellSkillInfoPane::SpellSkillInfoPane(const char* title, const char*, uint8_t spell)
    : InfoTabbedPage(title), spell_(spell) {
  SetView(new Pane(1, 0));
}

void SpellSkillInfoPane::ClearLists() {
  records_.clear();
  loaded_ = 0;
}
