// The records of the spell and skill tables, their requirement lines and
// their check against the player.
#include "dialogs/info/SpellSkillConstraint.h"

#include <algorithm>
#include <cstring>

#include "core/GeneralTextFile.h"
#include "core/Language.h"
#include "dialogs/info/InfoPlayer.h"
#include "dialogs/info/InfoTableText.h"
#include "panes/MetaTable.h"
#include "world/GameMessage.h"

namespace {

// A function-local static, so the range-checked getters below can return a reference that outlives
// the call.
const std::string& SpellSkillEmptyText() {
  static const std::string empty;
  return empty;
}

// "message : rest"; table texts are data and are never a format.
std::string SpellSkillLabelled(int message, const std::string& rest) {
  return std::string(Language::GetMessage(message)) + " : " + rest;
}

// The text stream's tokens and lines: 1,023 bytes and the terminator.
constexpr int32_t kSpellSkillTextBytes = 1024;

// Reads tokens from one stream; token holds the last one read, and result holds what ReadToken
// returned for it.
struct SpellSkillTokens {
  GeneralTextFile& text;
  char token[kSpellSkillTextBytes] = {};
  int result = GeneralTextFile::kNoToken;

  void Next() { result = text.ReadToken(token, kSpellSkillTextBytes - 1); }
  bool IsSlash() const { return token[0] == '/' && token[1] == 0; }
  // The decimal digits the token begins with; 0 without one.
  int32_t Number() const {
    if (token[0] < '0' || token[0] > '9') return 0;
    return ReadDigitNumber(token);
  }
  // The token as the first of n values, then each '/' and the token after
  // it as the next one (values past n are read and dropped); leaves the
  // first token after the values current.
  void Values(int32_t n, int32_t* out) {
    // Tokens "10 / 3 / 0 x" with n 3 give 10, 3, 0 and leave "x" current; "5 x" gives 5, 0, 0,
    // since unread values stay zero.
    for (int32_t i = 0; i < n; ++i) out[i] = 0;
    out[0] = Number();
    int32_t at = 1;
    for (Next(); IsSlash(); Next()) {
      Next();
      if (at < n) out[at] = Number();
      ++at;
    }
  }
};

}  // namespace

std::unique_ptr<SpellSkillConstraint> SpellSkillConstraint::FromText(GeneralTextFile& text) {
  // Names and texts mix double-byte characters with letters and digits.
  struct JoinWords {
    GeneralTextFile& text;
    bool before;
    ~JoinWords() { text.SetDoubleByteJoinsWords(before); }
  } join{text, text.DoubleByteJoinsWords()};
  text.SetDoubleByteJoinsWords(true);
  SpellSkillTokens t{text};
  t.Next();
  while (t.token[0] == ';') {
    // The comment runs to the last token of its line.
    while (t.result == GeneralTextFile::kToken) t.Next();
    t.Next();
  }
  // An empty token (the end of the text), a digit or punctuation is no name.
  if (static_cast<uint8_t>(t.token[0]) <= 0x40) return nullptr;
  auto record = std::make_unique<SpellSkillConstraint>();
  record->name_ = t.token;

  // Values reads its first value from the current token, so the name is stepped past first.
  t.Next();
  int32_t levels[3];
  t.Values(3, levels);
  record->requiredLevel = levels[0];
  record->requiredGrade = levels[1];
  record->requiredSecondLevel = levels[2];
  int32_t icon[4];
  t.Values(4, icon);
  record->iconFrame = icon[0];
  record->iconX = icon[1];
  record->iconY = icon[2];
  record->iconGroup = icon[3];
  // Each Values call leaves the token after its values current, so the first minimum is read
  // without a Next and each further one needs its own.
  record->minimums[0] = t.Number();
  for (int32_t i = 1; i < kMinimumCount; ++i) {
    t.Next();
    record->minimums[i] = t.Number();
  }

  // Each prerequisite is three tokens; one whose name begins with '0' is dropped, so zero to two
  // are kept.
  for (int32_t i = 0; i < 2; ++i) {
    Prerequisite p;
    t.Next();
    p.name = t.token;
    t.Next();  // the separator, whatever it says
    t.Next();
    p.level = t.Number();
    if (p.name.empty() || p.name[0] != '0') record->prerequisites.push_back(std::move(p));
  }

  // The description is whatever remains of the current line after the prerequisites' last token.
  char line[kSpellSkillTextBytes] = {};
  text.ReadLine(line, kSpellSkillTextBytes - 1);
  SplitAtDollar(line, &record->descriptionLines_);
  record->BuildRequirementTexts();
  return record;
}

// Fields 0 to 5 hold the levels, icon values, minimums, two prerequisites and description, each as
// text.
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

  // Unlike FromText, both prerequisites are kept even when named "0"; the requirement lines show
  // such a one as none and the check skips it.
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
  // Only one value shows: second level over grade over plain level; level 30 alone gives message
  // 54, " : 30".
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
  // Every flag starts as met and fail only clears, so each line's flag reflects all the checks
  // that report on it.
  if (flags) flags->assign(requirementTexts_.size(), 1);
  bool verdict = true;
  auto fail = [&](size_t line) {
    verdict = false;
    if (flags && line < flags->size()) (*flags)[line] = 0;
  };

  // A null player leaves both empty: the level, grade and minimum checks are then skipped, yet any
  // prerequisite not named "0" fails because knownAt finds nothing.
  const std::optional<InfoCharacter> character = player ? player->Character() : std::nullopt;
  const std::optional<InfoProfile> profile = player ? player->Profile() : std::nullopt;
  if (character && character->level < requiredLevel) fail(kLevelLine);
  if (profile) {
    if (profile->grade < requiredGrade) fail(kLevelLine);
    // With a second-level requirement, a missing second path or a missing own character fails it
    // even when the profile is there.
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

// Rows Spell, A, B, Spell_End, C, Skill, D give spells A and B and skills D; C is dropped as
// outside any section.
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
