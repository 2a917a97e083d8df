// Buttons: focus, keys, the image button's looks and the standard size.
#include "panes/ButtonControlPane.h"

#include <algorithm>

#include "core/Event.h"
#include "core/LObject.h"
#include "display/ImageLib.h"
#include "panes/DialogPane.h"
#include "panes/GUI.h"

const ClassInfo ButtonControlPane::classInfo(nullptr, &ControlPane::classInfo);
const ClassInfo ImageButtonControlPane::classInfo(nullptr, &ButtonControlPane::classInfo);

// Every button starts in the Tab order and takes Enter; calling SetFocusable(0) afterwards keeps
// one out of the cycle.
ButtonControlPane::ButtonControlPane(const Rect* rect) : ControlPane(kButton, rect) {
  SetFocusable(1);
  SetTakesEnter(1);
  SetCopyMode(1);
}

bool ButtonControlPane::OnKeyEvent(Event& event) {
  // Only a key-down of Enter (0x0D) or Space (0x20) counts; every other key event is returned
  // unhandled.
  if (event.kind != kKeyDown || (event.keyCode != 0x0D && event.keyCode != 0x20)) return false;
  // Only a dialog knows which of its controls this is; a button placed
  // elsewhere has nobody to report to.
  auto* dialog = dynamic_cast<DialogPane*>(GetParent());
  if (!dialog) return false;
  // The index reported is the dialog's current focus control, read from the dialog rather than
  // derived from this pane, with the same code a mouse click gives.
  dialog->OnControlEvent(dialog->GetFocusControl(), kHitButton);
  return true;
}

// Focus changes redraw only when the flag actually flips, so repeated calls cost nothing.
void ButtonControlPane::LoseFocus() {
  if (!focused_) return;
  focused_ = 0;
  Invalidate(nullptr);
}

void ButtonControlPane::GainFocus() {
  if (focused_) return;
  focused_ = 1;
  Invalidate(nullptr);
}

uint8_t ButtonControlPane::HitTest(Point) const { return kHitButton; }

ImageButtonControlPane::ImageButtonControlPane(int32_t number, const Rect* rect, const PixMap* normal,
                                               const PixMap* pressed, const PixMap* disabled)
    : ButtonControlPane(rect) {
  SetImages(number, normal, pressed, disabled);
}

void ImageButtonControlPane::SetImages(int32_t number, const PixMap* normal, const PixMap* pressed,
                                       const PixMap* disabled) {
  number_ = number;
  imageIndex_ = kNormal;
  // A standard number loads three consecutive frames: 4 gives frames 4, 5 and 6 as normal, pressed
  // and disabled, and the given pictures are ignored.
  if (number != kNoStandard) {
    // Frame numbers travel as 16 bits.
    for (int32_t i = 0; i < 3; ++i)
      GUI::LoadGuiFrame(GUI::kButtonImage, static_cast<uint16_t>(number + i), &images_[i]);
    return;
  }
  const PixMap* given[3] = {normal, pressed, disabled};
  // Each given picture is copied into the pane; a null one leaves an empty slot that Draw leaves
  // blank.
  for (int32_t i = 0; i < 3; ++i) images_[i] = given[i] ? *given[i] : PixMap{};
}

void ImageButtonControlPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  Pane::Attach(frame, sibling, parent);
  if (GetFatalError()) RecordFailure();
}

void ImageButtonControlPane::Detach() {
  Pane::Detach();
  if (GetFatalError()) RecordFailure();
}

// The picture is drawn unscaled at the top-left corner, cut to the smaller of pane and picture. A
// 20x80 pane with a 24x60 picture copies a 20x60 block, and the rest stays erased.
void ImageButtonControlPane::Draw() {
  const Rect* b = BoundsRect();
  EraseRect(b);
  const PixMap& image = images_[imageIndex_];
  if (image.pBaseAddr) {
    const Rect& ib = image.bounds;
    const Rect src{ib.top, ib.left, ib.top + std::min(b->Height(), ib.Height()),
                   ib.left + std::min(b->Width(), ib.Width())};
    const Rect dst{b->top, b->left, b->top + src.Height(), b->left + src.Width()};
    DrawPixMap(&image, &src, &dst, 0, 0);
  }
  // The outline is drawn last, over the picture.
  if (IsEnabled() && IsFocused() && IsActive()) {
    SetForeColorIndex(kFocusColour);
    FrameRect(b);
  }
}

void ImageButtonControlPane::SetState(uint8_t state) {
  if (state == State()) return;
  // Only the pressed code shows the pressed picture; any other state switches back to the normal
  // one, even on a disabled button.
  imageIndex_ = state == kHitButton ? kPressed : kNormal;
  ControlPane::SetState(state);
}

// The picture changes only on a real change of the enabled flag.
void ImageButtonControlPane::Enable() {
  if (IsEnabled()) return;
  imageIndex_ = kNormal;
  ControlPane::Enable();
}

void ImageButtonControlPane::Disable() {
  if (!IsEnabled()) return;
  imageIndex_ = kDisabled;
  ControlPane::Disable();
}

namespace {
Rect standardButtonBounds;
}  // namespace

Rect* GetStandardButtonBounds(Rect* out) {
  if (standardButtonBounds.right == 0) {
    PixMap frame0;
    ImageLib::GetGuiImage(GUI::kButtonImage, 0, &frame0);
    standardButtonBounds = frame0.bounds;
  }
  *out = standardButtonBounds;
  return out;
}

void SetStandardButtonRect(Rect* rect) {
  Rect b;
  GetStandardButtonBounds(&b);
  *rect = Rect{rect->top + b.top, rect->left + b.left, rect->top + b.bottom, rect->left + b.right};
}

// A zero rect has right 0, so the next GetStandardButtonBounds reads frame 0 again.
void ResetStandardButtonBounds() { standardButtonBounds = Rect{}; }
