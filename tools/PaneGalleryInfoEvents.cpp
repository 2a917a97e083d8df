// The pane gallery's event and monster pages (see PaneGalleryInfoEvents.h).
#include "PaneGalleryInfoEvents.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "dialogs/info/EventInfoPane.h"
#include "dialogs/info/EventListPane.h"
#include "dialogs/info/InfoPlayer.h"
#include "dialogs/info/MonsterInfoPane.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "panes/MetaTable.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "support/formats/InfoPagesSampleData.h"
#include "support/formats/MetaTableWriter.h"

namespace gallery {
namespace {

// The tab row spans rows 72 to 96 above the content area. Sub-tab buttons are spaced 64 pixels
// apart horizontally.
constexpr Rect kGalleryTabRow{72, 30, 96, 610};
constexpr Rect kGalleryContent{100, 30, 440, 610};
constexpr int32_t kGalleryTabStep = 64;

// The player the states are worked out for: level 30 (band 2), class 1.
class GalleryInfoPlayer : public InfoPlayer {
 public:
  // Only the level is set. The profile is {1, 0, 0}, and no known levels are reported.
  std::optional<InfoCharacter> Character() const override {
    InfoCharacter c;
    c.level = 30;
    return c;
  }
  std::optional<InfoProfile> Profile() const override { return InfoProfile{1, 0, 0}; }
  std::optional<int32_t> KnownLevel(KnownKind, std::string_view) const override { return std::nullopt; }
};

class GalleryDeeds : public DeedBook {
 public:
  // Only the key "E1a" counts as a recorded deed.
  bool HasDeed(std::string_view key) const override { return key == "E1a"; }
};

// Builds under the stand-in interface archive; the pictures stay valid
// after the swap back, since the archive's bytes are kept.
template <class Build>
void WithGalleryInfoArchive(Build build) {
  // The archive bytes are built once, on the first call, and kept by the static. If they are
  // empty, or opening from memory does not return 1, build is skipped and the page pointers stay
  // null. Either way, the real "setoa.dat" is reopened with kSlotCount slots afterwards.
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> out;
    qvfmt::BuildArchive(info_pages_sample::Entries(), qvfmt::ArchiveLayout::Plain, out);
    return out;
  }();
  FastFile* setoa = GetSetoaArchive();
  setoa->Close();
  if (!bytes.empty() && setoa->OpenMemory(bytes.data(), bytes.size()) == 1) build();
  setoa->Close();
  setoa->Open("setoa.dat", FastFile::kSlotCount);
}

// Rows are serialised into a body and parsed back. A null result is possible, and callers check
// for it.
std::unique_ptr<MetaTable> GalleryTable(const std::vector<qvfmt::MetaRowContents>& rows) {
  const std::vector<uint8_t> body = qvfmt::BuildMetaTableBody(rows);
  return ParseMetaTableBody(body.data(), body.size());
}

void GalleryAttach(Pane* pane, const Rect& frame, Pane* root) {
  pane->Attach(frame, nullptr, root);
  pane->RegisterInput(nullptr, root);
}

// Null-safe. Input is unregistered and the pane detached before it is handed to the bin, if a bin
// exists.
void GalleryThrow(Pane* pane) {
  if (!pane) return;
  pane->UnregisterInput();
  pane->Detach();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(pane);
}

// The two pages, one shown at a time, with the records and the player they
// are shown for.
class GalleryInfoPages {
 public:
  enum Shown { kNone, kEvents, kMonsters };

  ~GalleryInfoPages() { Close(); }

  // Close runs first, so only one page is ever up. Sub-tab i uses picture 2i as its normal image
  // and 2i + 1 as its pressed image. Its button starts at column 4 + 64i, so sub-tab 1 starts at
  // 68.
  void ShowEvents(Pane* root) {
    Close();
    InfoPlayer::Install(&player_);
    WithGalleryInfoArchive([this] {
      events_ = new EventInfoPane("EventInfo", nullptr);
      for (int32_t i = 0; i < EventInfoPane::kLists; ++i) {
        PixMap normal, pressed;
        ImageLib::GetGuiImage(info_pages_sample::kEventTabPicture, 2 * i, &normal);
        ImageLib::GetGuiImage(info_pages_sample::kEventTabPicture, 2 * i + 1, &pressed);
        const Rect button{2, 4 + i * kGalleryTabStep, 2 + info_pages_sample::kEventTabHeight,
                          4 + i * kGalleryTabStep + info_pages_sample::kEventTabWidth};
        events_->AddLayeredTab(&button, &normal, &pressed, nullptr, nullptr, nullptr, -1);
      }
    });
    // If the archive could not be opened, the events page was never made. shown_ then stays kNone,
    // so the next Ctrl+F8 tries the events page again.
    if (!events_) return;
    // Tables are numbered from 1. When a table does not parse, lists_[n] stays empty and is still
    // handed to the page.
    for (int32_t n = 0; n < EventInfoPane::kLists; ++n) {
      const std::unique_ptr<MetaTable> table = GalleryTable(info_pages_sample::EventTable(n + 1));
      if (table) LoadEventTable(*table, &lists_[n]);
      events_->SetEvents(n, lists_[n]);
    }
    GalleryAttach(events_, kGalleryTabRow, root);
    GalleryAttach(events_->EventView(), kGalleryContent, root);
    // Only the view of the first sub-tab is given deeds_.
    events_->SetCurrentTab(0, 0);
    events_->EventView()->SetEvents(events_->Events(0), &deeds_);
    shown_ = kEvents;
  }

  // Close has uninstalled the player, so the monster book is built without it. Group g reads table
  // g + 1, starting at g % 3, so groups 0 to 3 start at 0, 1, 2 and 0.
  void ShowMonsters(Pane* root) {
    Close();
    WithGalleryInfoArchive([this] { monsters_ = new MonsterInfoPane; });
    if (!monsters_) return;
    for (int32_t g = 0; g < MonsterInfoPane::kGroups; ++g) {
      // Each group shows the monsters from its own starting one on.
      if (const std::unique_ptr<MetaTable> table = GalleryTable(info_pages_sample::MonsterTable(g + 1, g % 3)))
        monsters_->LoadMonsterTable(g, *table);
    }
    GalleryAttach(monsters_, kGalleryContent, root);
    shown_ = kMonsters;
  }

  // The page's lists are set empty before lists_ is cleared. The view is only detached here, and
  // Uninstall runs whether or not a page was shown.
  void Close() {
    if (events_) {
      for (int32_t n = 0; n < EventInfoPane::kLists; ++n) events_->SetEvents(n, EventList{});
      // The page throws its view away itself.
      EventViewPane* view = events_->EventView();
      view->UnregisterInput();
      view->Detach();
      GalleryThrow(events_);
      events_ = nullptr;
    }
    for (EventList& list : lists_) list.clear();
    GalleryThrow(monsters_);
    monsters_ = nullptr;
    InfoPlayer::Uninstall(&player_);
    shown_ = kNone;
  }

  // None, the event page, the monster book, none again.
  void Cycle(Pane* root) {
    if (shown_ == kNone) {
      ShowEvents(root);
    } else if (shown_ == kEvents) {
      ShowMonsters(root);
    } else {
      Close();
    }
  }

  EventInfoPane* Events() const { return events_; }
  MonsterInfoPane* Monsters() const { return monsters_; }

 private:
  Shown shown_ = kNone;
  EventInfoPane* events_ = nullptr;
  MonsterInfoPane* monsters_ = nullptr;
  EventList lists_[EventInfoPane::kLists];
  GalleryInfoPlayer player_;
  GalleryDeeds deeds_;
};

// pages_ is held by value, so destroying this pane runs Close through the pages' destructor.
class GalleryInfoEventKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF8 = 0x8C;
  explicit GalleryInfoEventKeys(Pane* root) : Pane(kNeverComposed, 0), root_(root) {}
  bool OnKeyEvent(Event& event) override {
    if (event.kind != kKeyDown || event.keyCode != kKeyF8 || !(event.modifiers & kModCtrl)) return false;
    pages_.Cycle(root_);
    return true;
  }

 private:
  Pane* root_;
  GalleryInfoPages pages_;
};

void GalleryInfoPasses(EventDispatcher* dispatcher, int n) {
  for (int i = 0; i < n; ++i) {
    // Each pass here advances the fake clock by 10 ticks.
    plat::AdvanceFakeClock(10);
    dispatcher->RunOnce();
  }
}

// Appends each row's state as decimal text. Rows in states 0, 1 and 2 give "012".
std::string GalleryEventStates(const EventListPane* list) {
  std::string out;
  for (int32_t i = 0; i < list->GetItemCount(); ++i) out += std::to_string(list->Row(i)->state);
  return out;
}

}  // namespace

Pane* CreateInfoEventKeys(Pane* root) {
  auto* keys = new GalleryInfoEventKeys(root);
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

std::string RunInfoEvents(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  GalleryInfoPages pages;
  std::string summary = "information pages:";
  pages.ShowEvents(root);
  EventInfoPane* events = pages.Events();
  // Early returns leave the pages to the destructor, which closes them.
  if (!events) return summary + " the event page did not open";
  GalleryInfoPasses(dispatcher, 3);
  if (shot) root->SaveScreenshot();
  const EventListPane* list = events->EventView()->List();
  summary += " events " + std::to_string(list->GetItemCount()) + " in states " + GalleryEventStates(list);
  // A click on the third sub-tab: the tab dialog switches on its timer.
  events->OnControlEvent(2, 7);
  GalleryInfoPasses(dispatcher, 2);
  // CurrentTab() + 1 is reported, so the third sub-tab prints as 3.
  summary += ", sub-tab " + std::to_string(events->CurrentTab() + 1) + " states " + GalleryEventStates(list) + ";";

  pages.ShowMonsters(root);
  MonsterInfoPane* monsters = pages.Monsters();
  if (!monsters) return summary + " the monster book did not open";
  // One Next control and one arrow-down key, then three passes. The group is printed as
  // CurrentPage() - 1, so a CurrentPage of 2 prints as group 1.
  monsters->OnControlEvent(MonsterInfoPane::kNext, 7);
  Event down;
  down.kind = kKeyDown;
  down.keyCode = MonsterInfoPane::kArrowDown;
  monsters->OnKeyEvent(down);
  GalleryInfoPasses(dispatcher, 3);
  if (shot) root->SaveScreenshot();
  const MonsterListPane* rows = monsters->List();
  // snprintf cuts the line at 127 characters.
  char line[128];
  std::snprintf(line, sizeof line, " monsters group %d of %d, %d rows, nominal height %d, scrolled to %d",
                static_cast<int>(monsters->CurrentPage() - 1), static_cast<int>(MonsterInfoPane::kGroups),
                static_cast<int>(rows->GetItemCount()), static_cast<int>(rows->GetRowSize().v),
                static_cast<int>(rows->GetScrollPosition(ScrollablePane::kVertical)));
  summary += line;
  // The pages are closed before the last pass, so that pass runs with both pages gone.
  pages.Close();
  GalleryInfoPasses(dispatcher, 1);
  return summary;
}

}  // namespace gallery
