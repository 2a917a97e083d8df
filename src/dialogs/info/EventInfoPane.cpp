// The information window's event page: its lists and which one the view shows.
#include "dialogs/info/EventInfoPane.h"

const ClassInfo EventInfoPane::classInfo(nullptr, &InfoTabbedPage::classInfo);

EventInfoPane::EventInfoPane(const char* title, QorvinInfoPane* owner) : InfoTabbedPage(title) {
  SetView(new EventViewPane(owner));
}

void EventInfoPane::SetEvents(int32_t n, const EventList& list) {
  // An n outside 0 to kLists - 1 is ignored.
  if (n < 0 || n >= kLists) return;
  std::vector<EventConstraint*>& events = events_[n];
  events.clear();
  // The pointers are borrowed, and the unique_ptrs in list keep owning the records.
  for (const auto& e : list) events.push_back(e.get());
  // Only the shown tab is pushed to the view now. The others reach it through ShowPage.
  if (n == CurrentTab()) EventView()->SetEvents(events);
}

void EventInfoPane::ShowPage(int32_t tab) {
  if (tab >= 0 && tab < kLists) EventView()->SetEvents(events_[tab]);
}

const std::vector<EventConstraint*>& EventInfoPane::Events(int32_t n) const {
  static const std::vector<EventConstraint*> none;
  // Out of range, a shared empty vector is returned.
  return n >= 0 && n < kLists ? events_[n] : none;
}
