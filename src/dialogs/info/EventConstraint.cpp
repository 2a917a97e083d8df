// The event tables: the reader of "start" ... "end" runs and the state of an
// event for the player.
#include "dialogs/info/EventConstraint.h"

#include <optional>
#include <string_view>

#include "dialogs/info/InfoPlayer.h"
#include "dialogs/info/InfoTableText.h"
#include "panes/MetaTable.h"
#include "world/WorldLog.h"

const ClassInfo EventConstraint::classInfo{nullptr, &LObject::classInfo};

namespace {

// A function-local static lets the out-of-range getters return a reference that stays valid after
// the call.
const std::string& EventEmptyText() {
  static const std::string empty;
  return empty;
}

// The kinds of row an event needs, and its end.
enum EventPresence : uint32_t {
  kEventTitle = 1,
  kEventId = 2,
  kEventQual = 4,
  kEventSum = 8,
  kEventResult = 16,
  kEventSub = 32,
  kEventEnd = 64,
  // 127 is the sum of the seven bits above, so an event is complete only when each row kind,
  // including "end", was met under its own field rule.
  kEventComplete = 127,
};

// NoStart means the rows ran out before any "start" row was found.
enum class EventReadOutcome { NoStart, Complete, Incomplete };

// The text after the key's first underscore; none without an underscore.
std::optional<std::string_view> EventKeyword(const MetaRow& row) {
  // For a key "ev_title" this gives "title"; for "a_b_c" it gives "b_c".
  const std::string_view key = MetaKeyText(row);
  const size_t underscore = key.find('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  return key.substr(underscore + 1);
}

// Each digit from '1' to highest sets bit (digit - 1); for "135" that is 0x15. Other characters
// are ignored, and the bits are ORed in, so repeated "qual" rows add up.
void EventSetDigitBits(std::string_view text, char highest, uint32_t* mask) {
  for (char c : text)
    if (c >= '1' && c <= highest) *mask |= 1u << (c - '1');
}

// Reads one event into record; the cursor is left behind the last row read
// (before a "start" that broke the event off, when recovering).
EventReadOutcome ReadEventRows(const MetaTable& table, uint32_t* cursor, EventTableRecovery recovery,
                               EventConstraint* record) {
  // Every row before the first "start" is skipped, including rows whose key has no underscore.
  for (;;) {
    const MetaRow* row = table.NextRow(*cursor);
    if (!row) return EventReadOutcome::NoStart;
    const std::optional<std::string_view> keyword = EventKeyword(*row);
    if (keyword && *keyword == "start") break;
  }
  uint32_t present = 0;
  for (;;) {
    // The position before the row is kept so that a "start" breaking the event off can be read
    // again as the next event's first row.
    const uint32_t before = *cursor;
    const MetaRow* row = table.NextRow(*cursor);
    // Running out of rows before "end" leaves the end bit clear, so the event is Incomplete.
    if (!row) break;
    const std::optional<std::string_view> keyword = EventKeyword(*row);
    if (!keyword) continue;
    const bool hasField = row->GetFieldCount() > 0;
    if (*keyword == "title") {
      if (hasField) {
        record->title.assign(MetaFieldText(*row, 0));
        present |= kEventTitle;
      }
    } else if (*keyword == "id") {
      if (hasField) {
        record->id.assign(MetaFieldText(*row, 0));
        present |= kEventId;
      }
    } else if (*keyword == "qual") {
      // Unlike title, id, sum and result, "qual" marks itself present even when its fields set no
      // bits.
      EventSetDigitBits(MetaFieldText(*row, 0), '8', &record->bandMask);
      EventSetDigitBits(MetaFieldText(*row, 1), '5', &record->classMask);
      present |= kEventQual;
    } else if (*keyword == "sum") {
      if (hasField) {
        SplitAtDollar(MetaFieldText(*row, 0), &record->summaryLines);
        present |= kEventSum;
      }
    } else if (*keyword == "result") {
      if (hasField) {
        SplitAtDollar(MetaFieldText(*row, 0), &record->resultLines);
        present |= kEventResult;
      }
    } else if (*keyword == "sub") {
      // A "sub" row with no fields still counts as present.
      for (int32_t f = 0; f < row->GetFieldCount(); ++f) record->requiredDeeds.emplace_back(MetaFieldText(*row, f));
      present |= kEventSub;
    } else if (*keyword == "end") {
      present |= kEventEnd;
      break;
    } else {
      // Any other keyword ends the event without the end bit. Only under SkipToNextStart is a
      // "start" rewound. Under StopAtBadEvent that row is consumed.
      if (recovery == EventTableRecovery::SkipToNextStart && *keyword == "start") *cursor = before;
      break;
    }
  }
  return present == kEventComplete ? EventReadOutcome::Complete : EventReadOutcome::Incomplete;
}

}  // namespace

const std::string& EventConstraint::GetSummaryLine(int32_t i) const {
  if (i < 0 || i >= GetSummaryCount()) return EventEmptyText();
  return summaryLines[static_cast<size_t>(i)];
}

const std::string& EventConstraint::GetResultLine(int32_t i) const {
  if (i < 0 || i >= GetResultCount()) return EventEmptyText();
  return resultLines[static_cast<size_t>(i)];
}

std::unique_ptr<EventConstraint> ParseEventRecord(const MetaTable& table, uint32_t* cursor,
                                                  EventTableRecovery recovery) {
  if (!cursor) return nullptr;
  auto record = std::make_unique<EventConstraint>();
  // A partly filled record is dropped rather than returned.
  if (ReadEventRows(table, cursor, recovery, record.get()) != EventReadOutcome::Complete) return nullptr;
  return record;
}

void LoadEventTable(const MetaTable& table, EventList* list, EventTableRecovery recovery) {
  if (!list) return;
  // The list is cleared before the table is checked, so an empty table leaves an empty list.
  list->clear();
  uint32_t cursor = 0;
  if (!table.FirstRow(cursor)) return;
  for (;;) {
    auto record = std::make_unique<EventConstraint>();
    const EventReadOutcome outcome = ReadEventRows(table, &cursor, recovery, record.get());
    if (outcome == EventReadOutcome::Complete) {
      list->push_back(std::move(record));
      continue;
    }
    // Under StopAtBadEvent an incomplete event ends loading and keeps the records already read.
    // NoStart ends loading under either mode. The rewound "start" makes the next read begin at
    // that row, so the loop always moves forward.
    if (outcome == EventReadOutcome::Incomplete && recovery == EventTableRecovery::SkipToNextStart) {
      WorldLog(WorldLogLevel::Warning, "event table: an incomplete event ending before row %u was skipped", cursor);
      continue;
    }
    return;
  }
}

// EventBit(3) is 4. A class of 0 gives 0, which matches no mask.
uint32_t EventBit(int32_t n) { return n >= 1 && n <= 32 ? 1u << (n - 1) : 0u; }

int32_t EventBand(int32_t level, const InfoProfile* profile) {
  // The second-path flag is tested before grade, so a profile with both gets band 7. Level 40
  // gives band 2, and level 99 gives band 5.
  if (profile && profile->secondPath != 0) return 7;
  if (profile && profile->grade != 0) return 6;
  if (level < 11) return 1;
  if (level < 41) return 2;
  if (level < 71) return 3;
  if (level < 99) return 4;
  return 5;
}

EventState EvaluateEvent(const EventConstraint& event, const DeedBook* deeds, const InfoPlayer* player) {
  // The done test comes before availability. An event with an empty id is never done.
  if (!event.id.empty() && deeds && deeds->HasDeed(event.id)) return EventState::Done;
  const std::optional<InfoCharacter> character = player ? player->Character() : std::nullopt;
  const std::optional<InfoProfile> profile = player ? player->Profile() : std::nullopt;
  const int32_t band = EventBand(character ? character->level : 1, profile ? &*profile : nullptr);
  const int32_t characterClass = profile ? profile->characterClass : 0;
  // Both the band bit and the class bit must be set.
  bool available = (event.bandMask & EventBit(band)) != 0 && (event.classMask & EventBit(characterClass)) != 0;
  for (const std::string& deed : event.requiredDeeds) {
    if (!available) break;
    // Empty deed names are skipped. Without a DeedBook, any non-empty required deed makes the
    // event unavailable.
    if (!deed.empty() && !(deeds && deeds->HasDeed(deed))) available = false;
  }
  return available ? EventState::Available : EventState::NotAvailable;
}

const std::vector<std::string>& EventLines(const EventConstraint& event, EventState state) {
  // Available and NotAvailable both show the summary lines.
  return state == EventState::Done ? event.resultLines : event.summaryLines;
}
