// The pane gallery's record-of-deeds and help pages (see
// PaneGalleryInfoDeeds.h).
#include "PaneGalleryInfoDeeds.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "app/InfoPlayerJoin.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "dialogs/info/HelpInfoPane.h"
#include "dialogs/info/InfoTabbedPage.h"
#include "dialogs/info/NewQorvinDialogPane.h"
#include "dialogs/info/QorvinDialogPane.h"
#include "dialogs/info/QorvinListPane.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "panes/MetaTable.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "platform/Clock.h"
#include "support/formats/InfoDeedsSampleData.h"
#include "support/MetaTableBuilder.h"

namespace gallery {
namespace {

// Rects here read top, left, bottom, right: the pages fill rows 100 to 440 and columns 30 to 610,
// and the help tab bar sits just above them in rows 70 to 96.
constexpr Rect kGalleryPageRect{100, 30, 440, 610};
constexpr Rect kGalleryTabBar{70, 30, 96, 610};

// The bar's portrait reader; the edited profile is kept here, and what the
// bar would send is counted.
class GalleryProfilePlayer : public PanelInfoPlayer {
 public:
  // Keeps the edited profile in memory and reports success. SendProfile only counts calls.
  // RunInfoDeeds reports both the stored length and the count.
  bool StoreProfile(const std::string& text) override {
    stored = text;
    return true;
  }
  void SendProfile() override { ++sends; }
  std::string stored;
  int sends = 0;
};

// Attach first and then register input under the same parent. GalleryDetach undoes this in reverse
// order and does nothing for a null pane.
void GalleryAttach(Pane* pane, const Rect& frame, Pane* parent) {
  pane->Attach(frame, nullptr, parent);
  pane->RegisterInput(nullptr, parent);
}

void GalleryDetach(Pane* pane) {
  if (!pane) return;
  pane->UnregisterInput();
  pane->Detach();
}

// The four pages and which of them is shown: 0 none, 1 the deeds, 2 the
// help page on its keyboard tab, 3 the help page on its guide tab, 4 the
// stand-alone deeds window (made at its first showing).
class GalleryInfoPages {
 public:
  // The player installed before this one is kept so that the destructor can put it back. Until
  // then, profile stores and sends reach player_.
  explicit GalleryInfoPages(Pane* root) : root_(root) {
    previous_ = InfoPlayer::Installed();
    InfoPlayer::Install(&player_);
    deeds_ = new NewQorvinDialogPane("Qorvin", 1);
    const std::vector<uint8_t> list = info_deeds_sample::DeedsList();
    deeds_->ReadDeeds(list.data(), list.size());
    const std::vector<uint8_t> block =
        info_deeds_sample::PortraitBlock(true, "Smith's apprentice.\nLikes the mill\nand the wolves' hill.");
    deeds_->ReadProfile(block.data(), block.size());
    help_ = new HelpInfoPane("HelpInfoPane");
    // Tab 0's button starts at column 4, and tab 1's starts at 4 + kHelpTabWidth + 4. For tab 0, a
    // button of {0, 4, H, 4 + W} gives a layer of {70, 34, 70 + H, 34 + W} in root coordinates.
    for (int32_t tab = 0; tab < 2; ++tab) {
      ImageLib::GetGuiImage("llhelpt.epf", tab, &tabImages_[tab]);
      const int32_t left = 4 + tab * (info_deeds_sample::kHelpTabWidth + 4);
      const Rect button{0, left, info_deeds_sample::kHelpTabHeight, left + info_deeds_sample::kHelpTabWidth};
      // The chosen tab's layer lies over its button, on the root.
      const Rect layer{kGalleryTabBar.top + button.top, kGalleryTabBar.left + button.left,
                       kGalleryTabBar.top + button.bottom, kGalleryTabBar.left + button.right};
      // The same picture serves as the normal, pressed and layer image. The pane gets pointers
      // into tabImages_, which lives as long as this object.
      help_->AddLayeredTab(&button, &tabImages_[tab], &tabImages_[tab], nullptr, &layer, &tabImages_[tab], -1);
    }
    const auto table = qvtest::MetaTableBuilder(info_deeds_sample::GuideTable()).Build();
    help_->LoadGuideTable(*table);
  }
  // Show(0) first takes down whatever is showing. The help and deeds pages are then thrown away,
  // the stand-alone window is destroyed only if it was ever made, and the earlier player is
  // reinstalled last.
  ~GalleryInfoPages() {
    Show(0);
    ThrowInfoPane(help_);
    ThrowInfoPane(deeds_);
    if (older_) BlackHole::DestroyPaneNow(older_);
    InfoPlayer::Install(previous_);
  }

  // The current step is always taken down before step_ changes, so at most one page is attached at
  // a time. A step equal to the current one is torn down and rebuilt.
  void Show(int step) {
    if (step_ == 1) GalleryDetach(deeds_);
    // older_ is non-null here, because reaching step 4 always creates it.
    if (step_ == 4) older_->Hide();
    // Teardown runs in order: the shown sub-page is hidden, both sub-pages are detached, then the
    // tab bar, and the layer is hidden last.
    if (step_ == 2 || step_ == 3) {
      help_->HideCurrentPage();
      GalleryDetach(help_->GuidePage());
      GalleryDetach(help_->KeyboardPage());
      GalleryDetach(help_);
      help_->HideLayer();
    }
    step_ = step;
    if (step_ == 1) GalleryAttach(deeds_, kGalleryPageRect, root_);
    if (step_ == 4) {
      if (!older_) {
        older_ = new QorvinDialogPane("Aldric");
        const std::vector<uint8_t> list = info_deeds_sample::DeedsList();
        older_->ReadDeeds(list.data(), list.size());
      }
      older_->Show();
    }
    if (step_ == 2 || step_ == 3) {
      help_->SetLayerShown(root_);
      GalleryAttach(help_, kGalleryTabBar, root_);
      // Both sub-pages share the page rectangle and start hidden. ArmTabSwitch then receives step_
      // - 2, which is 0 for step 2 and 1 for step 3.
      for (Pane* page : {static_cast<Pane*>(help_->KeyboardPage()), static_cast<Pane*>(help_->GuidePage())}) {
        GalleryAttach(page, kGalleryPageRect, root_);
        page->Hide();
      }
      help_->ForgetShownTab();
      help_->ArmTabSwitch(step_ - 2, 0);
    }
  }
  // Steps 0 to 4 wrap around, so the call after step 4 shows step 0 and closes everything.
  void Next() { Show((step_ + 1) % 5); }

  NewQorvinDialogPane* Deeds() const { return deeds_; }
  HelpInfoPane* Help() const { return help_; }
  QorvinDialogPane* Older() const { return older_; }
  const GalleryProfilePlayer& Player() const { return player_; }

 private:
  Pane* root_;
  InfoPlayer* previous_ = nullptr;
  GalleryProfilePlayer player_;
  NewQorvinDialogPane* deeds_ = nullptr;
  HelpInfoPane* help_ = nullptr;
  QorvinDialogPane* older_ = nullptr;
  PixMap tabImages_[2];
  int step_ = 0;
};

// The pages are built on the first Ctrl+F9. The unique_ptr ties their lifetime to this pane, so
// destroying the pane runs the pages' destructor.
class GalleryInfoDeedsKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF9 = 0x8D;
  explicit GalleryInfoDeedsKeys(Pane* root) : Pane(kNeverComposed, 0), root_(root) {}
  bool OnKeyEvent(Event& event) override {
    // Any event other than a Ctrl+F9 key-down is declined with false.
    if (event.kind != kKeyDown || event.keyCode != kKeyF9 || !(event.modifiers & kModCtrl)) return false;
    if (!pages_) pages_ = std::make_unique<GalleryInfoPages>(root_);
    pages_->Next();
    return true;
  }

 private:
  Pane* root_;
  std::unique_ptr<GalleryInfoPages> pages_;
};

// Each pass moves the fake clock 50 ticks forward before one dispatcher turn, so timers armed by
// the pages get a chance to fire.
void GalleryInfoPasses(EventDispatcher* dispatcher, int n) {
  for (int i = 0; i < n; ++i) {
    plat::AdvanceFakeClock(50);
    dispatcher->RunOnce();
  }
}

// Pieces appended one by one: the summary is built without temporaries.
void GalleryAppend(std::string& out, std::initializer_list<std::string> pieces) {
  for (const std::string& p : pieces) out += p;
}

// Builds a left-button press at v, h; every other event field keeps its default.
Event GalleryInfoPress(int32_t v, int32_t h) {
  Event e;
  e.kind = kLeftDown;
  e.v = v;
  e.h = h;
  return e;
}

}  // namespace

// A 1 by 1 frame at the root's corner, which is enough to place the pane and register it for
// input.
Pane* CreateInfoDeedsKeys(Pane* root) {
  auto* keys = new GalleryInfoDeedsKeys(root);
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

// The pages object is local, so every return path runs its destructor. That destructor closes the
// pages and restores the earlier player.
std::string RunInfoDeeds(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  std::string summary = "deeds and help:";
  GalleryInfoPages pages(root);
  NewQorvinDialogPane* deeds = pages.Deeds();
  pages.Show(1);
  GalleryInfoPasses(dispatcher, 2);
  GalleryAppend(summary, {" ", std::to_string(deeds->DeedList()->GetItemCount()), " deeds"});
  summary += deeds->HasDeed("first-step") ? ", first-step recorded" : ", first-step missing";
  summary += deeds->PortraitControl() && deeds->Portrait().pBaseAddr ? ", portrait shown" : ", no portrait";
  if (shot) root->SaveScreenshot();
  // The player adds a line and hands the profile on.
  auto* profile = dynamic_cast<TextEditControlPane*>(deeds->ProfileControl());
  // "\r" starts a new line in the profile. The edit is made only when the profile control is a
  // text-edit control that has an editor.
  if (profile && profile->Editor()) profile->Editor()->InsertText("\rSeen at the well.");
  GalleryInfoPasses(dispatcher, 1);
  // The Change button is read one pass after the edit and before the Change control event fires.
  const bool changeOn = deeds->ChangeButton() && deeds->ChangeButton()->IsEnabled();
  deeds->OnControlEvent(NewQorvinDialogPane::kChangeControl, 7);
  GalleryAppend(summary, {changeOn ? "; Change on" : "; Change off", ", sent ", std::to_string(pages.Player().sends),
                          " profile of ", std::to_string(pages.Player().stored.size()), " bytes"});

  pages.Show(2);
  GalleryInfoPasses(dispatcher, 2);
  KeyboardInfoPane* keys = pages.Help()->KeyboardPage();
  // The press lands at the centre of key 4, at top + height / 2 and left + width / 2.
  const Rect key = keys->KeyRect(4);
  Event press = GalleryInfoPress(key.top + key.Height() / 2, key.left + key.Width() / 2);
  keys->OnMouseEvent(press);
  GalleryInfoPasses(dispatcher, 1);
  if (shot) root->SaveScreenshot();
  GalleryAppend(summary, {"; help tab ", std::to_string(pages.Help()->CurrentTab()), ", key ",
                          std::to_string(keys->SelectedKey()), " chosen"});

  pages.Show(3);
  GalleryInfoPasses(dispatcher, 2);
  GUIInfoPane* guide = pages.Help()->GuidePage();
  // The press lands one pixel inside the top-left corner of the last area. Nothing is clicked when
  // the guide has no areas.
  if (!guide->Rows().empty()) {
    const Rect area = guide->Rows().back().area;
    Event click = GalleryInfoPress(area.top + 1, area.left + 1);
    guide->OnMouseEvent(click);
  }
  GalleryInfoPasses(dispatcher, 1);
  if (shot) root->SaveScreenshot();
  GalleryAppend(summary,
                {"; guide tab ", std::to_string(pages.Help()->CurrentTab()), ", ", std::to_string(guide->Rows().size()),
                 " areas, area ", std::to_string(guide->SelectedRow()), " chosen"});

  pages.Show(4);
  GalleryInfoPasses(dispatcher, 2);
  QorvinDialogPane* older = pages.Older();
  if (shot) root->SaveScreenshot();
  GalleryAppend(summary, {"; older deeds window of ", std::to_string(older->DeedCount()), " deeds"});
  // The Close control runs one pass before IsShown is checked.
  older->OnControlEvent(QorvinDialogPane::kCloseControl, 0);
  GalleryInfoPasses(dispatcher, 1);
  summary += older->IsShown() ? ", still shown" : ", hidden by Close";
  // Hides the stand-alone window. The window itself is destroyed by the pages' destructor at
  // return.
  pages.Show(0);
  GalleryInfoPasses(dispatcher, 1);
  return summary;
}

}  // namespace gallery
