#pragma once
// The information window's spell and skill pages.
#include <cstdint>
#include <vector>

#include "dialogs/info/InfoTabbedPage.h"

class SpellSkillConstraint;

// The spell or the skill page with its three sub-tabs.
class SpellSkillInfoPane : public InfoTabbedPage {
 public:
  DECLARE_CLASSINFO()
  SpellSkillInfoPane(const char* title, const char* imagePrefix, uint8_t spell);
  // Empties the sub-tab lists and clears the loaded flag.
  void ClearLists();
  void AddConstraint(SpellSkillConstraint* record) { records_.push_back(record); }
  void SetLoaded(uint8_t loaded) { loaded_ = loaded; }
  bool IsLoaded() const { return loaded_ != 0; }
  bool IsSpellPage() const { return spell_ != 0; }
  // The window's records, not owned.
  const std::vector<SpellSkillConstraint*>& Records() const { return records_; }

 private:
  uint8_t spell_ = 0;
  uint8_t loaded_ = 0;
  std::vector<SpellSkillConstraint*> records_;
};
