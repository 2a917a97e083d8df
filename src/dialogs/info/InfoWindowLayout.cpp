// The shared "llinfo.txt" data of the information windows and its use count.
#include "dialogs/info/InfoWindowLayout.h"

#include <string>

#include "panes/GUI.h"

const char* const kInfoWindowTabNames[kInfoWindowTabCount] = {
    "TabQorvin", "TabSpell", "TabSkill", "TabEvent", "TabMap", "TabAlbum", "TabMonster", "TabHelp", "TabQuit"};

namespace {

constexpr const char* kInfoLayoutFile = "llinfo.txt";

struct InfoLayoutState {
  InfoWindowLayoutData data;
  int32_t uses = 0;
};

InfoLayoutState& InfoLayout() {
  static InfoLayoutState state;
  return state;
}

Rect InfoRelativeTo(const Rect& r, const Rect& origin) {
  return Rect{r.top - origin.top, r.left - origin.left, r.bottom - origin.top, r.right - origin.left};
}

// A tab from its button control (made relative to origin) and its layer
// control (the name with "R"), both with image `image`.
void InfoReadTab(GUI& gui, const std::string& name, const Rect& origin, int32_t image, InfoTabLook* tab) {
  Rect r;
  gui.GetControlRect(&r, name.c_str());
  tab->button = InfoRelativeTo(r, origin);
  gui.LoadControlImage(image, &tab->buttonImage, nullptr);
  const std::string layer = name + "R";
  gui.GetControlRect(&tab->layer, layer.c_str());
  gui.LoadControlImage(image, &tab->layerImage, nullptr);
}

// The sub-tabs whose control names are `pattern` with its fifth character
// replaced by each digit.
void InfoReadSubTabs(GUI& gui, const char* pattern, char firstDigit, int32_t count, int32_t image, const Rect& origin,
                     InfoTabLook* tabs) {
  for (int32_t i = 0; i < count; ++i) {
    std::string name = pattern;
    name[4] = static_cast<char>(firstDigit + i);
    InfoReadTab(gui, name, origin, image, &tabs[i]);
  }
}

void InfoLoadData(InfoWindowLayoutData& d) {
  GUI* gui = GUI::GetInstance();
  if (!gui || !gui->LoadLayout(kInfoLayoutFile)) return;
  gui->GetControlRect(&d.backgroundRect, "Noname");
  gui->LoadControlImage(0, &d.background, nullptr);
  gui->GetControlRect(&d.mainTab, "MainTab");
  for (int32_t i = 0; i < kInfoWindowTabCount; ++i) InfoReadTab(*gui, kInfoWindowTabNames[i], d.mainTab, 0, &d.tabs[i]);
  gui->GetControlRect(&d.content, "Content");
  gui->GetControlRect(&d.pageTab, "BTab");
  gui->GetControlRect(&d.title, "SSHelp");
  gui->LoadControlImage(0, &d.spellSkillTitle, nullptr);
  gui->LoadControlImage(1, &d.eventTitle, nullptr);
  InfoReadSubTabs(*gui, "BTab0", '0', kInfoEventSubTabs, 0, d.pageTab, d.eventTabs);
  InfoReadSubTabs(*gui, "BTab4", '4', kInfoSpellSkillSubTabs, 1, d.pageTab, d.spellSkillTabs);
  InfoReadSubTabs(*gui, "BTab5", '5', kInfoHelpSubTabs, 2, d.pageTab, d.helpTabs);
  InfoReadSubTabs(*gui, "WTab1", '1', kInfoWorldSubTabs, 0, d.pageTab, d.worldTabs);
}

}  // namespace

void LoadInfoWindowLayout() {
  InfoLayoutState& s = InfoLayout();
  if (++s.uses > 1) return;
  InfoLoadData(s.data);
}

void ReleaseInfoWindowLayout() {
  InfoLayoutState& s = InfoLayout();
  if (s.uses <= 0) return;
  // The pictures are frames of the archives; the last use forgets them, and
  // the next first use reads the layout anew.
  if (--s.uses == 0) s.data = InfoWindowLayoutData{};
}

int32_t InfoWindowLayoutUses() { return InfoLayout().uses; }

const InfoWindowLayoutData& InfoWindowLayout() { return InfoLayout().data; }
