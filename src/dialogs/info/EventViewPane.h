#pragma once
// The event page's content: a frameless dialog on the picture of
// "llevent.txt" whose one control holds the event list. Filling it works out
// each event's state for the player of the moment, so the states are those
// of the last fill.
#include <cstdint>
#include <vector>

#include "panes/DialogPane.h"

class DeedBook;
class EventConstraint;
class EventListPane;
class QorvinInfoPane;

class EventViewPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kListControl = 0;

  // owner (may be null) is the window whose record of deeds says which
  // events are done.
  explicit EventViewPane(QorvinInfoPane* owner);
  ~EventViewPane() override = default;

  // Rebuilds the rows from the records in order (null ones are skipped) and
  // scrolls back to the top.
  void SetEvents(const std::vector<EventConstraint*>& records);
  // The same with another record of deeds than the owner's (null: none).
  void SetEvents(const std::vector<EventConstraint*>& records, const DeedBook* deeds);

  EventListPane* List() const { return list_; }
  // The owner's record of deeds; null without an owner, or while its deeds
  // page keeps none.
  const DeedBook* OwnerDeeds() const;

 private:
  QorvinInfoPane* owner_;
  EventListPane* list_ = nullptr;
};
