#pragma once
// The information window's event page.
#include <cstdint>
#include <vector>

#include "dialogs/info/EventConstraint.h"
#include "dialogs/info/InfoTabbedPage.h"

// The event page with its seven sub-tabs, one per event table.
class EventInfoPane : public InfoTabbedPage {
 public:
  DECLARE_CLASSINFO()
  static constexpr int32_t kLists = 7;
  explicit EventInfoPane(const char* title);
  // The window's records of list n (0 to 6), not owned; other n change
  // nothing.
  void SetEvents(int32_t n, const EventList& list);
  const std::vector<EventConstraint*>& Events(int32_t n) const;

 private:
  std::vector<EventConstraint*> events_[kLists];
};
