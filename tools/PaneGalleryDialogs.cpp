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
#include "panes/QuantityInputDialogPane.h"
#include "panes/RadioGroupControlPane.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TabPane.h"
#include "panes/TextButtonControlPane.h"
#include "panes/TextEditControlPane.h"

namespace gallery {
namespace {

// File-level state shared by the functions below. DialogReport reads the counters and last values,
// and -1 means no tab or quantity yet. The LiveRefs track panes that CloseDialogs destroys.
int firstAnswers = 0;
int secondAnswers = 0;
int currentTab = -1;
int quantity = -1;
LiveRef<Pane> controls;
LiveRef<Pane> tabs;
LiveRef<Pane> alerts[2];
LiveRef<Pane> quantityDialog;
LiveRef<Pane> quantityOwner;

// Receives the quantity dialog's number and shows it.
class QuantityLabel : public Pane {
 public:
  // The timer id handed to the quantity dialog as its reply; the entered number arrives as
  // OnTimer's first argument.
  static constexpr uint32_t kAnswer = 0x20;
  QuantityLabel() : Pane(1, 0) {}
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t) override {
    if (id != kAnswer) return false;
    // Stores the number where DialogReport reads it and redraws; other timer ids return false and
    // are left to others.
    quantity = static_cast<int32_t>(a);
    Invalidate(nullptr);
    return true;
  }
  void Draw() override {
    SetForeColorRGB(40, 40, 40);
    FillRect(BoundsRect());
    char text[32];
    const int length = std::snprintf(text, sizeof text, "quantity %d", quantity);
    SetForeColorRGB(230, 230, 230);
    MovePenTo(4, 12);
    DrawText(text, length, 0, 0);
  }
};

class GalleryAlert : public AlertPane {
 public:
  // The first button code is fixed. The second comes from the caller, and OpenAlert passes -1 for
  // the one-button alert.
  GalleryAlert(const char* text, Pane* owner, int32_t b2) : AlertPane(text, owner, 15, b2, nullptr) {}
  void OnFirstButton() override { ++firstAnswers; }
  void OnSecondButton() override { ++secondAnswers; }
};

class GalleryWords : public ListPane {
 public:
  GalleryWords() : ListPane(4, 8, 120, 14, 0, 1, 1) {
    // Adds thirty rows, the numbers 0 to 29, which DrawItem reads back from each item.
    for (int32_t i = 0; i < 30; ++i) AppendItem(&i);
  }
  void DrawItem(int32_t index, void* item, const Rect& cell) override {
    int32_t n = 0;
    // memcpy reads the number without assuming the item storage is aligned for int32_t.
    std::memcpy(&n, item, sizeof n);
    char text[24];
    const int length = std::snprintf(text, sizeof text, "item %d", static_cast<int>(n));
    SetForeColorRGB(230, 230, 230);
    MovePenTo(cell.left + 4, cell.top + 12);
    DrawText(text, length, 0, 0);
    // The selected row is inverted after its text is drawn.
    if (index == Selection()) InvertRect(&cell);
  }
};

// Its buttons move the colour bar and the cell bar.
class GalleryControls : public DialogPane {
 public:
  // Also used by Draw for the plate, so the plate follows the radio group if kRadio moves.
  static constexpr Rect kRadio{20, 20, 80, 140};
  GalleryControls() : DialogPane("controls", 1, 0) {
    const Rect less{190, 20, 210, 80}, more{190, 90, 210, 150};
    // Controls are numbered in the order they are added, and OnControlEvent and the default and
    // cancel calls use those numbers. 0 is "<", 1 is ">" and 9 is the text button, so inserting a
    // control earlier shifts them.
    AddControl(new ImageButtonControlPane(9, &less, nullptr, nullptr, nullptr));   // "<"
    AddControl(new ImageButtonControlPane(30, &more, nullptr, nullptr, nullptr));  // ">"
    auto* group = new RadioGroupControlPane(&kRadio);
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
    const Rect label{160, 20, 176, 90}, name{158, 92, 180, 200}, password{158, 204, 180, 284};
    // Light text on the dark dialog back and on the fields' dark slabs.
    AddControl(new StaticTextControlPane("Name:", 1, 30, 0, &label, 0, 4, -1));
    AddControl(new TextEditControlPane("Ayla", 0, 30, 31, &name, 0, 0));
    auto* secret = new TextEditControlPane(nullptr, 0, 30, 31, &password, 0, 0);
    secret->SetPasswordMode();
    AddControl(secret);
    const Rect text{190, 170, 210, 284};
    AddControl(new TextButtonControlPane("Text", &text));
    // Enter acts as ">" and Escape as "<".
    SetDefaultControl(1);
    SetCancelControl(0);
  }
  void Draw() override {
    DialogPane::Draw();
    SetForeColorIndex(kRadioPlateColour);
    // The plate is 2 pixels larger than kRadio on each side and is painted after the base dialog's
    // drawing.
    const Rect plate{kRadio.top - 2, kRadio.left - 2, kRadio.bottom + 2, kRadio.right + 2};
    FillRect(&plate);
  }
  void OnControlEvent(int32_t index, int32_t) override {
    if (index == 9) {
      // The text button asks for a number.
      OpenQuantity();
      return;
    }
    if (index != 0 && index != 1) return;
    // "<" lowers the colour bar by 10 and ">" raises it by 10, kept within 0 and maximum. For
    // example, with a maximum of 100, 95 + 10 = 105 is set back to 100.
    const int step = index == 0 ? -10 : 10;
    bar_->value = static_cast<int16_t>(bar_->value + step);
    if (bar_->value < 0) bar_->value = 0;
    if (bar_->value > bar_->maximum) bar_->value = bar_->maximum;
    bar_->Invalidate(nullptr);
    // The filled cells cycle through 0 to 5. Adding 5 mod 6 steps back one, so "<" from 0 gives 5
    // and ">" from 5 gives 0.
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

  // Two tabs: the captioned buttons "<" and "Down" as tab buttons, each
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
    // The key for each tab is '1' + tab, giving '1' and '2'.
    t->AddLayeredTab(&button, &looks[tab][0], &looks[tab][1], &looks[tab][2], &layer, &layers[tab], '1' + tab);
  }
  t->Attach(Rect{344, 420, 384, 580}, nullptr, root);
  t->RegisterInput(nullptr, root);
  t->SetLayerShown(root);
  t->ShowLayer(0);
  // Set to match the layer just shown, so the report has a tab even before one is chosen.
  currentTab = 0;
  tabs = LiveRef<Pane>(t);

  auto* label = new QuantityLabel;
  label->Attach(Rect{244, 196, 262, 330}, nullptr, root);
  // The label is kept as the owner OpenQuantity hands to the dialog; it is attached but not
  // registered for input.
  quantityOwner = LiveRef<Pane>(label);
}

void OpenQuantity() {
  // Opens a new dialog only when none is alive. Its owner is null if OpenControlDialogs has not
  // run.
  if (!quantityDialog.Get())
    quantityDialog =
        LiveRef<Pane>(new QuantityInputDialogPane("How many?", quantityOwner.Get(), QuantityLabel::kAnswer, 0));
}

void OpenAlert(Pane* root, bool twoButtons) {
  auto* a = twoButtons ? new GalleryAlert("Two buttons: Yes answers first, No (or Escape) second.", root, 21)
                       : new GalleryAlert("An alert with one button.\nEnter, Space or Escape closes it.", root, -1);
  // Each call makes a new alert, and its slot now tracks only the newest one of that kind.
  alerts[twoButtons ? 1 : 0] = LiveRef<Pane>(a);
}

std::string DialogReport() {
  char line[96];
  std::snprintf(line, sizeof line, "alerts answered %d first, %d second; tab %d; quantity %d", firstAnswers,
                secondAnswers, currentTab, quantity);
  return line;
}

void CloseDialogs() {
  // The quantity dialog is destroyed before the label it reports to. Each ref is reset, so a
  // second call does nothing and OpenQuantity can open again.
  LiveRef<Pane>* all[] = {&quantityDialog, &controls, &tabs, &alerts[0], &alerts[1], &quantityOwner};
  for (LiveRef<Pane>* ref : all) {
    if (Pane* p = ref->Get()) BlackHole::DestroyPaneNow(p);
    *ref = LiveRef<Pane>();
  }
}

}  // namespace gallery
