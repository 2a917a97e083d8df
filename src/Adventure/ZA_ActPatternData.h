#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_Rand.h"

class ZA_ActPatternTable;

// The skills or spells of one key of a pattern record, in file order, each
// with its percent. The list owns its actions; every pattern made from the
// record shares them, and a use makes the using monster the action's owner
// for that use.
template <class Action>
class ZA_PatternActionList {
 public:
  struct Entry {
    std::unique_ptr<Action> action;
    int8_t percent = 0;
  };

  void Append(std::unique_ptr<Action> action, int8_t percent) {
    if (action) entries_.push_back(Entry{std::move(action), percent});
  }
  void Clear() { entries_.clear(); }
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const Entry& At(size_t index) const { return entries_[index]; }
  auto begin() const { return entries_.begin(); }

  // Draws an entry, then a number 0 to 100: the spell rule takes the entry
  // at or below its percent, the skill rule at or above it. Two draws, or
  // none for an empty list.
  Action* PickSpell() const { return Pick(false); }
  Action* PickSkill() const { return Pick(true); }
  auto end() const { return entries_.end(); }

 private:
  Action* Pick(bool atOrAbove) const {
    if (entries_.empty()) return nullptr;
    // rand(): the entry.
    const Entry& e = entries_[static_cast<uint32_t>(ZA_Rand()) % entries_.size()];
    // rand(): the chance against its percent.
    const int32_t d = ZA_Rand() % 101;
    const bool taken = atOrAbove ? d >= e.percent : d <= e.percent;
    return taken ? e.action.get() : nullptr;
  }

  std::vector<Entry> entries_;
};

// One record of "pattern.txt": a block from a MON_PATTERN_NAME line to a
// MON_PATTERN_END line, each line a key and its arguments. Names and texts
// hold at most 255 bytes, never half of a double-byte character.
class ZA_ActPatternData {
 public:
  static constexpr size_t kMaxText = 255;
  static constexpr size_t kMaxNumberText = 31;
  static constexpr int32_t kMinSpeed = 500;
  static constexpr int32_t kDefaultSpeed = 1000;
  static constexpr int8_t kDefaultSightRange = 12;
  static constexpr int32_t kDropSlots = 3;

  // The despell flags, in their order.
  enum Ailment { kCurse, kSleep, kFrozen, kPoison, kBlind, kAilments };

  ZA_ActPatternData() { Reset(); }
  ZA_ActPatternData(const ZA_ActPatternData&) = delete;
  ZA_ActPatternData& operator=(const ZA_ActPatternData&) = delete;

  // Every field back to its default; the lists are emptied, their actions
  // deleted.
  void Reset();

  // Reads one block from the text: lines before its MON_PATTERN_NAME are
  // passed over. Returns the offset just behind the MON_PATTERN_END line,
  // or none when the text ended first (the record is then unfinished).
  std::optional<size_t> ParseBlock(std::string_view text);

  // Parses the adventure archive's entry into the table; false, with the
  // table as it was, when there is no such entry.
  static bool Load(ZA_ActPatternTable& table, const char* entryName);

  uint8_t valid = 0;
  std::string name;
  int32_t speed = kDefaultSpeed;
  std::string initTargetName;
  uint8_t firstAttack = 0;
  uint8_t targetChangeable = 0;
  uint8_t noWandering = 0;
  uint8_t unmovable = 0;
  uint8_t returnHome = 0;
  uint8_t noBasicAttack = 0;
  ZA_PatternActionList<ZA_Skill> skillAttacks;
  ZA_PatternActionList<ZA_Spell> magicAttacks;
  ZA_PatternActionList<ZA_Spell> defenceMagic;
  ZA_PatternActionList<ZA_Spell> otherTargetMagic;
  std::array<uint8_t, kAilments> despell{};
  std::array<std::string, kDropSlots> dropItemNames;
  std::array<int8_t, kDropSlots> dropItemPercents{};
  int32_t dropMoneyAmount = 0;
  int8_t dropMoneyPercent = 0;
  int8_t targetSightRange = kDefaultSightRange;
  int8_t chaseSightRange = kDefaultSightRange;
  std::string dangerItemName;
  int32_t dangerItemPercent = 0;
  std::string dangerMessage;
  int32_t dangerMessagePercent = 0;
  int32_t chaseGroupLeader = 0;
  int8_t helpGroupLeader = 0;
  int32_t healGroup = 0;
  uint8_t decomaGroup = 0;
};
