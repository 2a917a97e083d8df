// The pattern record: its defaults, the grammar of one block of
// "pattern.txt" and its keys, and loading the file from the archive.
//
// The file is data: lines are cut at CR and LF first, every argument is read
// from its key's line, tokens have bounded sizes (a longer one leaves its
// rest as the next token), and numbers keep their field's width.
#include "Adventure/ZA_ActPatternData.h"

#include <algorithm>
#include <span>

#include "Adventure/ZA_ActPatternTable.h"
#include "Adventure/ZA_DataTable.h"
#include "Adventure/ZA_Storable.h"
#include "Adventure/ZA_TextColumns.h"

namespace {

// A block runs from a line whose first token is this key, followed by the pattern's name, to a
// line whose first token is kPatternBlockEnd.
constexpr std::string_view kPatternBlockStart = "MON_PATTERN_NAME";
constexpr std::string_view kPatternBlockEnd = "MON_PATTERN_END";

// A T/F argument: true when the next token begins with 'T' or 't'.
uint8_t PatternFlag(ZA_TextColumns& columns) {
  // "True", "t" and "TRUE" give 1; "F", "yes" and a missing token give 0.
  const std::string token = columns.NextToken(ZA_ActPatternData::kMaxText);
  return !token.empty() && (token[0] == 'T' || token[0] == 't') ? 1 : 0;
}

int32_t PatternNumber(ZA_TextColumns& columns) {
  return ZA_TextToInt(columns.NextToken(ZA_ActPatternData::kMaxNumberText));
}

// The low byte of a number, as a signed byte field keeps it.
int8_t PatternByte(ZA_TextColumns& columns) { return static_cast<int8_t>(PatternNumber(columns)); }

std::string PatternText(ZA_TextColumns& columns) { return columns.NextToken(ZA_ActPatternData::kMaxText); }

// A count, then that many pairs of an action name and a percent; a name
// that makes no action drops its pair, and the line's end ends the list.
template <class Action>
void PatternReadActions(ZA_TextColumns& columns, ZA_PatternActionList<Action>& list) {
  // The count is not clamped. A zero or negative count reads no pairs. "MAGIC_ATTACK 2 Fire 30 Ice
  // 20" passes two pairs, Fire with 30 and Ice with 20, to Append.
  const int32_t count = PatternNumber(columns);
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    if (!columns.NextToken(ZA_ActPatternData::kMaxText, name)) break;
    const int8_t percent = PatternByte(columns);
    // The percent is read even for an empty name, so the next pair still starts at the right
    // token.
    if (!name.empty()) list.Append(std::unique_ptr<Action>(Action::CreateByName(name)), percent);
  }
}

using PatternKeyReader = void (*)(ZA_ActPatternData&, ZA_TextColumns&);

// Each reader takes only the tokens left on its key's line.
struct PatternKey {
  std::string_view key;
  PatternKeyReader read;
};

using PatternColumns = ZA_TextColumns;
using PatternRecord = ZA_ActPatternData;

// Keys are matched exactly. A key repeated within a block overwrites a plain field, but each list
// key appends, so two MAGIC_ATTACK lines add up in one list. Reset empties them at the next block.
const PatternKey kPatternKeys[] = {
    {"SPEED",
     [](PatternRecord& r, PatternColumns& c) { r.speed = std::max(PatternNumber(c), PatternRecord::kMinSpeed); }},
    {"UN_NORMAL_ATTACK", [](PatternRecord& r, PatternColumns& c) { r.noBasicAttack = PatternFlag(c); }},
    {"DESPELL_CURSE", [](PatternRecord& r, PatternColumns& c) { r.despell[PatternRecord::kCurse] = PatternFlag(c); }},
    {"DESPELL_SLEEP", [](PatternRecord& r, PatternColumns& c) { r.despell[PatternRecord::kSleep] = PatternFlag(c); }},
    {"DESPELL_FROZEN", [](PatternRecord& r, PatternColumns& c) { r.despell[PatternRecord::kFrozen] = PatternFlag(c); }},
    {"DESPELL_POISON", [](PatternRecord& r, PatternColumns& c) { r.despell[PatternRecord::kPoison] = PatternFlag(c); }},
    {"DESPELL_BLIND", [](PatternRecord& r, PatternColumns& c) { r.despell[PatternRecord::kBlind] = PatternFlag(c); }},
    {"SET_INIT_TARGET",
     [](PatternRecord& r, PatternColumns& c) {
       std::string_view token;
       // The token is cut to kMaxText bytes. A line with no token leaves the name as Reset left
       // it.
       if (c.NextTokenRef(token)) r.initTargetName.assign(ZA_CutText(token, PatternRecord::kMaxText));
     }},
    {"FIRST_ATTACK", [](PatternRecord& r, PatternColumns& c) { r.firstAttack = PatternFlag(c); }},
    {"TARGET_CHANGEABLE", [](PatternRecord& r, PatternColumns& c) { r.targetChangeable = PatternFlag(c); }},
    {"NOWANDERING", [](PatternRecord& r, PatternColumns& c) { r.noWandering = PatternFlag(c); }},
    {"UNMOVABLE", [](PatternRecord& r, PatternColumns& c) { r.unmovable = PatternFlag(c); }},
    {"RETURNHOME", [](PatternRecord& r, PatternColumns& c) { r.returnHome = PatternFlag(c); }},
    {"TARGET_SIGHT_RANGE", [](PatternRecord& r, PatternColumns& c) { r.targetSightRange = PatternByte(c); }},
    {"CHASE_SIGHT_RANGE", [](PatternRecord& r, PatternColumns& c) { r.chaseSightRange = PatternByte(c); }},
    {"DROP_ITEM",
     [](PatternRecord& r, PatternColumns& c) {
       // The count is clamped to kDropSlots, and a negative count reads nothing. Slots past the
       // count keep what Reset or an earlier DROP_ITEM line of the block put there.
       const int32_t count = std::min(PatternNumber(c), PatternRecord::kDropSlots);
       for (int32_t k = 0; k < count; ++k) {
         r.dropItemNames[static_cast<size_t>(k)] = PatternText(c);
         r.dropItemPercents[static_cast<size_t>(k)] = PatternByte(c);
       }
     }},
    {"DROP_MONEY",
     [](PatternRecord& r, PatternColumns& c) {
       // The amount keeps the full number; the percent keeps only its low byte.
       r.dropMoneyAmount = PatternNumber(c);
       r.dropMoneyPercent = PatternByte(c);
     }},
    {"OTHER_TARGET_MATTACK", [](PatternRecord& r, PatternColumns& c) { PatternReadActions(c, r.otherTargetMagic); }},
    {"MAGIC_ATTACK", [](PatternRecord& r, PatternColumns& c) { PatternReadActions(c, r.magicAttacks); }},
    {"DEFENCE_MAGIC", [](PatternRecord& r, PatternColumns& c) { PatternReadActions(c, r.defenceMagic); }},
    {"SKILL_ATTACK", [](PatternRecord& r, PatternColumns& c) { PatternReadActions(c, r.skillAttacks); }},
    {"DANGER_ITEM",
     [](PatternRecord& r, PatternColumns& c) {
       r.dangerItemName = PatternText(c);
       // Unlike the drop percents, this percent is read at full width, not cut to a byte.
       r.dangerItemPercent = PatternNumber(c);
     }},
    {"DANGER_MESSAGE",
     [](PatternRecord& r, PatternColumns& c) {
       r.dangerMessage = PatternText(c);
       r.dangerMessagePercent = PatternNumber(c);
     }},
    {"CHASE_GROUP_LEADER", [](PatternRecord& r, PatternColumns& c) { r.chaseGroupLeader = PatternNumber(c); }},
    {"HELP_GROUP_LEADER", [](PatternRecord& r, PatternColumns& c) { r.helpGroupLeader = PatternByte(c); }},
    {"HEAL_GROUP", [](PatternRecord& r, PatternColumns& c) { r.healGroup = PatternNumber(c); }},
    {"DECOMA_GROUP", [](PatternRecord& r, PatternColumns& c) { r.decomaGroup = PatternFlag(c); }},
};

// A linear search of the table; an unknown key gives nullptr, and its line is skipped.
PatternKeyReader FindPatternKey(std::string_view key) {
  for (const PatternKey& k : kPatternKeys)
    if (k.key == key) return k.read;
  return nullptr;
}

}  // namespace

// Each field goes back to its default, and valid stays 0 until a block's end line is read.
void ZA_ActPatternData::Reset() {
  valid = 0;
  name.clear();
  speed = kDefaultSpeed;
  initTargetName.clear();
  firstAttack = targetChangeable = noWandering = unmovable = returnHome = noBasicAttack = 0;
  skillAttacks.Clear();
  magicAttacks.Clear();
  defenceMagic.Clear();
  otherTargetMagic.Clear();
  despell.fill(0);
  for (std::string& n : dropItemNames) n.clear();
  dropItemPercents.fill(0);
  dropMoneyAmount = 0;
  dropMoneyPercent = 0;
  targetSightRange = chaseSightRange = kDefaultSightRange;
  dangerItemName.clear();
  dangerItemPercent = 0;
  dangerMessage.clear();
  dangerMessagePercent = 0;
  chaseGroupLeader = 0;
  helpGroupLeader = 0;
  healGroup = 0;
  decomaGroup = 0;
}

// Returns the offset in text just past the end line, so that a caller can go on parsing from
// there. If the text ends before that line, it returns nullopt, valid stays 0 and the fields read
// so far remain.
std::optional<size_t> ZA_ActPatternData::ParseBlock(std::string_view text) {
  ZA_TextColumns lines(text, "\r\n");
  // With quotes off, a quote mark within a line does not change where the lines are cut.
  lines.SetQuotes(false);
  bool inBlock = false;
  std::string_view line;
  while (lines.NextTokenRef(line)) {
    ZA_TextColumns columns(line);
    const std::string key = columns.NextToken(kMaxText);
    if (!inBlock) {
      // Lines before the start key, comment lines among them, are passed over.
      if (key != kPatternBlockStart) continue;
      Reset();
      name = PatternText(columns);
      inBlock = true;
      continue;
    }
    if (key.starts_with("//")) continue;
    if (key == kPatternBlockEnd) {
      // A block counts as valid only once its end line is reached.
      valid = 1;
      return lines.Position();
    }
    // Unknown keys, a second MON_PATTERN_NAME among them, are passed over.
    if (PatternKeyReader read = FindPatternKey(key)) read(*this, columns);
  }
  return std::nullopt;
}

bool ZA_ActPatternData::Load(ZA_ActPatternTable& table, const char* entryName) {
  std::span<const uint8_t> bytes;
  // Returns false only when the archive entry cannot be read. Otherwise the table parses whatever
  // the bytes hold and true is returned, even if no block was found.
  if (!za_table::ArchiveEntryBytes(entryName, bytes)) return false;
  table.ParseAll(bytes);
  return true;
}
