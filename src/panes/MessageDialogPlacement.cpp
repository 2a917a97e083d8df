// The message dialogs' place and its remembered offsets.
#include "panes/MessageDialogPlacement.h"

#include <algorithm>

#include "core/Preference.h"

namespace message_dialog {
namespace {

// The fixed screen that dialogs are centred on and kept inside.
constexpr int32_t kMessageScreenWidth = 640;
constexpr int32_t kMessageScreenHeight = 480;

// Points at the preference value for the style's axis (0 horizontal, 1 vertical). It is null for a
// style that remembers nothing or when no preference object exists.
int32_t* MessageOffsetValue(int32_t style, int32_t axis) {
  const int32_t entry = OffsetEntry(style);
  if (entry < 0 || !g_preference) return nullptr;
  return g_preference->GetValue(entry + axis);
}

// Inside [0, room] when the dialog fits, else at 0.
int32_t MessageKeptOnScreen(int64_t at, int32_t size, int32_t screen) {
  // For example, with at -10, size 100 and screen 640, room is 540 and the result is 0. A dialog
  // 700 wide has room 0 and always sits at 0.
  const int64_t room = std::max<int64_t>(0, int64_t{screen} - size);
  return static_cast<int32_t>(std::clamp<int64_t>(at, 0, room));
}

}  // namespace

// The three simple styles share entries 0 and 1, and the other three share 2 and 3. Dragging one
// kind therefore moves every dialog in its group.
int32_t OffsetEntry(int32_t style) {
  switch (style) {
    case kSimplePagedStyle:
    case kSimpleStyle:
    case kSimpleOtherStyle:
      return 0;
    case kPagedStyle:
    case kQuestionStyle:
    case kTextStyle:
      return 2;
    default:
      return -1;
  }
}

// The 64-bit sums keep a huge offset from the preference file from wrapping. For example, width
// 300 with offset 0 gives left 320-150 = 170. With offset 500, left is 670, which is clamped to
// room 340.
Rect PlaceFrame(int32_t style, int32_t width, int32_t height) {
  const int32_t* x = MessageOffsetValue(style, 0);
  const int32_t* y = MessageOffsetValue(style, 1);
  const int64_t left = int64_t{kMessageScreenWidth / 2} + (x ? *x : 0) - width / 2;
  const int64_t top = int64_t{kMessageScreenHeight / 2} + (y ? *y : 0) - height / 2;
  const int32_t l = MessageKeptOnScreen(left, width, kMessageScreenWidth);
  const int32_t t = MessageKeptOnScreen(top, height, kMessageScreenHeight);
  return Rect{t, l, t + height, l + width};
}

// A style with no entry, or no preference object, gives null pointers, and the drag is forgotten.
void RememberDrag(int32_t style, int32_t dx, int32_t dy) {
  int32_t* x = MessageOffsetValue(style, 0);
  int32_t* y = MessageOffsetValue(style, 1);
  // The sums saturate: a long run of drags never wraps the offset.
  auto add = [](int32_t* v, int32_t d) {
    if (v) *v = static_cast<int32_t>(std::clamp<int64_t>(int64_t{*v} + d, INT32_MIN, INT32_MAX));
  };
  add(x, dx);
  add(y, dy);
}

}  // namespace message_dialog
