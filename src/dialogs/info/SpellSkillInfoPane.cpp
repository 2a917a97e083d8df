// The information window's spell and skill pages.
#include "dialogs/info/SpellSkillInfoPane.h"

#include "dialogs/info/InfoPlayer.h"
#include "dialogs/info/SpellSkillConstraint.h"
#include "dialogs/info/SpellSkillViewPane.h"
#include "platform/CodePage.h"

const ClassInfo SpellSkillInfoPane::classInfo(nullptr, &InfoTabbedPage::classInfo);

// A null prefix counts as empty.
SpellSkillInfoPane::SpellSkillInfoPane(const char* title, const char* imagePrefix, uint8_t spell)
    : InfoTabbedPage(title), spell_(spell), imagePrefix_(plat::CutText(imagePrefix ? imagePrefix : "", kPrefixBytes)) {
  // The page keeps its own pointer to the view it hands to SetView, for the list and picture calls
  // below.
  view_ = new SpellSkillViewPane(spell);
  SetView(view_);
}

void SpellSkillInfoPane::ClearLists() {
  for (auto& list : tabLists_) list.clear();
  loaded_ = 0;
  // Whatever the current sub-tab, the view must not keep the records.
  view_->SetList({}, 0, 0);
}

void SpellSkillInfoPane::AddConstraint(SpellSkillConstraint* record) {
  if (!record) return;
  // GetTab returns 0, 1 or 2, so the index always falls within the three lists.
  tabLists_[record->GetTab()].push_back(record);
}

void SpellSkillInfoPane::SetLoaded(uint8_t loaded) {
  loaded_ = loaded;
  // Clearing the flag leaves the view showing what it had.
  if (loaded_) FillView(CurrentTab());
}

const std::vector<SpellSkillConstraint*>& SpellSkillInfoPane::TabList(int32_t tab) const {
  static const std::vector<SpellSkillConstraint*> none;
  return tab >= 0 && tab < kSubTabs ? tabLists_[tab] : none;
}

void SpellSkillInfoPane::FillView(int32_t tab) {
  if (tab < 0 || tab >= kSubTabs) return;
  // Only the monk's third sub-tab is grouped: class 5 and tab 2 give SetList(list, 1, 3), any
  // other case gives (list, 0, 0).
  const bool grouped = tab == 2 && classNumber_ == kMonkClass;
  view_->SetList(tabLists_[tab], grouped ? 1 : 0, grouped ? kMonkGroups : 0);
}

std::string SpellSkillInfoPane::BuildImageName(int32_t characterClass, int32_t tab) const {
  static const char kClassLetters[] = "wrzpm";
  // Class 2, tab 1 and prefix "lssp" give "lssprm.epf"; class 0 or 6 gives an empty name.
  if (characterClass < 1 || characterClass > 5 || tab < 0 || tab >= kSubTabs) return {};
  if (tab == 2) return kSecondLevelImage;
  std::string name = imagePrefix_ + kClassLetters[characterClass - 1];
  if (tab == 1) name += 'm';
  return name + ".epf";
}

void SpellSkillInfoPane::ShowPage(int32_t tab) {
  if (tab < 0 || tab >= kSubTabs) return;
  // Without an equipment window the class stays what it said last.
  bool equipped = false;
  if (const InfoPlayer* player = InfoPlayer::Installed()) {
    if (const std::optional<InfoProfile> profile = player->Profile()) {
      equipped = true;
      classNumber_ = profile->characterClass;
    }
  }
  view_->SetClassBackground(BuildImageName(classNumber_, tab));
  if (tab == 0) {
    // The fighter's content picture shows only on the skill page's first sub-tab and only with an
    // equipment window, not with a class kept from before.
    const bool fighterSkills = equipped && classNumber_ == kFighterClass && !spell_;
    view_->SetContentImage(fighterSkills ? 2 : 1);
  } else {
    view_->SetContentImage(0);
  }
  if (loaded_) FillView(tab);
}
