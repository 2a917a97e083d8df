// Text buttons: the caption box, the bevelled button and the picture one.
#include "panes/TextButtonControlPane.h"

#include <algorithm>

#include "core/General2.h"
#include "core/LObject.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "panes/TextBoxPane.h"

const ClassInfo TextButtonControlPane::classInfo(nullptr, &ButtonControlPane::classInfo);
const ClassInfo TextButtonExControlPane::classInfo(nullptr, &ButtonControlPane::classInfo);

namespace {
// Caption text is read back into a buffer of this size to measure it.
constexpr int32_t kCaptionBuffer = 128;
constexpr uint8_t kFocusFrameColour = 31;

// The frame is drawn only on an enabled, focused button, along its bounds.
void DrawButtonFocus(ButtonControlPane* b) {
  if (!b->IsEnabled() || !b->IsFocused()) return;
  b->SetForeColorIndex(kFocusFrameColour);
  b->FrameRect(b->BoundsRect());
}
}  // namespace

// On a fatal error the box is destroyed and left null, which the buttons turn into a recorded
// failure. The text is read back, at most 127 characters, only to size the caption rect.
ButtonCaption::ButtonCaption(const char* caption, const Rect& bounds) {
  box_ = new TextBoxPane(bounds.Width(), bounds.Height(), 1, kTextColour, kBackColour, caption);
  if (GetFatalError()) {
    BlackHole::DestroyPaneNow(box_);
    box_ = nullptr;
    return;
  }
  char text[kCaptionBuffer];
  const int32_t n = box_->GetText(text, kCaptionBuffer - 1);
  rect_ = CaptionRect(n, bounds);
  box_->SetFrame(rect_);
  box_->SetCopyMode(1);
}

ButtonCaption::~ButtonCaption() {
  if (box_) BlackHole::DestroyPaneNow(box_);
}

// Each character is taken as 6 pixels wide and 12 high, centred and then clipped to the bounds.
// For bounds {0, 0, 20, 100} and n = 5: left = 35, top = 4, rect {4, 35, 16, 66}. With n = 20,
// left = -10 and the rect clips to {4, 0, 16, 100}.
Rect ButtonCaption::CaptionRect(int32_t n, const Rect& b) {
  const int32_t left = (b.left + b.right - 6 * n) / 2;
  const int32_t top = (b.top + b.bottom - 12) / 2;
  Rect r{top, left, top + 12, left + 6 * n + 1};
  Rect out;
  IntersectRect(r, b, &out);
  return out;
}

// The box becomes a child of the button at the frame set by the constructor or Place.
void ButtonCaption::Attach(Pane* button) {
  if (!box_) return;
  Rect f;
  box_->GetFrame(&f);
  box_->Attach(f, nullptr, button);
}

void ButtonCaption::Detach() {
  if (box_) box_->Detach();
}

// A pressed caption sits one pixel right and down. It is always computed from rect_, so repeated
// presses never drift.
void ButtonCaption::Place(uint8_t pressed) {
  if (!box_) return;
  Rect r = rect_;
  if (pressed) r = Rect{r.top + 1, r.left + 1, r.bottom + 1, r.right + 1};
  box_->SetFrame(r);
}

void ButtonCaption::SetColour(uint32_t colour) {
  if (!box_) return;
  box_->SetTextColor(colour);
  box_->Invalidate(nullptr);
}

// A null buffer returns 0 without writing anything; with no box the buffer gets an empty string.
int16_t ButtonCaption::Get(char* buffer, int16_t max) const {
  if (!buffer) return 0;
  if (!box_) {
    buffer[0] = 0;
    return 0;
  }
  return static_cast<int16_t>(box_->GetText(buffer, max));
}

// ---- The bevelled button -------------------------------------------------

TextButtonControlPane::TextButtonControlPane(const char* caption, const Rect* rect)
    : ButtonControlPane(rect), caption_(caption, *BoundsRect()) {
  // A caption box that could not be made marks the whole button as failed.
  if (!caption_.Box()) RecordFailure();
}

TextButtonControlPane::~TextButtonControlPane() = default;

// The button attaches first so that the caption has a parent; an error from either records a
// failure.
void TextButtonControlPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  Pane::Attach(frame, sibling, parent);
  caption_.Attach(this);
  if (GetFatalError()) RecordFailure();
}

void TextButtonControlPane::Detach() {
  caption_.Detach();
  Pane::Detach();
}

// The caption is moved only on a real state change, and before the base class records the new
// state.
void TextButtonControlPane::SetState(uint8_t state) {
  if (state == State()) return;
  caption_.Place(state == kHitButton);
  ControlPane::SetState(state);
}

// The caption colour changes only when the enabled state actually flips.
void TextButtonControlPane::Enable() {
  if (!IsEnabled()) caption_.SetColour(ButtonCaption::kEnabledColour);
  ControlPane::Enable();
}

void TextButtonControlPane::Disable() {
  if (IsEnabled()) caption_.SetColour(ButtonCaption::kDisabledColour);
  ControlPane::Disable();
}

// The background tile is shifted one pixel when pressed, and the light and dark colour indexes
// differ between the two states. Each of the two rings draws its top and left edges light and its
// bottom and right edges dark, then insets by one. For bounds {0, 0, 20, 80} the second ring lies
// at {1, 1, 19, 79}.
void TextButtonControlPane::Draw() {
  const bool pressed = State() == kHitButton;
  const uint8_t light = pressed ? 26 : 22, dark = pressed ? 28 : 30;
  Rect r = *BoundsRect();
  PixMap back;
  ImageLib::GetGuiImage(kBackImage, 0, &back);
  if (back.pBaseAddr) {
    const Rect tile = pressed ? Rect{r.top + 1, r.left + 1, r.bottom + 1, r.right + 1} : r;
    TilePixMap(&tile, &back);
  }
  for (int32_t ring = 0; ring < 2; ++ring) {
    MovePenTo(r.left, r.bottom - 1);
    SetForeColorIndex(light);
    LineTo(r.left, r.top);
    LineTo(r.right - 1, r.top);
    SetForeColorIndex(dark);
    LineTo(r.right - 1, r.bottom - 1);
    LineTo(r.left, r.bottom - 1);
    InsetRect(&r, 1, 1);
  }
  DrawButtonFocus(this);
}

// ---- The picture button --------------------------------------------------

TextButtonExControlPane::TextButtonExControlPane(const char* caption, const Rect* rect)
    : ButtonControlPane(rect), caption_(caption, *BoundsRect()) {
  if (!caption_.Box()) RecordFailure();
}

TextButtonExControlPane::~TextButtonExControlPane() = default;

void TextButtonExControlPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  Pane::Attach(frame, sibling, parent);
  caption_.Attach(this);
  if (GetFatalError()) RecordFailure();
}

void TextButtonExControlPane::Detach() {
  caption_.Detach();
  Pane::Detach();
}

void TextButtonExControlPane::SetState(uint8_t state) {
  if (state == State()) return;
  caption_.Place(state == kHitButton);
  ControlPane::SetState(state);
}

void TextButtonExControlPane::Enable() {
  if (!IsEnabled()) caption_.SetColour(ButtonCaption::kEnabledColour);
  ControlPane::Enable();
}

void TextButtonExControlPane::Disable() {
  if (IsEnabled()) caption_.SetColour(ButtonCaption::kDisabledColour);
  ControlPane::Disable();
}

// The image is drawn from its top-left corner, cropped to the smaller of button and image in each
// direction, and shifted one pixel when pressed. A 20×80 button with a 24×60 image gets a
// destination of 20 by 60, taken from the image's top-left corner.
void TextButtonExControlPane::Draw() {
  PixMap image;
  ImageLib::GetGuiImage(ImageName(), 0, &image);
  if (image.pBaseAddr) {
    const Rect& b = *BoundsRect();
    const int32_t d = State() == kHitButton ? 1 : 0;
    const Rect dst{b.top + d, b.left + d, b.top + d + std::min(b.Height(), image.bounds.Height()),
                   b.left + d + std::min(b.Width(), image.bounds.Width())};
    const Rect src{image.bounds.top, image.bounds.left, image.bounds.top + dst.Height(),
                   image.bounds.left + dst.Width()};
    DrawPixMap(&image, &src, &dst, 1, 0);
  }
  DrawButtonFocus(this);
}
