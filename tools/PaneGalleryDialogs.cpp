// The pane gallery's dialogs (see PaneGalleryDialogs.h).
#include "PaneGalleryDialogs.h"

#include <cstdio>
#include <cstring>

#include "core/LObject.h"
#include "display/ImageLib.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/DialogPane.h"
#include "panes/GUI.h"
#include "panes/ListPane.h"
#include "panes/ProgressBarControlPane.h"
#include "panes/RadioGroupControlPane.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TabPane.h"

namespace gallery {
namespace {

int firstAnswers = 0;
int secondAnswers = 0;
int currentTab = -1;
LiveRef<Pane> controls;
LiveRef<Pane> tabs;
LiveRef<Pane> alerts[2];

class GalleryAlert : public AlertPane {
 public:
  GalleryAlert(const char* text, Pane* owner, int32_t b2) : AlertPane(text, owner, 15, b2, nullptr) {}
  void OnFirstButton() override { ++firstAnswers; }
  void OnSecondButton() override { ++secondAnswers; }
};

class GalleryWords : public ListPane {
 public:
  GalleryWords() : ListPane(4, 8, 120, 14, 0, 1, 1) {
    for (int32_t i = 0; i < 30; ++i) AppendItem(&i);
  }
  void DrawItem(int32_t index, void* item, const Rect& cell) override {
    int32_t n = 0;
    std::memcpy(&n, item, sizeof n);
    char text[24];
    const int length = std::snprintf(text, sizeof text, "item %d", static_cast<int>(n));
    SetForeColorRGB(230, 230, 230);
    MovePenTo(cell.left + 4, cell.top + 12);
    DrawText(text, length, 0, 0);
    if (index == Selection()) InvertRect(&cell);
  }
};

// Its buttons move the colour bar and the cell bar.
class GalleryControls : public DialogPane {
 public:
  GalleryControls() : DialogPane("controls", 1, 0) {
    const Rect less{190, 20, 210, 80}, more{190, 90, 210, 150};
    AddControl(new ImageButtonControlPane(3, &less, nullptr, nullptr, nullptr));  // "Prev"
    AddControl(new ImageButtonControlPane(6, &more, nullptr, nullptr, nullptr));  // "Next"
    const Rect radio{20, 20, 80, 140};
    auto* group = new RadioGroupControlPane(&radio);
    static const char* const kWords[3] = {"Sword", "Bow", "Staff"};
    for (int32_t i = 0; i < 3; ++i) {
      const Rect item{20 * i, 0, 20 * i + 20, 120};
      group->AddItem(kWords[i], &item);
    }
    AddControl(group);
    const Rect colour{90, 20, 110, 240};
    bar_ = new ProgressBarControlPaneEx(&colour, 0, 92, 100, 40);
    AddControl(bar_);
    const Rect cells{120, 20, 152, 240};
    cells_ = new ProgressBarControlPane(&cells, "anim01.epf", 0, 1, 34, 6, 2);
    AddControl(cells_);
    const Rect list{20, 150, 110, 284};
    AddControl(new ScrollableControlPane(&list, new GalleryWords));
    SetDefaultControl(1);
    SetCancelControl(0);
  }
  void OnControlEvent(int32_t index, int32_t) override {
    if (index != 0 && index != 1) return;
    const int step = index == 0 ? -10 : 10;
    bar_->value = static_cast<int16_t>(bar_->value + step);
    if (bar_->value < 0) bar_->value = 0;
    if (bar_->value > bar_->maximum) bar_->value = bar_->maximum;
    bar_->Invalidate(nullptr);
    filled_ = (filled_ + (index == 0 ? 5 : 1)) % 6;
    cells_->SetFilledCells(static_cast<int16_t>(filled_));
    cells_->Invalidate(nullptr);
  }

 private:
  ProgressBarControlPaneEx* bar_ = nullptr;
  ProgressBarControlPane* cells_ = nullptr;
  int filled_ = 2;
};

class GalleryTabs : public LayeredTabPane {
 public:
  GalleryTabs() : LayeredTabPane("tabs") {}
  void SelectTab(int32_t index) override { currentTab = index; }
};

}  // namespace

void OpenControlDialogs(Pane* root) {
  auto* d = new GalleryControls;
  d->Attach(Rect{20, 196, 240, 496}, nullptr, root);
  d->RegisterInput(nullptr, root);
  controls = LiveRef<Pane>(d);

  // Two tabs: the captioned buttons "Up" and "Down" as tab buttons, each
  // showing a frame of the animation right of the dialog; keys '1' and '2'.
  auto* t = new GalleryTabs;
  PixMap looks[2][3];
  PixMap layers[2];
  for (int32_t tab = 0; tab < 2; ++tab) {
    for (int32_t look = 0; look < 3; ++look)
      ImageLib::GetGuiImage(GUI::kButtonImage, 9 + 3 * tab + look, &looks[tab][look]);
    ImageLib::GetImage("anim01.epf", 2 * tab, &layers[tab]);
    const Rect button{10, 10 + 70 * tab, 30, 70 + 70 * tab};
    const Rect layer{345, 590, 377, 622};
    t->AddLayeredTab(&button, &looks[tab][0], &looks[tab][1], &looks[tab][2], &layer, &layers[tab], '1' + tab);
  }
  t->Attach(Rect{344, 420, 384, 580}, nullptr, root);
  t->RegisterInput(nullptr, root);
  t->SetLayerShown(root);
  t->ShowLayer(0);
  currentTab = 0;
  tabs = LiveRef<Pane>(t);
}

void OpenAlert(Pane* root, bool twoButtons) {
  auto* a = twoButtons ? new GalleryAlert("Two buttons: Yes answers first, No (or Escape) second.", root, 21)
                       : new GalleryAlert("An alert with one button.\nEnter, Space or Escape closes it.", root, -1);
  alerts[twoButtons ? 1 : 0] = LiveRef<Pane>(a);
}

std::string DialogReport() {
  char line[96];
  std::snprintf(line, sizeof line, "alerts answered %d first, %d second; tab %d", firstAnswers, secondAnswers,
                currentTab);
  return line;
}

void CloseDialogs() {
  LiveRef<Pane>* all[] = {&controls, &tabs, &alerts[0], &alerts[1]};
  for (LiveRef<Pane>* ref : all) {
    if (Pane* p = ref->Get()) BlackHole::DestroyPaneNow(p);
    *ref = LiveRef<Pane>();
  }
}

}  // namespace gallery
