// The information window's pages as far as the window needs them.
#include "dialogs/info/InfoPages.h"

#include "panes/BlackHole.h"

// Class records for the runtime type lookup, each naming its parent class.
const ClassInfo NewQorvinDialogPane::classInfo(nullptr, &DialogPane::classInfo);
const ClassInfo InfoTabbedPage::classInfo(nullptr, &LayeredTabPane::classInfo);
const ClassInfo SpellSkillInfoPane::classInfo(nullptr, &InfoTabbedPage::classInfo);
const ClassInfo EventInfoPane::classInfo(nullptr, &InfoTabbedPage::classInfo);
const ClassInfo WorldMapInfoPane::classInfo(nullptr, &Pane::classInfo);
const ClassInfo NewWorldMapInfoPane::classInfo(nullptr, &InfoTabbedPage::classInfo);
const ClassInfo AlbumInfoPane::classInfo(nullptr, &Pane::classInfo);
const ClassInfo MonsterInfoPane::classInfo(nullptr, &DialogPane::classInfo);
const ClassInfo KeyboardInfoPane::classInfo(nullptr, &DialogPane::classInfo);
const ClassInfo GUIInfoPane::classInfo(nullptr, &DialogPane::classInfo);
const ClassInfo HelpInfoPane::classInfo(nullptr, &LayeredTabPane::classInfo);

// Null is ignored. The pane is detached and its input unregistered first, then thrown to the bin,
// or destroyed at once when there is no bin.
void ThrowInfoPane(Pane* pane) {
  if (!pane) return;
  pane->Detach();
  pane->UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(pane);
  else
    BlackHole::DestroyPaneNow(pane);
}

// The uint8_t argument is ignored.
NewQorvinDialogPane::NewQorvinDialogPane(const char* title, uint8_t) : DialogPane(title, 1, 1) {}

InfoTabbedPage::InfoTabbedPage(const char* title) : SessionLayeredTabPane(title) {}

// The tabbed page disposes of its content pane through ThrowInfoPane.
InfoTabbedPage::~InfoTabbedPage() { ThrowInfoPane(view_); }

// The second text argument is ignored, and the content is a plain Pane.
SpellSkillInfoPane::SpellSkillInfoPane(const char* title, const char*, uint8_t spell)
    : InfoTabbedPage(title), spell_(spell) {
  SetView(new Pane(1, 0));
}

void SpellSkillInfoPane::ClearLists() {
  records_.clear();
  // Besides the records, the count of loaded lists returns to 0.
  loaded_ = 0;
}

EventInfoPane::EventInfoPane(const char* title) : InfoTabbedPage(title) { SetView(new Pane(1, 0)); }

// An n outside 0 to 6 is ignored. Only the list elements' raw pointers are kept, so they are valid
// only while the window keeps those records.
void EventInfoPane::SetEvents(int32_t n, const EventList& list) {
  if (n < 0 || n >= kLists) return;
  std::vector<EventConstraint*>& events = events_[n];
  events.clear();
  for (const auto& e : list) events.push_back(e.get());
}

const std::vector<EventConstraint*>& EventInfoPane::Events(int32_t n) const {
  // An n out of range gets a shared empty list, so the returned reference is always valid.
  static const std::vector<EventConstraint*> none;
  return n >= 0 && n < kLists ? events_[n] : none;
}

WorldMapInfoPane::WorldMapInfoPane() : Pane(1, 0) {}

NewWorldMapInfoPane::NewWorldMapInfoPane(const char* title) : InfoTabbedPage(title) { SetView(new WorldMapInfoPane); }

AlbumInfoPane::AlbumInfoPane() : Pane(1, 0) {}

MonsterInfoPane::MonsterInfoPane() : DialogPane("MonsterInfo", 1, 1) {}

void MonsterInfoPane::LoadMonsterTable(int32_t group, const MetaTable&) {
  // Each call counts one load for its group, and groups out of range are ignored; the table's
  // contents are not read here.
  if (group >= 0 && group < kGroups) ++loads_[group];
}

// Groups out of range report 0.
int32_t MonsterInfoPane::LoadCount(int32_t group) const { return group >= 0 && group < kGroups ? loads_[group] : 0; }

KeyboardInfoPane::KeyboardInfoPane() : DialogPane("KeyboardInfo", 1, 1) {}

GUIInfoPane::GUIInfoPane() : DialogPane("GUIInfo", 1, 1) {}

HelpInfoPane::HelpInfoPane(const char* title)
    : SessionLayeredTabPane(title), keyboard_(new KeyboardInfoPane), guide_(new GUIInfoPane) {}

HelpInfoPane::~HelpInfoPane() {
  ThrowInfoPane(guide_);
  ThrowInfoPane(keyboard_);
}
