// The information window's event page.
#include "dialogs/info/EventInfoPane.h"

const ClassInfo EventInfoPane::classInfo(nullptr, &InfoTabbedPage::classInfo);

EventInfoPane::EventInfoPane(const char* title) : InfoTabbedPage(title) { SetView(new Pane(1, 0)); }

void EventInfoPane::SetEvents(int32_t n, const EventList& list) {
  if (n < 0 || n >= kLists) return;
  std::vector<EventConstraint*>& events = events_[n];
  events.clear();
  for (const auto& e : list) events.push_back(e.get());
}

const std::vector<EventConstraint*>& EventInfoPane::Events(int32_t n) const {
  static const std::vector<EventConstraint*> none;
  return n >= 0 && n < kLists ? events_[n] : none;
}
