#pragma once
// The spells and skills that a class can learn, as the "SClass%d" server
// table defines them: one record per data row, with what it requires of the
// player, where its icon stands on the spell or skill page, and its
// description. The record also prepares the requirement lines the property
// dialog shows and checks them against the player.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GeneralTextFile;
class MetaRow;
class MetaTable;
class InfoPlayer;

class SpellSkillConstraint {
 public:
  static constexpr int32_t kMinimumCount = 5;  // strength, intelligence, wisdom, dexterity, constitution
  static constexpr int32_t kFieldCount = 6;    // fields a data row needs at least
  // Message numbers of the requirement lines.
  static constexpr int kLevelMessage = 54;
  static constexpr int kGradeMessage = 55;
  static constexpr int kSecondLevelMessage = 56;  // holds one "%d"
  static constexpr int kFirstMinimumMessage = 57;
  static constexpr int kPrerequisiteMessage = 62;
  static constexpr int kNoPrerequisiteMessage = 63;
  // The line of the level requirement and of the first prerequisite.
  static constexpr int32_t kLevelLine = 0;
  static constexpr int32_t kFirstPrerequisiteLine = 6;

  struct Prerequisite {
    std::string name;  // "0" means none
    int32_t level = 0;
  };

  SpellSkillConstraint() = default;
  virtual ~SpellSkillConstraint() = default;

  // A record from a data row: null when the row has fewer than six fields
  // or an empty key. The requirement lines are built.
  static std::unique_ptr<SpellSkillConstraint> FromRow(const MetaRow& row);
  // The next record of a text stream: lines that begin with ';' are
  // comments; then the name, the level values and the icon values (each a
  // number and '/'-joined further numbers), five minimums, two
  // prerequisites of name, separator and level (one whose name begins
  // with '0' is none) and the rest of the line as '$'-joined description.
  // Numbers are the digits a token begins with. Null at the end of the
  // text and for a name that does not begin with a letter or a double-byte
  // character. The requirement lines are built.
  static std::unique_ptr<SpellSkillConstraint> FromText(GeneralTextFile& text);

  // Rebuilds the requirement lines from the record's values and the message
  // table: the level line, five minimums, and one line per prerequisite
  // (at least two).
  void BuildRequirementTexts();
  // True when the player meets every requirement. With flags, flag k (one
  // per requirement line) is 1 when line k is met and 0 when not; every
  // check runs, also after the first failure. A null player, or a part of it
  // that is missing, counts as described at InfoPlayer: the level and the
  // minimums need the own character, the grade and second level the
  // equipment window; a prerequisite is met only by a known spell or skill.
  bool CheckRequirements(const InfoPlayer* player, std::vector<uint8_t>* flags) const;

  int32_t GetRequirementCount() const { return static_cast<int32_t>(requirementTexts_.size()); }
  // Empty when i is out of range.
  const std::string& GetRequirementLine(int32_t i) const;
  const std::string& GetName() const { return name_; }
  int32_t GetDescriptionLineCount() const { return static_cast<int32_t>(descriptionLines_.size()); }
  // Empty when i is out of range.
  const std::string& GetDescriptionLine(int32_t i) const;

  // The page tab the record stands on: 2 with a second-level requirement,
  // else 1 with a grade requirement, else 0.
  int32_t GetTab() const;

  int32_t requiredLevel = 0;
  int32_t requiredGrade = 0;
  int32_t requiredSecondLevel = 0;
  int32_t iconFrame = 0;  // only the low 16 bits are used
  int32_t iconX = 0;
  int32_t iconY = 0;
  int32_t iconGroup = 0;  // 0 to 2 on a grouped tab
  int32_t minimums[kMinimumCount] = {};
  std::vector<Prerequisite> prerequisites;

 private:
  std::string name_;
  std::vector<std::string> descriptionLines_;
  std::vector<std::string> requirementTexts_;
};

using SpellSkillList = std::vector<std::unique_ptr<SpellSkillConstraint>>;

// What one "SClass%d" table holds, in table order.
struct SpellSkillLists {
  SpellSkillList spells;
  SpellSkillList skills;
};

// Rebuilds both lists from a table: "Spell" and "Skill" rows open a section,
// "Spell_End" and "Skill_End" close whichever is open; data rows go to the
// open section's list, and rows outside any section or that build no record
// are left out. The old records are deleted first.
void ReadSpellSkillTable(const MetaTable& table, SpellSkillLists* lists);
