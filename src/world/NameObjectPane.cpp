// The name label over a living object.
#include "world/NameObjectPane.h"

#include <cstring>

#include "core/General.h"
#include "platform/CodePage.h"
#include "world/MapViewInterface.h"

const ClassInfo NameObjectPane::classInfo(nullptr, &ObjectPane::classInfo);

NameObjectPane::NameObjectPane(uint32_t targetId, const char* name, size_t length, uint32_t y, uint32_t x)
    : ObjectPane(kObjectNameLabel, 0, x, y), targetId_(targetId) {
  CopyName(name, length);
}

NameObjectPane::~NameObjectPane() = default;

void NameObjectPane::Reset(uint32_t targetId, const char* name, size_t length, uint32_t y, uint32_t x) {
  targetId_ = targetId;
  // SetCell takes x before y, the reverse of this method's parameter order.
  SetCell(x, y);
  CopyName(name, length);
  // With both flags cleared, Draw paints nothing until a mode or highlight is set again.
  showMode_ = 0;
  highlighted_ = 0;
}

void NameObjectPane::CopyName(const char* name, size_t length) {
  size_t used = 0;
  const size_t limit = kNameCapacity - 1;
  // At most kNameCapacity−1 bytes are copied, stopping at a NUL or at length. A double-byte pair
  // that would cross either limit is dropped whole.
  while (name && used < length && used < limit && name[used] != 0) {
    if (plat::IsLeadByte(name[used])) {
      // A pair is taken whole or not at all.
      if (used + 1 >= length || used + 1 >= limit || name[used + 1] == 0) break;
      used += 2;
    } else {
      ++used;
    }
  }
  // Only the measured bytes are copied, and the name is always terminated.
  if (name) std::memcpy(name_, name, used);
  name_[used] = 0;
}

void NameObjectPane::GetDrawOffset(int32_t* x, int32_t* y) {
  *x = kWidth;
  *y = kHeight;
}

void NameObjectPane::PlaceOn(ObjectPane* target) {
  Rect frame;
  target->GetFrame(&frame);
  // The label is centred on the target; the 64-bit sum keeps left plus right from overflowing.
  const int32_t x = static_cast<int32_t>((int64_t{frame.left} + frame.right - kWidth) / 2);
  // Humans with a creature shape get the label above their frame by kAboveCreature; every other
  // figure gets it at frame.top plus kBelowFigure.
  const bool creature = target->GetObjectKind() == kObjectHuman && target->HasCreatureShape();
  const int32_t y = creature ? frame.top - kAboveCreature : frame.top + kBelowFigure;
  MoveToPoint(x, y);
}

void NameObjectPane::Show() {
  Pane::Show();
  SetCopyMode(kObjectLayer);
  MapViewInterface* view = MapViewInterface::Current();
  ObjectPane* target = view ? view->FindObject(targetId_) : nullptr;
  if (!target || !target->IsLiving()) return;
  Resize(Rect{0, 0, kHeight, kWidth});
  PlaceOn(target);
  InvalidateOnMap(nullptr);
  // Each target keeps one label in kNameLabelSlot: a different label is detached first, and this
  // one is attached only once.
  if (ObjectPane* old = target->GetChild(kNameLabelSlot); old && old != this) target->DetachChild(old);
  if (target->GetChild(kNameLabelSlot) != this) target->AttachChild(kNameLabelSlot, this);
}

bool NameObjectPane::SetHighlight(uint8_t on) {
  // An unchanged value causes no repaint.
  if (on == highlighted_) return true;
  highlighted_ = on;
  InvalidateOnMap(nullptr);
  return true;
}

void NameObjectPane::SetShowMode(uint8_t mode) {
  showMode_ = mode;
  InvalidateOnMap(nullptr);
}

void NameObjectPane::Draw() {
  EraseAll();
  if (highlighted_ == 0 && showMode_ == 0) return;
  // The digit prefix is not shown, but it chooses the colour below.
  const char* text = SkipDigitPrefix(name_);
  const int32_t n = static_cast<int32_t>(std::strlen(text));
  // Centring assumes 3 pixels per half character, so 10 characters start at kWidth/2 − 30.
  const int32_t x = kWidth / 2 - 3 * n;
  SetForeColorIndex(kEdgeColour);
  // The edge colour is drawn one pixel to either side and one row down, under the text drawn last,
  // which outlines it.
  MovePenTo(x + 1, kBaseline + 1);
  DrawText(text, n, 0, 0);
  MovePenTo(x - 1, kBaseline + 1);
  DrawText(text, n, 0, 0);
  int32_t red = 0, green = 0, blue = 0;
  // Mode 1 uses the pinned colour. Otherwise the prefix's indexed colour is used, or the plain
  // text colour when that lookup fails.
  if (showMode_ == 1)
    SetForeColorIndex(kPinnedColour);
  else if (GetIndexColor(GetDigitPrefix(name_), &red, &green, &blue))
    SetForeColorRGB(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
  else
    SetForeColorIndex(kTextColour);
  MovePenTo(x, kBaseline);
  DrawText(text, n, 0, 0);
}
