// The event page's content: building it and filling its list.
#include "dialogs/info/EventViewPane.h"

#include <algorithm>

#include "dialogs/info/EventConstraint.h"
#include "dialogs/info/EventListPane.h"
#include "dialogs/info/InfoPlayer.h"
#include "dialogs/info/QorvinInfoPane.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"
#include "panes/ScrollableControlPane.h"

// Class record for the runtime type lookup, with DialogPane as the parent.
const ClassInfo EventViewPane::classInfo(nullptr, &DialogPane::classInfo);

EventViewPane::EventViewPane(QorvinInfoPane* owner) : DialogPane("EventView", 1, 0), owner_(owner) {
  GUI* gui = GUI::GetInstance();
  if (!gui || !gui->LoadLayout(layout_file::kInfoEvent)) return;
  if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  Rect base, listRect;
  gui->GetControlRect(&base, "EventBase");
  gui->GetControlRect(&listRect, "List");
  // The base size is clamped into the int16 range that the list takes: a width of 40000 becomes
  // 32767 and -5 becomes 0.
  auto extent = [](int32_t n) { return static_cast<int16_t>(std::clamp(n, 0, 0x7FFF)); };
  list_ = new EventListPane(extent(base.Width()), extent(base.Height()));
  // This is the dialog's only AddControl call, so the scroll host is control 0, which kListControl
  // names. Without the GUI or layout, list_ stays null and SetEvents does nothing.
  AddControl(new ScrollableControlPane(&listRect, list_));
}

const DeedBook* EventViewPane::OwnerDeeds() const {
  // The deeds page answers for the record of deeds once it keeps one.
  return owner_ ? dynamic_cast<const DeedBook*>(owner_->GetDeedsPage()) : nullptr;
}

void EventViewPane::SetEvents(const std::vector<EventConstraint*>& records) { SetEvents(records, OwnerDeeds()); }

void EventViewPane::SetEvents(const std::vector<EventConstraint*>& records, const DeedBook* deeds) {
  if (!list_) return;
  // The list's vertical scroll position is saved before the rows are removed and restored after
  // the rebuild. The host control is then set to 0,0.
  const int32_t from = list_->GetScrollPosition(ScrollablePane::kVertical);
  list_->RemoveItems(0, list_->GetItemCount());
  // The player may be null; it is passed to EvaluateEvent unchecked, together with deeds.
  const InfoPlayer* player = InfoPlayer::Installed();
  for (const EventConstraint* record : records)
    if (record) list_->AddEvent(*record, EvaluateEvent(*record, deeds, player));
  list_->ScrollTo(ScrollablePane::kVertical, from, 0);
  if (auto* host = dynamic_cast<ScrollableControlPane*>(GetControl(kListControl))) host->SetScrollPosition(0, 0);
  // The whole list is marked for repaint, since every row may have changed.
  list_->Invalidate(nullptr);
}
