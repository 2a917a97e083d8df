// The dialog pane: its controls, focus, activation and drawing. The routing
// of mouse and key events is in DialogPaneInput.cpp.
#include "panes/DialogPane.h"

#include "core/EventDispatcher.h"
#include "core/General2.h"
#include "core/InputMan.h"
#include "core/LObject.h"
#include "display/ImageLib.h"
#include "panes/ControlPane.h"

const ClassInfo DialogPane::classInfo(nullptr, &Pane::classInfo);

// A null title is stored as an empty string.
DialogPane::DialogPane(const char* title, int32_t copyMode, uint8_t takesAllMouse)
    : Pane(copyMode, 0), title_(title ? title : ""), takesAllMouse_(takesAllMouse) {}

// Controls are shut down and deleted back to front. A control taken out by RemoveControl is no
// longer in the list, so it is not deleted here.
DialogPane::~DialogPane() {
  while (!controls_.empty()) {
    ControlPane* c = controls_.back();
    controls_.pop_back();
    c->Shutdown();
    delete c;
  }
}

void DialogPane::AddControl(ControlPane* control) {
  if (!control) return;
  control->SetActive(active_);
  // The flag stays set even after every control is removed, so from then on HitTestControls
  // answers kHitNone rather than kHitNoList.
  hasControlList_ = true;
  controls_.push_back(control);
}

void DialogPane::RemoveControl(int32_t index) {
  if (index < 0 || index >= GetControlCount()) return;
  // Stored indices are not adjusted: with controls 0 to 2 and default 2, removing 0 leaves
  // default_ at 2, which now names nothing and acts as none.
  controls_.erase(controls_.begin() + index);
}

ControlPane* DialogPane::GetControl(int32_t index) const {
  return index >= 0 && index < GetControlCount() ? controls_[static_cast<size_t>(index)] : nullptr;
}

void DialogPane::OnControlEvent(int32_t, int32_t) {}

void DialogPane::ActivateDefaultControl() {
  const ControlPane* c = GetControl(default_);
  if (c && c->IsEnabled()) OnControlEvent(default_, ControlPane::kHitButton);
}

void DialogPane::ActivateCancelControl() {
  const ControlPane* c = GetControl(cancel_);
  if (c && c->IsEnabled()) OnControlEvent(cancel_, ControlPane::kHitButton);
}

void DialogPane::SetFocusControl(int32_t index) {
  // An index that names no control means none.
  if (!GetControl(index)) index = kNoControl;
  // The order of steps: cancel any composition, suppress text input, take focus from the old
  // control, give it to the new one, then switch the input method to suit the new one.
  if (index == focus_) return;
  InputMan* input = InputMan::GetInstance();
  if (input) input->PostCancelComposition();
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->SuppressTextInput();
  if (ControlPane* old = GetControl(focus_)) old->LoseFocus();
  focus_ = index;
  ControlPane* now = GetControl(index);
  if (now) now->GainFocus();
  if (!input) return;
  if (now && now->WantsImeInput())
    input->PostEnableIme();
  else
    input->PostDisableIme();
}

// With 3 controls and focus 1, going forward visits 2, then 0, and stops when it reaches 1 again.
// From no focus it visits 0, 1 and 2. When nothing is focusable and enabled, the search returns
// the start unchanged, and with no controls at all the loop never runs.
int32_t DialogPane::TabTarget(bool forward) const {
  const int32_t n = GetControlCount();
  const int32_t start = Named(focus_);
  int32_t i = start;
  // A search from no focus never comes back to -1: it ends after visiting
  // every control once.
  for (int32_t step = 0; step < n; ++step) {
    if (forward)
      i = i == kNoControl ? 0 : (i + 1) % n;
    else
      i = i == kNoControl ? n - 1 : (i + n - 1) % n;
    if (i == start) break;
    const ControlPane* c = GetControl(i);
    if (c->IsFocusable() && c->IsEnabled()) return i;
  }
  return start;
}

void DialogPane::FocusNextControl() { SetFocusControl(TabTarget(true)); }
void DialogPane::FocusPreviousControl() { SetFocusControl(TabTarget(false)); }

uint8_t DialogPane::HitTestControls(Point p, int32_t* indexOut) const {
  int32_t index = kNoControl;
  uint8_t code = ControlPane::kHitNone;
  if (!hasControlList_) {
    code = kHitNoList;
  } else {
    for (int32_t i = 0; i < GetControlCount(); ++i) {
      const ControlPane* c = controls_[static_cast<size_t>(i)];
      Rect f;
      c->GetFrame(&f);
      // Frames are half-open and the first control in list order wins, so an earlier control
      // covers a later one where they overlap.
      if (p.h < f.left || p.h >= f.right || p.v < f.top || p.v >= f.bottom) continue;
      index = i;
      code = c->HitTest(Point{p.v - f.top, p.h - f.left});
      // For example, a disabled button answers 7 | 0x80 = 0x87.
      if (!c->IsEnabled()) code = static_cast<uint8_t>(code | ControlPane::kHitDisabled);
      break;
    }
  }
  if (indexOut) *indexOut = index;
  return code;
}

void DialogPane::SetHotControl(int32_t index, uint8_t code) {
  // The previous hot control is reset to normal only if it is a different control and was not
  // normal already; index -1 just clears the hot control.
  if (hot_ != kNoControl && hot_ != index && hotCode_ != ControlPane::kStateNormal)
    if (ControlPane* old = GetControl(hot_)) old->SetState(ControlPane::kStateNormal);
  hot_ = index;
  hotCode_ = code;
  if (ControlPane* now = GetControl(index)) now->SetState(code);
}

void DialogPane::ForwardMouseEvent(Event& event, int32_t index) {
  ControlPane* c = GetControl(index);
  if (!c) return;
  Rect f;
  c->GetFrame(&f);
  // The event is shifted into control coordinates only for the call and shifted back, so the
  // caller still sees dialog coordinates.
  event.v -= f.top;
  event.h -= f.left;
  c->OnMouseEvent(event);
  event.v += f.top;
  event.h += f.left;
}

void DialogPane::RefreshDefaultButton() {
  const ControlPane* before = GetControl(default_);
  const bool wasEnabled = before && before->IsEnabled();
  UpdateControls();
  const ControlPane* after = GetControl(default_);
  if (!before || !after || after->IsEnabled() == wasEnabled) return;
  Rect f;
  after->GetFrame(&f);
  // The frame is grown by 2 on each side, so an outline drawn just outside the default control is
  // repainted too: {10,10,30,90} becomes {8,8,32,92}.
  InsetRect(&f, -2, -2);
  Invalidate(&f);
}

bool DialogPane::WantsImeInput() const {
  const ControlPane* c = GetControl(focus_);
  return c && c->IsEnabled() && c->WantsImeInput();
}

bool DialogPane::OnImeEvent(Event& event) {
  ControlPane* c = GetControl(focus_);
  if (!c || !c->IsEnabled()) return false;
  // Input-method text can change what UpdateControls enables, so the default button is re-checked
  // after every routed event.
  const bool handled = c->OnImeEvent(event);
  RefreshDefaultButton();
  return handled;
}

void DialogPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  // The default button's enabled state is brought up to date before the first draw.
  RefreshDefaultButton();
  Pane::Attach(frame, sibling, parent);
  if (GetFatalError()) {
    RecordFailure();
    return;
  }
  // Each control is attached with its own frame and this dialog as parent; after a fatal error the
  // remaining controls stay unattached.
  for (ControlPane* c : controls_) {
    Rect f;
    c->GetFrame(&f);
    c->Attach(f, nullptr, this);
    if (GetFatalError()) {
      RecordFailure();
      return;
    }
  }
}

void DialogPane::Detach() {
  // Controls are detached before the dialog itself.
  for (ControlPane* c : controls_) {
    c->Detach();
    if (GetFatalError()) {
      RecordFailure();
      return;
    }
  }
  Pane::Detach();
}

void DialogPane::SetDragRect(const Rect& r) {
  dragRect_ = r;
  hasDragRect_ = 1;
}

void DialogPane::SetTitle(const char* title) {
  title_ = title ? title : "";
  Invalidate(nullptr);
}

void DialogPane::SetBackgroundImage(const char* name) {
  backgroundName_ = name ? name : "";
  ImageLib::GetImage(backgroundName_.c_str(), 0, &background_);
}

void DialogPane::SetGuiBackground(const char* name) {
  backgroundName_ = name ? name : "";
  ImageLib::GetGuiImage(backgroundName_.c_str(), 0, &background_);
}

void DialogPane::Draw() {
  DrawFrame();
  // The qualified call skips virtual dispatch, so this class's DrawFramePieces runs even when a
  // subclass overrides it.
  DialogPane::DrawFramePieces();
}

void DialogPane::DrawFrame() {
  const Rect* b = BoundsRect();
  // The tiling follows the canvas's drawing mode, which a subclass's own
  // drawing may have left anything but opaque.
  if (backgroundName_.empty()) {
    SetCopyMode(0);
    penMode = kBackTilingMode;
    // Read at every draw: the picture library answers from its mapping.
    ImageLib::GetGuiImage(kBackImage, 0, &background_);
    TilePixMap(b, &background_);
  } else if (background_.pBaseAddr) {
    penMode = kBackTilingMode;
    SetForeColorIndex(kNamedBackColour);
    FillRect(b);
    TilePixMap(b, &background_);
  }
}

void DialogPane::DrawFramePieces() {
  // The shared frame goes only with the standard background.
  if (!backgroundName_.empty()) return;
  DrawSharedFrame();
}
