// The radio group: items, selection on the press, and the drawn boxes.
#include "panes/RadioGroupControlPane.h"

#include "core/Event.h"
#include "core/General2.h"
#include "platform/CodePage.h"

const ClassInfo RadioGroupControlPane::classInfo(nullptr, &ControlPane::classInfo);

namespace {
// Palette indices for the parts of one item's box: the fill, the centre dot, the light and dark
// bevel edges, the inner frame and the caption.
struct RadioColours {
  uint8_t fill, dot, light, dark, frame, text;
};

// By the sum of the flags selected 4, enabled 2, hot 1. A hot item of a
// disabled group (sums 1 and 5) looks like the disabled item it is.
// clang-format off
constexpr RadioColours kRadioColours[8] = {
    {18, 18, 20, 255, 26, 26},  // 0 disabled
    {18, 18, 20, 255, 26, 26},  // 1 (hot while disabled)
    {24, 24, 26, 22, 31, 31},   // 2 enabled
    {26, 26, 28, 24, 31, 31},   // 3 enabled, hot
    {18, 26, 20, 255, 26, 26},  // 4 selected, disabled
    {18, 26, 20, 255, 26, 26},  // 5 (selected, hot while disabled)
    {24, 31, 26, 22, 31, 31},   // 6 selected, enabled
    {26, 31, 28, 24, 31, 31},   // 7 selected, enabled, hot
};
// clang-format on

bool RadioRectContains(const Rect& r, Point p) {
  // The right and bottom edges are excluded, so items that share an edge never both contain a
  // point.
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// The longest prefix of at most max bytes that does not end inside a
// double-byte character.
std::string RadioCutText(const char* text, size_t max) {
  // A null text is treated as empty, so the item gets no caption.
  const std::string_view all = text ? std::string_view(text) : std::string_view();
  size_t end = 0;
  while (end < all.size()) {
    // The loop steps one whole character at a time and stops before one that would pass max. With
    // 62 bytes kept, max 63 and a two-byte character next, 64 > 63, so 62 bytes are kept.
    const size_t n = plat::CharLength(all, end);
    if (end + n > max) break;
    end += n;
  }
  return std::string(all.substr(0, end));
}
}  // namespace

RadioGroupControlPane::RadioGroupControlPane(const Rect* rect) : ControlPane(kRadioGroup, rect) {}

void RadioGroupControlPane::AddItem(const char* text, const Rect* rect) {
  if (GetItemCount() >= kMaxItems) return;
  // A null rectangle gives an empty one, which no point can hit.
  items_.push_back(RadioItem{rect ? *rect : Rect{}, RadioCutText(text, kMaxTextBytes)});
}

void RadioGroupControlPane::RemoveItem(int32_t index) {
  if (index < 0 || index >= GetItemCount()) return;
  // The items after the removed one move down one index.
  items_.erase(items_.begin() + index);
}

const RadioGroupControlPane::RadioItem* RadioGroupControlPane::GetItem(int32_t index) const {
  return index >= 0 && index < GetItemCount() ? &items_[static_cast<size_t>(index)] : nullptr;
}

void RadioGroupControlPane::GetItemRect(int32_t index, Rect* out) const {
  // For an index that names no item, out is left as it was.
  if (const RadioItem* item = GetItem(index)) *out = item->rect;
}

void RadioGroupControlPane::Select(int32_t index) {
  if (index == selected_) return;
  // The old and the new item are both repainted so the dot moves. An index that names no item is
  // accepted; it simply has nothing to repaint.
  if (const RadioItem* old = GetItem(selected_)) Invalidate(&old->rect);
  if (const RadioItem* now = GetItem(index)) Invalidate(&now->rect);
  selected_ = index;
}

uint8_t RadioGroupControlPane::HitTest(Point p) const {
  for (int32_t i = 0; i < GetItemCount(); ++i)
    if (RadioRectContains(items_[static_cast<size_t>(i)].rect, p)) return static_cast<uint8_t>(kHitRadioItem | i);
  return kHitNone;
}

bool RadioGroupControlPane::OnMouseEvent(Event& event) {
  // Only the left press is handled; any other event returns false and is passed on.
  if (event.kind != kLeftDown) return false;
  const uint8_t code = HitTest(Point{event.v, event.h});
  if (code != kHitNone) {
    // Clearing the flag bit gives back the item index.
    const int32_t item = code & ~kHitRadioItem;
    if (item != selected_) Select(item);
  }
  // Any left press is taken, even one that misses every item.
  return true;
}

void RadioGroupControlPane::Draw() {
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    const RadioItem& item = items_[static_cast<size_t>(i)];
    DrawItem(i, item.text.c_str(), item.rect);
  }
}

void RadioGroupControlPane::DrawItem(int32_t index, const char* text, const Rect& rect) {
  const int32_t cy = static_cast<int16_t>((rect.top + rect.bottom) / 2);
  // The box is 16 by 16 at the item's left edge, centred vertically. For a rect {0, 0, 20, 100},
  // cy is 10 and the box is {2, 0, 18, 16}.
  const Rect box{cy - 8, rect.left, cy + 8, rect.left + 16};
  const int32_t flags = (index == selected_ ? 4 : 0) | (IsEnabled() ? 2 : 0) |
                        (State() != kHitNone && State() == (kHitRadioItem | index) ? 1 : 0);
  const RadioColours& c = kRadioColours[flags];

  Rect inner = box;
  InsetRect(&inner, 2, 2);
  SetForeColorIndex(c.fill);
  FillRect(&inner);
  inner = box;
  // The dot is the box inset by 5 on each side, leaving a 6-by-6 centre.
  InsetRect(&inner, 5, 5);
  SetForeColorIndex(c.dot);
  FillRect(&inner);

  // The bevel is light on the left and top edges and dark on the right and bottom.
  MovePenTo(box.left, box.bottom - 1);
  SetForeColorIndex(c.light);
  LineTo(box.left, box.top);
  LineTo(box.right - 1, box.top);
  SetForeColorIndex(c.dark);
  LineTo(box.right - 1, box.bottom - 1);
  LineTo(box.left, box.bottom - 1);

  inner = box;
  InsetRect(&inner, 1, 1);
  SetForeColorIndex(c.frame);
  FrameRect(&inner);

  SetForeColorIndex(c.text);
  const std::string_view t = text ? std::string_view(text) : std::string_view();
  // The caption starts 19 pixels in, 3 past the box, in a band 12 pixels tall centred on the box.
  DrawTextBox(t.data(), static_cast<int32_t>(t.size()), Rect{cy - 6, rect.left + 19, cy + 6, rect.right});
}
