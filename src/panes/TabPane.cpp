// Tab dialogs: tab records, the deferred switch, and the image layer.
#include "panes/TabPane.h"

#include "core/Event.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"

// The new button is the dialog's last control, so its index is the count minus one. Records grow
// by 16 when full: a count of 16 with a capacity of 16 resizes to 32. A null layer gives a default
// one, and a negative key means no key, stored as 0. The result is the index before the increment.
template <class Layer>
int32_t TabPane<Layer>::AddTab(const Rect* buttonRect, const PixMap* normal, const PixMap* pressed,
                               const PixMap* disabled, const Layer* layer, int32_t key) {
  AddControl(new ImageButtonControlPane(ImageButtonControlPane::kNoStandard, buttonRect, normal, pressed, disabled));
  if (count_ >= RecordCapacity()) records_.resize(static_cast<size_t>(RecordCapacity() + kRecordBlock));
  TabRecord& r = records_[static_cast<size_t>(count_)];
  r.controlIndex = GetControlCount() - 1;
  r.layer = layer ? *layer : Layer{};
  r.enabled = 1;
  r.hasKey = key >= 0 ? 1 : 0;
  r.key = key >= 0 ? key : 0;
  return count_++;
}

template <class Layer>
void TabPane<Layer>::SetTabEnabled(int32_t index, uint8_t enabled) {
  if (index >= 0 && index < count_) records_[static_cast<size_t>(index)].enabled = enabled;
}

// Control indices are mapped to tab indices by search. A control that is no tab is ignored, and
// the switch itself is only scheduled here.
template <class Layer>
void TabPane<Layer>::OnControlEvent(int32_t index, int32_t) {
  for (int32_t i = 0; i < count_; ++i)
    if (records_[static_cast<size_t>(i)].controlIndex == index) {
      SetTimer(kSwitchTimer, 0, 0, static_cast<uintptr_t>(i));
      return;
    }
}

template <class Layer>
bool TabPane<Layer>::OnKeyEvent(Event& event) {
  // Only key down is checked, and the lowest-index tab with that key wins and consumes it. Other
  // keys go to the dialog.
  if (event.kind == kKeyDown)
    for (int32_t i = 0; i < count_; ++i) {
      const TabRecord& r = records_[static_cast<size_t>(i)];
      if (r.hasKey && r.key == event.keyCode) {
        SetTimer(kSwitchTimer, 0, 0, static_cast<uintptr_t>(i));
        return true;
      }
    }
  return DialogPane::OnKeyEvent(event);
}

template <class Layer>
bool TabPane<Layer>::OnTimer(uint32_t id, uintptr_t, uintptr_t b) {
  // The tab index comes back in b. An unknown index or a disabled tab is refused without selecting
  // anything, and SelectTab runs before OnTabChanged.
  if (id != kSwitchTimer || b >= static_cast<uintptr_t>(count_)) return false;
  const int32_t index = static_cast<int32_t>(b);
  if (!records_[static_cast<size_t>(index)].enabled) return false;
  SelectTab(index);
  OnTabChanged(index);
  return true;
}

// This instantiation is what makes the template bodies in this file exist for LayeredImage.
template class TabPane<LayeredImage>;

const ClassInfo LayeredTabImagePane::classInfo(nullptr, &ImagePane::classInfo);
const ClassInfo LayeredTabPane::classInfo(nullptr, &DialogPane::classInfo);

void LayeredTabImagePane::ClearKeys() {
  for (KeyEntry& e : keys_) e = KeyEntry{};
}

// Keys outside 0..255 and keys already taken are ignored, so the first caller keeps a key.
void LayeredTabImagePane::SetKey(int32_t key, TimerHandler* target, uint32_t timerId, int32_t value) {
  if (key < 0 || key >= kKeys || keys_[key].used) return;
  keys_[key] = KeyEntry{1, LiveRef<TimerHandler>(target), timerId, value};
}

bool LayeredTabImagePane::OnKeyEvent(Event& event) {
  if (event.kind != kKeyDown || !keys_[event.keyCode].used) return false;
  const KeyEntry& e = keys_[event.keyCode];
  // The key is consumed even when the target pane no longer exists and no timer is set.
  if (TimerHandler* target = e.target.Get()) target->SetTimer(e.timerId, 0, 0, static_cast<uintptr_t>(e.value));
  return true;
}

LayeredTabPane::LayeredTabPane(const char* title) : TabPane<LayeredImage>(title, 1, 1) {
  SetBackgroundImage(kNoBackground);
}

// The layer leaves the tree and the input list before it goes to the bin or is destroyed.
LayeredTabPane::~LayeredTabPane() {
  if (!layer_) return;
  layer_->Detach();
  layer_->UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(layer_);
  else
    BlackHole::DestroyPaneNow(layer_);
}

// A null frame or image leaves the default value, and AddTab copies this local record.
int32_t LayeredTabPane::AddLayeredTab(const Rect* buttonRect, const PixMap* normal, const PixMap* pressed,
                                      const PixMap* disabled, const Rect* frame, const PixMap* image, int32_t key) {
  LayeredImage layer;
  if (frame) layer.frame = *frame;
  if (image) layer.image = *image;
  return AddTab(buttonRect, normal, pressed, disabled, &layer, key);
}

void LayeredTabPane::HideLayer() {
  if (layer_) {
    layer_->Detach();
    // A hidden layer takes no more tab keys either.
    layer_->UnregisterInput();
  }
  // Clearing the parent makes later ShowLayer calls, including those from OnTabChanged, do nothing
  // until SetLayerShown names a parent again.
  layerParent_ = LiveRef<Pane>();
}

// With no parent the current layer is left as it is. Otherwise the old layer comes down first, and
// a tab with no image leaves nothing shown. The pane is made once and then reused.
void LayeredTabPane::ShowLayer(int32_t index) {
  Pane* parent = layerParent_.Get();
  if (!parent) return;
  if (layer_) {
    layer_->Detach();
    layer_->UnregisterInput();
  }
  const TabRecord* tab = GetTab(index);
  if (!tab || !tab->layer.image.pBaseAddr) return;
  if (!layer_) layer_ = new LayeredTabImagePane();
  // The table follows the tabs as they are now; as in the dialog, the tab
  // with the lower index keeps a shared key.
  layer_->ClearKeys();
  // The ascending walk plus SetKey's first-wins rule gives a shared key to the lower index, and
  // keys outside the table are skipped.
  for (int32_t i = 0; i < TabCount(); ++i) {
    const TabRecord* t = GetTab(i);
    if (t->hasKey && t->key >= 0 && t->key < LayeredTabImagePane::kKeys) layer_->SetKey(t->key, this, kSwitchTimer, i);
  }
  layer_->SetPixMap(tab->layer.image, 0);
  // The frame is used as given, in the parent's coordinates.
  layer_->Attach(tab->layer.frame, nullptr, parent);
  layer_->RegisterInput(nullptr, parent);
  Invalidate(nullptr);
}
