#pragma once
// The information window's event page: seven sub-tabs, one per event table
// "SEvent1" to "SEvent7", over one view that lists the events of the
// sub-tab shown. The window owns the records and hands the page a copy of
// each list as its table arrives; a list for the sub-tab on view refills
// the view at once, another waits until its sub-tab is selected.
#include <cstdint>
#include <vector>

#include "dialogs/info/EventConstraint.h"
#include "dialogs/info/EventViewPane.h"
#include "dialogs/info/InfoTabbedPage.h"

class QorvinInfoPane;

class EventInfoPane : public InfoTabbedPage {
 public:
  DECLARE_CLASSINFO()
  static constexpr int32_t kLists = 7;

  // owner (may be null) is the window whose record of deeds the view reads.
  EventInfoPane(const char* title, QorvinInfoPane* owner);

  // The window's records of list n (0 to 6), not owned; other n change
  // nothing. The view shows them at once when n is the sub-tab on view.
  void SetEvents(int32_t n, const EventList& list);
  const std::vector<EventConstraint*>& Events(int32_t n) const;

  // Fills the view with the list of the sub-tab; tabs 7 and above are ignored.
  void ShowPage(int32_t tab) override;
  // The same fill, asked from outside the tab switch.
  void ShowEvents(int32_t tab) { ShowPage(tab); }
  void HidePage(int32_t) override {}

  EventViewPane* EventView() const { return static_cast<EventViewPane*>(View()); }

 private:
  std::vector<EventConstraint*> events_[kLists];
};
