#pragma once
// The event page's list: one row per event of the group on view, drawn on
// the row picture of "llevent.txt" with the state icon (done, available, not
// available), the title and four lines of text. Rows are copied texts, so
// they stay valid whatever later happens to the records they came from.
#include <cstdint>

#include "dialogs/info/EventConstraint.h"
#include "display/GrafPort.h"
#include "panes/ListPane.h"

// One row: the title and the first four lines, each cut to 78 bytes without
// splitting a double-byte character, and the state.
struct EventRow {
  static constexpr int32_t kTextBytes = 80;
  static constexpr int32_t kMaxText = 78;
  static constexpr int32_t kLines = 4;
  char title[kTextBytes];
  char lines[kLines][kTextBytes];
  uint32_t state;
};
static_assert(sizeof(EventRow) == 404);

// The row of a record in a state: the result lines when done, else the
// summary lines; missing lines are empty.
EventRow MakeEventRow(const EventConstraint& record, EventState state);

class EventListPane : public ListPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kGrowth = 8;
  static constexpr uint8_t kTextPen = 20;
  static constexpr int32_t kLineStep = 12;
  static constexpr int32_t kStates = 3;

  // Every row is width by height.
  EventListPane(int16_t width, int16_t height);
  ~EventListPane() override = default;

  void AddEvent(const EventConstraint& record, EventState state);
  void DrawItem(int32_t index, void* item, const Rect& rect) override;

  const EventRow* Row(int32_t index) const { return static_cast<const EventRow*>(GetItem(index)); }
  const Rect& IconRect() const { return iconRect_; }
  const Rect& TitleRect() const { return titleRect_; }
  const Rect& DescRect() const { return descRect_; }

 private:
  PixMap stateIcons_[kStates];
  PixMap rowBackground_;
  Rect iconRect_;
  Rect descRect_;
  Rect titleRect_;
};
