// The information window: building, opening and closing, page switching and
// the table answers.
#include "dialogs/info/QorvinInfoPane.h"

#include <cstring>

#include "core/ClientPlayerName.h"
#include "core/Edition.h"
#include "dialogs/FieldMapInfo.h"
#include "dialogs/info/InfoPlayer.h"
#include "dialogs/info/InfoWindowLayout.h"
#include "panes/AlertPane.h"
#include "panes/ImagePane.h"
#include "panes/MetaTableManager.h"
#include "panes/ScreenPane.h"

// Runs the information window as a layered tab pane over a background image. The constructor
// always builds the deeds page; it builds the other pages only for the full window. Open attaches
// the background and the tab strip under the screen, arms the deeds tab and requests the class,
// event, world, monster and guide tables. ShowPage and HidePage attach and detach one tab's panes
// under the background. Table answers come back through OnTimer, where ranges of ids route each
// one to the page that shows it.
const ClassInfo QorvinInfoPane::classInfo(nullptr, &LayeredTabPane::classInfo);

namespace {

// Attach and RegisterInput always go together, and InfoDetach undoes them in reverse order. Null
// panes, such as pages the short window never built, are skipped.
void InfoAttachUnder(Pane* pane, const Rect& frame, Pane* parent) {
  if (!pane) return;
  pane->Attach(frame, nullptr, parent);
  pane->RegisterInput(nullptr, parent);
}

void InfoDetach(Pane* pane) {
  if (!pane) return;
  pane->UnregisterInput();
  pane->Detach();
}

// Only the last tab gets lastKey as its key; all others get -1. The main strip passes kEscapeKey,
// so its last tab answers Escape.
void InfoAddTabs(LayeredTabPane* pane, const InfoTabLook* tabs, int32_t count, int32_t lastKey) {
  for (int32_t i = 0; i < count; ++i) {
    const InfoTabLook& t = tabs[i];
    pane->AddLayeredTab(&t.button, &t.buttonImage, &t.buttonImage, nullptr, &t.layer, &t.layerImage,
                        i == count - 1 ? lastKey : -1);
  }
}

}  // namespace

// full_ decides which pages exist. Without it, only the background, the tabs and a read-only deeds
// page are built.
QorvinInfoPane::QorvinInfoPane(uint8_t full) : SessionLayeredTabPane("QorvinInfo"), full_(full) {
  LoadInfoWindowLayout();
  const InfoWindowLayoutData& layout = InfoWindowLayout();
  deedsPage_ = new NewQorvinDialogPane("Qorvin", full);
  if (full_) {
    spellPage_ = new SpellSkillInfoPane("SpellSkillInfo", "lssp", 1);
    InfoAddTabs(spellPage_, layout.spellSkillTabs, kInfoSpellSkillSubTabs, -1);
    skillPage_ = new SpellSkillInfoPane("SpellSkillInfo", "lssk", 0);
    InfoAddTabs(skillPage_, layout.spellSkillTabs, kInfoSpellSkillSubTabs, -1);
    eventPage_ = new EventInfoPane("EventInfo", this);
    InfoAddTabs(eventPage_, layout.eventTabs, kInfoEventSubTabs, -1);
    // The English edition uses a map pane without tabs. mapPage_ then stays null, and the map
    // tab's show and hide do nothing.
    if (IsEnglishEdition()) {
      alternativeMapPage_ = new WorldMapInfo_QV_Pane;
    } else {
      mapPage_ = new NewWorldMapInfoPane("WorldInfo");
      InfoAddTabs(mapPage_, layout.worldTabs, kInfoWorldSubTabs, -1);
    }
    albumPage_ = new AlbumInfoPane(ClientPlayerName());
    monsterPage_ = new MonsterInfoPane;
    helpPage_ = new HelpInfoPane("HelpInfoPane");
    InfoAddTabs(helpPage_, layout.helpTabs, kInfoHelpSubTabs, -1);
    title_ = new ImagePane(1, 1);
  }
  background_ = new ImagePane(1, 1);
  background_->SetPixMap(layout.background, 0);
  InfoAddTabs(this, layout.tabs, kInfoWindowTabCount, kEscapeKey);
  // Without full_, only the deeds and quit tabs are enabled.
  for (int32_t i = 0; i < kInfoWindowTabCount; ++i) SetTabEnabled(i, full_ || i == kDeedsTab || i == kQuitTab ? 1 : 0);
}

QorvinInfoPane::~QorvinInfoPane() {
  // An open window is closed first, so it is detached and its open count drops before the panes
  // go.
  if (open_) Close();
  ClearSpellSkillRecords();
  for (int32_t n = 0; n < kEventLists; ++n) ClearEventRecords(n);
  ThrowInfoPane(background_);
  ThrowInfoPane(deedsPage_);
  ThrowInfoPane(title_);
  ThrowInfoPane(spellPage_);
  ThrowInfoPane(skillPage_);
  ThrowInfoPane(eventPage_);
  ThrowInfoPane(mapPage_);
  ThrowInfoPane(alternativeMapPage_);
  ThrowInfoPane(albumPage_);
  ThrowInfoPane(monsterPage_);
  ThrowInfoPane(helpPage_);
  // Released last, after the panes built from it.
  ReleaseInfoWindowLayout();
}

void QorvinInfoPane::Open() {
  // A second opening would attach the window twice.
  if (open_) return;
  // Puts the stored profile back into the field, so an unsent edit from an earlier opening does
  // not come back.
  if (full_) deedsPage_->ShowProfileText();
  open_ = true;
  ++openWindows_;
  const InfoWindowLayoutData& layout = InfoWindowLayout();
  InfoAttachUnder(background_, layout.backgroundRect, ScreenPane::GetInstance());
  SetLayerShown(background_);
  // The tab strip goes inside the background, so the background must be attached first.
  InfoAttachUnder(this, layout.mainTab, background_);
  ArmTabSwitch(kDeedsTab, 0);
  // Tables are requested on every opening of the full window.
  if (full_) RequestTables();
}

void QorvinInfoPane::Close() {
  // Decremented only when open_ was set, so repeated closes keep the count balanced with Open.
  if (open_) --openWindows_;
  open_ = false;
  HideCurrentPage();
  InfoDetach(this);
  // Also forgets the layer's parent, so that the tab dialog's layer request
  // right after a click on the quit tab shows nothing.
  HideLayer();
  InfoDetach(background_);
}

void QorvinInfoPane::RequestTables() {
  MetaTableManager* tables = MetaTableManager::GetInstance();
  if (!tables) return;
  const InfoPlayer* player = InfoPlayer::Installed();
  const std::optional<InfoProfile> profile = player ? player->Profile() : std::nullopt;
  // A class of 0, or the class already loaded, requests nothing. The request records its table
  // name and class so that OnTimer can drop answers to older requests. loadedClass_ changes only
  // when an answer is used. Example: class 3 asks for "SClass3".
  if (profile && profile->characterClass != 0 && profile->characterClass != loadedClass_) {
    classTableName_ = "SClass" + std::to_string(profile->characterClass);
    requestedClass_ = profile->characterClass;
    tables->RequestTable(classTableName_.c_str(), this, kClassTableId);
  }
  // Event tables get consecutive ids from kFirstEventTableId, so OnTimer finds list n as id -
  // kFirstEventTableId; "SEvent1" is list 0.
  for (int32_t n = 1; n <= kEventLists; ++n)
    tables->RequestTable(("SEvent" + std::to_string(n)).c_str(), this,
                         kFirstEventTableId + static_cast<uint32_t>(n - 1));
  tables->RequestTable("SEastWorld", this, kEastWorldTableId);
  tables->RequestTable("SWestWorld", this, kWestWorldTableId);
  // Monster groups are numbered the same way: "SMonster2" answers as group 1.
  for (int32_t n = 1; n <= kMonsterGroups; ++n)
    tables->RequestTable(("SMonster" + std::to_string(n)).c_str(), this,
                         kFirstMonsterTableId + static_cast<uint32_t>(n - 1));
  tables->RequestTable("SGUIInfo", this, kGuideTableId);
}

void QorvinInfoPane::ShowTabbedPage(InfoTabbedPage* page, const PixMap& title) {
  const InfoWindowLayoutData& layout = InfoWindowLayout();
  if (title_) {
    title_->SetPixMap(title, 0);
    // The title image is set and attached even when page is null.
    InfoAttachUnder(title_, layout.title, background_);
  }
  if (!page) return;
  page->SetLayerShown(background_);
  InfoAttachUnder(page, layout.pageTab, background_);
  // The page's tab strip and its content view are attached side by side under the background.
  InfoAttachUnder(page->View(), layout.content, background_);
  // Each showing starts on the page's first tab.
  page->ArmTabSwitch(0, 0);
}

void QorvinInfoPane::HideTabbedPage(InfoTabbedPage* page) {
  InfoDetach(title_);
  if (!page) return;
  // Undone in reverse of ShowTabbedPage: the current sub-page, the view, the tab strip, then its
  // layer.
  page->HideCurrentPage();
  InfoDetach(page->View());
  InfoDetach(page);
  page->HideLayer();
}

void QorvinInfoPane::ShowPage(int32_t tab) {
  const InfoWindowLayoutData& layout = InfoWindowLayout();
  if (tab == kQuitTab) {
    // The quit tab closes the whole window instead of showing a page.
    Close();
    return;
  }
  if (tab == kDeedsTab) {
    InfoAttachUnder(deedsPage_, layout.content, background_);
    return;
  }
  // The short window shows nothing but deeds.
  if (!full_) return;
  switch (tab) {
    case kSpellTab:
      ShowTabbedPage(spellPage_, layout.spellSkillTitle);
      break;
    case kSkillTab:
      ShowTabbedPage(skillPage_, layout.spellSkillTitle);
      break;
    case kEventTab:
      ShowTabbedPage(eventPage_, layout.eventTitle);
      break;
    case kMapTab:
      if (!mapPage_) break;
      mapPage_->SetLayerShown(background_);
      InfoAttachUnder(mapPage_, layout.pageTab, background_);
      // The map view attaches itself under the background rather than at the content rectangle.
      mapPage_->MapView()->Open(background_);
      mapPage_->ForgetShownTab();
      mapPage_->ArmTabSwitch(0, 0);
      break;
    case kAlbumTab:
      if (albumPage_) albumPage_->Show(background_, layout.content);
      break;
    case kMonsterTab:
      InfoAttachUnder(monsterPage_, layout.content, background_);
      break;
    case kHelpTab:
      if (!helpPage_) break;
      helpPage_->SetLayerShown(background_);
      InfoAttachUnder(helpPage_, layout.pageTab, background_);
      // Both help sub-pages are attached at the content rectangle and hidden straight away.
      for (Pane* page : {static_cast<Pane*>(helpPage_->KeyboardPage()), static_cast<Pane*>(helpPage_->GuidePage())}) {
        InfoAttachUnder(page, layout.content, background_);
        page->Hide();
      }
      helpPage_->ForgetShownTab();
      helpPage_->ArmTabSwitch(0, 0);
      break;
    default:
      break;
  }
}

void QorvinInfoPane::HidePage(int32_t tab) {
  if (tab == kDeedsTab) {
    InfoDetach(deedsPage_);
    return;
  }
  if (!full_) return;
  switch (tab) {
    case kSpellTab:
      HideTabbedPage(spellPage_);
      break;
    case kSkillTab:
      HideTabbedPage(skillPage_);
      break;
    case kEventTab:
      HideTabbedPage(eventPage_);
      break;
    case kMapTab:
      if (!mapPage_) break;
      mapPage_->HideCurrentPage();
      // The map view is closed before its tab strip is detached, mirroring ShowPage.
      mapPage_->MapView()->Close();
      InfoDetach(mapPage_);
      mapPage_->HideLayer();
      break;
    case kAlbumTab:
      if (albumPage_) albumPage_->Hide();
      break;
    case kMonsterTab:
      InfoDetach(monsterPage_);
      break;
    case kHelpTab:
      if (!helpPage_) break;
      helpPage_->HideCurrentPage();
      // Detached in reverse of the order ShowPage attached them.
      InfoDetach(helpPage_->GuidePage());
      InfoDetach(helpPage_->KeyboardPage());
      InfoDetach(helpPage_);
      helpPage_->HideLayer();
      break;
    default:
      break;
  }
}

bool QorvinInfoPane::OnTimer(uint32_t id, uintptr_t status, uintptr_t index) {
  // Ids from kClassTableId to kGuideTableId are table answers. The branches below rely on the ids
  // running class, events, east, west, monsters, guide.
  if (id < kClassTableId || id > kGuideTableId) return SessionLayeredTabPane::OnTimer(id, status, index);
  MetaTableManager* tables = MetaTableManager::GetInstance();
  if (!tables) return true;
  // Only a missing class table raises an alert over the shown layer; other missing tables are
  // ignored.
  if (id == kClassTableId && status == MetaTableManager::kNotAvailable) {
    new AlertPane(kClassTableMissingText, IsLayerShown(), kAlertButton, AlertPane::kNoSecondButton, nullptr);
    return true;
  }
  // Entries are looked up by a 32-bit index, so a larger index is dropped.
  if (status != MetaTableManager::kTableReady || index > UINT32_MAX) return true;
  const MetaTableEntry* entry = tables->GetEntry(static_cast<uint32_t>(index));
  if (!entry || !entry->table) return true;
  const MetaTable& table = *entry->table;
  if (id == kClassTableId) {
    // An answer to an older request names another table.
    if (spellPage_ && skillPage_ && entry->name == classTableName_) OnClassTable(table);
  } else if (id < kEastWorldTableId) {
    // n counts from 0 for "SEvent1". LoadEventTable ignores an n outside the lists.
    const int32_t n = static_cast<int32_t>(id - kFirstEventTableId);
    LoadEventTable(n, table);
    if (eventPage_) eventPage_->SetEvents(n, eventLists_[n]);
  } else if (id <= kWestWorldTableId) {
    // East loads world 0 and west world 1, matching the map page's tabs 0 and 1.
    LoadWorldMapTable(&table, id == kEastWorldTableId ? 0 : 1);
  } else if (id < kGuideTableId) {
    // The group index counts from 0, as set up in RequestTables.
    if (monsterPage_) monsterPage_->LoadMonsterTable(static_cast<int32_t>(id - kFirstMonsterTableId), table);
  } else if (helpPage_) {
    helpPage_->LoadGuideTable(table);
  }
  return true;
}

void QorvinInfoPane::OnClassTable(const MetaTable& table) {
  // Called only when both pages exist, so neither is tested. The table is parsed once into
  // spellSkill_ and both pages are refilled from it. Only then does loadedClass_ take the
  // requested class, which stops RequestTables from asking again.
  ReadSpellSkillTable(table, &spellSkill_);
  for (auto [page, list] : {std::pair{spellPage_, &spellSkill_.spells}, std::pair{skillPage_, &spellSkill_.skills}}) {
    page->ClearLists();
    // The pages receive raw pointers; the records stay owned by spellSkill_.
    for (const auto& record : *list) page->AddConstraint(record.get());
    page->SetLoaded(1);
  }
  loadedClass_ = requestedClass_;
}

void QorvinInfoPane::ClearSpellSkillRecords() {
  // The pages hold the same records.
  if (spellPage_) spellPage_->ClearLists();
  if (skillPage_) skillPage_->ClearLists();
  spellSkill_.spells.clear();
  spellSkill_.skills.clear();
}

void QorvinInfoPane::ClearEventRecords(int32_t n) {
  if (n < 0 || n >= kEventLists) return;
  // The page is emptied before the stored list, in the same order as the spell and skill records.
  if (eventPage_) eventPage_->SetEvents(n, EventList{});
  eventLists_[n].clear();
}

void QorvinInfoPane::LoadEventTable(int32_t n, const MetaTable& table) {
  // Lists outside the range are ignored. The global LoadEventTable does the parsing.
  if (n < 0 || n >= kEventLists) return;
  ::LoadEventTable(table, &eventLists_[n]);
}

const EventList& QorvinInfoPane::EventRecords(int32_t n) const {
  // An n out of range gets a shared empty list, so a caller always has a list to read.
  static const EventList none;
  return n >= 0 && n < kEventLists ? eventLists_[n] : none;
}
