#pragma once
// The information window's spell and skill pages: three sub-tabs each (the
// plain spells or skills, those that need a grade, those that need a second
// level), over a background picture of the player's class and sub-tab, with
// the icon view that shows the records of the current sub-tab.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/info/InfoTabbedPage.h"

class SpellSkillConstraint;
class SpellSkillViewPane;

// The spell or the skill page with its three sub-tabs.
class SpellSkillInfoPane : public InfoTabbedPage {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kSubTabs = 3;
  static constexpr int32_t kFighterClass = 1;
  static constexpr int32_t kMonkClass = 5;
  // The monk's third sub-tab shows its records in this many groups.
  static constexpr int32_t kMonkGroups = 3;
  static constexpr size_t kPrefixBytes = 15;
  // The third sub-tab's picture, the same on both pages for every class.
  static constexpr const char* kSecondLevelImage = "lsspsk2.epf";

  // imagePrefix: the first letters of the background pictures' names
  // ("lssp", "lssk"), at most 15 bytes of it kept.
  SpellSkillInfoPane(const char* title, const char* imagePrefix, uint8_t spell);

  // Empties the sub-tab lists and clears the loaded flag; the view lets go
  // of the records too, which the window is about to delete.
  void ClearLists();
  // Onto the list of the record's sub-tab; null is ignored.
  void AddConstraint(SpellSkillConstraint* record);
  // Set: the view shows the records of the current sub-tab.
  void SetLoaded(uint8_t loaded);
  bool IsLoaded() const { return loaded_ != 0; }
  bool IsSpellPage() const { return spell_ != 0; }
  // Hands the view the list of a sub-tab; other tabs change nothing.
  void FillView(int32_t tab);
  // The class the third sub-tab's grouping follows, until a shown page
  // reads the equipment window's.
  void SetClass(int32_t characterClass) { classNumber_ = characterClass; }
  // The background picture of a class (1 to 5) and sub-tab; empty for any
  // other class or tab.
  std::string BuildImageName(int32_t characterClass, int32_t tab) const;

  // Entering a sub-tab: the class (from the equipment window), its
  // background and content picture, and, once loaded, its records.
  void ShowPage(int32_t tab) override;
  void HidePage(int32_t) override {}

  // The window's records of sub-tab tab, not owned; empty for other tabs.
  const std::vector<SpellSkillConstraint*>& TabList(int32_t tab) const;
  int32_t ClassNumber() const { return classNumber_; }
  SpellSkillViewPane* IconView() const { return view_; }

 private:
  uint8_t spell_ = 0;
  uint8_t loaded_ = 0;
  std::vector<SpellSkillConstraint*> tabLists_[kSubTabs];
  SpellSkillViewPane* view_ = nullptr;  // owned through the page base
  std::string imagePrefix_;
  int32_t classNumber_ = 0;
};
