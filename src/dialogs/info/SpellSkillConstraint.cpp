// The records of the spell and skill tables, their requirement lines and
// their check against the player.
#include "dialogs/info/SpellSkillConstraint.h"

#include <algorithm>
#include <cstring>

#include "core/Language.h"
#include "dialogs/info/InfoPlayer.h"
#include "dialogs/info/InfoTableText.h"
#include "panes/MetaTable.h"
#include "world/GameMessage.h"

namespace {

const std::string& SpellSkillEmptyText() {
  static const std::string empty;
  return empty;
}

// "message : rest"; table texts are data and are never a format.
std::string SpellSkillLabelled(int message, const std::string& rest) {
  return std::string(Language::GetMessage(message)) + " : " + rest;
}

}  // namespace

std::unique_ptr<SpellSkillConstraint> SpellSkillConstraint::FromRow(const MetaRow& row) {
  if (row.GetFieldCount() < kFieldCount) return nullptr;
  const std::string_view key = MetaKeyText(row);
  if (key.empty()) return nullptr;
  auto record = std::make_unique<SpellSkillConstraint>();
  record->name_.assign(key);

  int32_t levels[3];
  ParseSlashNumbers(MetaFieldText(row, 0), 3, levels);
  record->requiredLevel = levels[0];
  record->requiredGrade = levels[1];
  record->requiredSecondLevel = levels[2];
  int32_t icon[4];
  ParseSlashNumbers(MetaFieldText(row, 1), 4, icon);
  record->iconFrame = icon[0];
  record->iconX = icon[1];
  record->iconY = icon[2];
  record->iconGroup = icon[3];
  ParseSlashNumbers(MetaFieldText(row, 2), kMinimumCount, record->minimums);

  for (int32_t f = 3; f <= 4; ++f) {
    Prerequisite p;
    SplitNameAndNumber(MetaFieldText(row, f), &p.name, &p.level);
    record->prerequisites.push_back(std::move(p));
  }
  SplitAtDollar(MetaFieldText(row, 5), &record->descriptionLines_);
  record->BuildRequirementTexts();
  return record;
}

void SpellSkillConstraint::BuildRequirementTexts() {
  requirementTexts_.clear();
  std::string value;
  if (requiredSecondLevel != 0)
    value = FormatMessageNumber(Language::GetMessage(kSecondLevelMessage), requiredSecondLevel);
  else if (requiredGrade != 0)
    value = Language::GetMessage(kGradeMessage);
  else
    value = std::to_string(requiredLevel);
  requirementTexts_.push_back(SpellSkillLabelled(kLevelMessage, value));

  for (int32_t i = 0; i < kMinimumCount; ++i)
    requirementTexts_.push_back(SpellSkillLabelled(kFirstMinimumMessage + i, std::to_string(minimums[i])));

  const size_t lines = std::max<size_t>(2, prerequisites.size());
  for (size_t i = 0; i < lines; ++i) {
    const std::string label = std::string(Language::GetMessage(kPrerequisiteMessage)) + std::to_string(i + 1) + " : ";
    if (i < prerequisites.size() && prerequisites[i].name != "0")
      requirementTexts_.push_back(label + prerequisites[i].name + " " + std::to_string(prerequisites[i].level));
    else
      requirementTexts_.push_back(label + Language::GetMessage(kNoPrerequisiteMessage));
  }
}

bool SpellSkillConstraint::CheckRequirements(const InfoPlayer* player, std::vector<uint8_t>* flags) const {
  if (flags) flags->assign(requirementTexts_.size(), 1);
  bool verdict = true;
  auto fail = [&](size_t line) {
    verdict = false;
    if (flags && line < flags->size()) (*flags)[line] = 0;
  };

  const std::optional<InfoCharacter> character = player ? player->Character() : std::nullopt;
  const std::optional<InfoProfile> profile = player ? player->Profile() : std::nullopt;
  if (character && character->level < requiredLevel) fail(kLevelLine);
  if (profile) {
    if (profile->grade < requiredGrade) fail(kLevelLine);
    if (requiredSecondLevel != 0 &&
        !(profile->secondPath != 0 && character && character->secondLevel >= requiredSecondLevel))
      fail(kLevelLine);
  }
  if (character) {
    const int32_t values[kMinimumCount] = {character->strength, character->intelligence, character->wisdom,
                                           character->dexterity, character->constitution};
    for (int32_t i = 0; i < kMinimumCount; ++i)
      if (values[i] < minimums[i]) fail(static_cast<size_t>(1 + i));
  }
  for (size_t i = 0; i < prerequisites.size(); ++i) {
    const Prerequisite& p = prerequisites[i];
    if (p.name == "0") continue;
    auto knownAt = [&](KnownKind kind) {
      const std::optional<int32_t> level = player ? player->KnownLevel(kind, p.name) : std::nullopt;
      return level && *level >= p.level;
    };
    if (!knownAt(KnownKind::Spell) && !knownAt(KnownKind::Skill)) fail(kFirstPrerequisiteLine + i);
  }
  return verdict;
}

const std::string& SpellSkillConstraint::GetRequirementLine(int32_t i) const {
  if (i < 0 || i >= GetRequirementCount()) return SpellSkillEmptyText();
  return requirementTexts_[static_cast<size_t>(i)];
}

const std::string& SpellSkillConstraint::GetDescriptionLine(int32_t i) const {
  if (i < 0 || i >= GetDescriptionLineCount()) return SpellSkillEmptyText();
  return descriptionLines_[static_cast<size_t>(i)];
}

int32_t SpellSkillConstraint::GetTab() const {
  if (requiredSecondLevel != 0) return 2;
  if (requiredGrade != 0) return 1;
  return 0;
}

void ReadSpellSkillTable(const MetaTable& table, SpellSkillLists* lists) {
  if (!lists) return;
  lists->spells.clear();
  lists->skills.clear();
  SpellSkillList* section = nullptr;
  const uint32_t n = table.GetRowCount();
  for (uint32_t i = 0; i < n; ++i) {
    const MetaRow* row = table.GetRow(static_cast<int32_t>(i));
    if (!row) continue;
    const std::string_view key = MetaKeyText(*row);
    if (key.empty()) continue;
    if (key == "Skill") {
      section = &lists->skills;
    } else if (key == "Spell") {
      section = &lists->spells;
    } else if (key == "Skill_End" || key == "Spell_End") {
      section = nullptr;
    } else if (section) {
      if (auto record = SpellSkillConstraint::FromRow(*row)) section->push_back(std::move(record));
    }
  }
}
