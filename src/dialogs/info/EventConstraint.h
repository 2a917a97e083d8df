#pragma once
// The events (quests) of the information window, as the "SEvent%d" server
// tables define them: one record per run of rows from "start" to "end", the
// reader that turns a table into a list of records, and the state of an
// event for the player of the moment (done, available, not available).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/LObject.h"

class MetaTable;
class InfoPlayer;
class DeedBook;
struct InfoProfile;

class EventConstraint : public LObject {
  DECLARE_CLASSINFO()

 public:
  EventConstraint() = default;
  ~EventConstraint() override = default;

  const std::string& GetTitle() const { return title; }
  const std::string& GetId() const { return id; }
  int32_t GetSummaryCount() const { return static_cast<int32_t>(summaryLines.size()); }
  int32_t GetResultCount() const { return static_cast<int32_t>(resultLines.size()); }
  // Empty when i is out of range.
  const std::string& GetSummaryLine(int32_t i) const;
  const std::string& GetResultLine(int32_t i) const;

  uint32_t bandMask = 0;   // bit n - 1 for level band n (1 to 8)
  uint32_t classMask = 0;  // bit n - 1 for class number n (1 to 5)
  std::string title;
  std::string id;  // the deed that makes the event done
  std::vector<std::string> summaryLines;
  std::vector<std::string> resultLines;
  std::vector<std::string> requiredDeeds;  // empty ones are ignored
};

using EventList = std::vector<std::unique_ptr<EventConstraint>>;

// How a table reader meets an event that is incomplete or broken off.
enum class EventTableRecovery : uint8_t {
  // The list ends before it, and the row that broke it off is consumed even
  // when it is the next event's "start".
  StopAtBadEvent,
  // The event is skipped with a log line; a "start" inside an event begins
  // the next one, and reading goes on to the table's end.
  SkipToNextStart,
};
// The tables as the server writes them rely on the first behaviour; the
// second is ready for tables that need it.
inline constexpr EventTableRecovery kEventTableRecovery = EventTableRecovery::StopAtBadEvent;

// The next complete event from the cursor (of MetaTable::FirstRow and
// NextRow) on, with the cursor left behind the last row read; null when the
// rows run out before a "start", or when the event read is incomplete or
// broken off by a keyword that is not an event row's.
std::unique_ptr<EventConstraint> ParseEventRecord(const MetaTable& table, uint32_t* cursor,
                                                  EventTableRecovery recovery = kEventTableRecovery);
// Rebuilds list from a table: its old records are deleted, then the events
// are appended in table order as the recovery allows.
void LoadEventTable(const MetaTable& table, EventList* list, EventTableRecovery recovery = kEventTableRecovery);

// 1 << (n - 1) for n from 1 to 32; 0 otherwise.
uint32_t EventBit(int32_t n);

enum class EventState : int32_t { Done = 0, Available = 1, NotAvailable = 2 };

// The level band of a player: 7 with the second-path flag, else 6 with a
// grade, else by level: 1 below 11, 2 below 41, 3 below 71, 4 below 99, 5.
// A null profile means no equipment window.
int32_t EventBand(int32_t level, const InfoProfile* profile);

// The event's state for the player: done when the record of deeds holds its
// id; else available when the player's band and class are in its masks and
// every required deed is held; else not available. Without a record of
// deeds nothing is done and an event with a required deed is unavailable;
// without the own character the level is 1, without the equipment window
// the class is 0 (which no event is meant for).
EventState EvaluateEvent(const EventConstraint& event, const DeedBook* deeds, const InfoPlayer* player);
// The lines that go with a state: the result lines when done, else the
// summary lines.
const std::vector<std::string>& EventLines(const EventConstraint& event, EventState state);
