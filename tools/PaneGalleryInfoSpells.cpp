// The pane gallery's spell and skill pages (see PaneGalleryInfoSpells.h).
#include "PaneGalleryInfoSpells.h"

#include <memory>
#include <vector>

#include "PaneGalleryPapers.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "dialogs/info/SpellSkillConstraint.h"
#include "dialogs/info/SpellSkillInfoPane.h"
#include "dialogs/info/SpellSkillPropertyPane.h"
#include "dialogs/info/SpellSkillViewPane.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "support/FakeInfoPlayer.h"
#include "support/MetaTableBuilder.h"
#include "support/formats/SpellSkillSampleData.h"

namespace gallery {
namespace {

// Where the spell page's and the skill page's icon views are attached under the root: the same
// horizontal span, the spell view above the skill view.
constexpr Rect kGallerySpellView{150, 60, 330, 300};
constexpr Rect kGallerySkillView{150, 340, 330, 580};

// The pages on the screen, the records they show and the player they read:
// a monk of level 6 who knows Spark and Kick.
struct GalleryInfoSpells {
  FakeInfoPlayer player;
  SpellSkillLists lists;
  // Filled by ShowGalleryInfoSpells with the spell page at index 0 and the skill page at index 1;
  // each page holds raw pointers into lists, so lists must outlive both pages.
  SpellSkillInfoPane* pages[2] = {};  // spells, skills
};

// The single shown set, kept in a function-local static: non-null means the pages are up, and
// Show, Hide and the key pane all test it.
std::unique_ptr<GalleryInfoSpells>& GalleryInfoSpellsShown() {
  static std::unique_ptr<GalleryInfoSpells> shown;
  return shown;
}

void ShowGalleryInfoSpells(Pane* root) {
  std::unique_ptr<GalleryInfoSpells>& shown = GalleryInfoSpellsShown();
  // Already shown: a second call does nothing, so the pages are never doubled.
  if (shown) return;
  shown = std::make_unique<GalleryInfoSpells>();
  shown->player.profile = InfoProfile{5, 0, 0};
  shown->player.character = InfoCharacter{6, 0, 12, 8, 8, 8, 8};
  shown->player.spells = {{"Spark", 2}};
  shown->player.skills = {{"Kick", 1}};
  // Builds the class table from the sample rows and fills lists with the spell and skill records
  // that the pages below point into.
  ReadSpellSkillTable(*qvtest::MetaTableBuilder(spell_skill_sample::ClassRows()).Build(), &shown->lists);
  // Runs spell = 1 and then spell = 0, so the spell page is built first; the flag picks the layout
  // name, the record list, the view's rectangle and the slot in pages.
  for (int spell = 1; spell >= 0; --spell) {
    auto* page = new SpellSkillInfoPane("SpellSkillInfo", spell ? "lssp" : "lssk", static_cast<uint8_t>(spell));
    for (const auto& record : spell ? shown->lists.spells : shown->lists.skills) page->AddConstraint(record.get());
    page->SetCurrentTab(0, 1);
    page->SetLoaded(1);
    Pane* view = page->IconView();
    // The page's icon view, not the page itself, is attached under the root and registered for
    // input.
    view->Attach(spell ? kGallerySpellView : kGallerySkillView, nullptr, root);
    view->RegisterInput(nullptr, root);
    shown->pages[spell ? 0 : 1] = page;
  }
}

void HideGalleryInfoSpells() {
  std::unique_ptr<GalleryInfoSpells>& shown = GalleryInfoSpellsShown();
  if (!shown) return;
  for (SpellSkillInfoPane* page : shown->pages) {
    // A property dialog still open on this page's view is closed before the page goes.
    if (SpellSkillPropertyPane* open = page->IconView()->Property()) open->Close();
    // The records go with the gallery's lists: the view lets go first.
    page->ClearLists();
    ThrowInfoPane(page);
  }
  // Destroys the player and the lists only after every page has cleared its pointers into them.
  shown.reset();
}

class GalleryInfoSpellKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF7 = 0x8B;
  GalleryInfoSpellKeys() : Pane(kNeverComposed, 0) {}
  ~GalleryInfoSpellKeys() override { HideGalleryInfoSpells(); }
  bool OnKeyEvent(Event& event) override {
    // Only a Ctrl+F7 key-down is taken; anything else returns false and is passed on.
    if (event.kind != kKeyDown || !(event.modifiers & kModCtrl) || event.keyCode != kKeyF7) return false;
    // Ctrl+F7 toggles: it hides the pages if they are shown, and shows them otherwise.
    if (GalleryInfoSpellsShown())
      HideGalleryInfoSpells();
    else
      ShowGalleryInfoSpells(ScreenPane::GetInstance());
    return true;
  }
};

// Each pass moves the fake clock 10 ms and then runs one dispatcher pass, so n = 3 moves it 30 ms.
void GalleryInfoSpellPasses(EventDispatcher* dispatcher, int n) {
  for (int i = 0; i < n; ++i) {
    plat::AdvanceFakeClock(10);
    dispatcher->RunOnce();
  }
}

// "n icons (looks a b ...)".
std::string GalleryInfoSpellLooks(const SpellSkillViewPane* view) {
  // For example, three records with looks 0, 1 and 2 give "3 icons (looks 0 1 2)".
  std::string text = std::to_string(view->Records().size()) + " icons (looks";
  for (size_t i = 0; i < view->Records().size(); ++i) {
    text += ' ';
    text += std::to_string(view->IconLookOf(static_cast<int32_t>(i)));
  }
  text += ')';
  return text;
}

}  // namespace

// Rebuilds "advg.dat" with the sample entries added; an entry with the same name as a sample entry
// is replaced.
void AddInfoSpellPictures() { ReopenArchiveWith(GetAdvGArchive(), spell_skill_sample::Entries()); }

Pane* CreateInfoSpellKeys(Pane* root) {
  auto* keys = new GalleryInfoSpellKeys;
  // A tiny pane at the root's corner, there only to receive keys.
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

std::string RunInfoSpells(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  // Hides first, so a run always starts from fresh pages even if Ctrl+F7 left some up.
  HideGalleryInfoSpells();
  ShowGalleryInfoSpells(root);
  GalleryInfoSpells& shown = *GalleryInfoSpellsShown();
  SpellSkillViewPane* spells = shown.pages[0]->IconView();
  SpellSkillViewPane* skills = shown.pages[1]->IconView();
  GalleryInfoSpellPasses(dispatcher, 3);
  std::string summary =
      "info spells: spell page " + GalleryInfoSpellLooks(spells) + ", skill page " + GalleryInfoSpellLooks(skills);

  // The locked spell's dialog, then the known one shown in the same dialog.
  spells->OpenProperty(1);
  SpellSkillPropertyPane* dialog = spells->Property();
  if (dialog) {
    int lines = 0, unmet = 0;
    for (int32_t k = 0; k < SpellSkillPropertyPane::kLineSlots; ++k) {
      lines += dialog->Line(k).empty() ? 0 : 1;
      unmet += dialog->LineColour(k) == SpellSkillPropertyPane::kUnmetColour ? 1 : 0;
    }
    summary += "; property of " + spells->Records()[1]->GetName() + ": " + std::to_string(lines) +
               " requirement lines, " + std::to_string(unmet) + " unmet";
    GalleryInfoSpellPasses(dispatcher, 5);
    if (shot) root->SaveScreenshot();
    spells->OpenProperty(0);
    summary += spells->Property() == dialog ? ", reused" : ", not reused";
    // Cancels the dialog; the summary then reports whether the view still holds a dialog.
    dialog->ActivateCancelControl();
    summary += spells->Property() ? ", still open" : ", closed";
  } else {
    summary += "; no property dialog";
  }
  GalleryInfoSpellPasses(dispatcher, 2);

  // The monk's third sub-tab, its second group pressed.
  shown.pages[0]->SetCurrentTab(2, 1);
  const Rect button = spells->GroupButtonRect(1);
  Event press;
  press.kind = kLeftDown;
  // Presses one pixel inside the top-left corner of group button 1, handed straight to the view's
  // OnMouseEvent rather than through the dispatcher.
  press.v = button.top + 1;
  press.h = button.left + 1;
  spells->OnMouseEvent(press);
  GalleryInfoSpellPasses(dispatcher, 3);
  summary += "; third sub-tab " + std::to_string(spells->GroupCount()) + " groups, group " +
             std::to_string(spells->CurrentGroup() + 1) + " shown";
  HideGalleryInfoSpells();
  // One more pass after hiding, before the summary is returned.
  GalleryInfoSpellPasses(dispatcher, 1);
  return summary;
}

}  // namespace gallery
