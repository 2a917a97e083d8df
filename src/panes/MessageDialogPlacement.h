#pragma once
// Where the server's message dialogs open: centred on the 640 x 480 screen,
// moved by the offset the player left by dragging a dialog of the same
// style, which the preference entries keep for later runs.
#include <cstdint>

#include "core/Geometry.h"

namespace message_dialog {

// Style codes of the message dialogs.
enum Style : int32_t {
  kPagedStyle = 0,
  kSimplePagedStyle = 1,
  kQuestionStyle = 2,
  kSimpleStyle = 3,
  kTextStyle = 4,
  kSimpleOtherStyle = 5,
};

// The preference entry of the style's horizontal offset (the vertical one
// follows it): 0 for styles 1, 3 and 5, 2 for 0, 2 and 4; -1 for a style
// that remembers nothing.
int32_t OffsetEntry(int32_t style);

// The frame of a dialog of width x height. The offset comes from the
// preference file, so the frame is kept on the screen whatever it says.
Rect PlaceFrame(int32_t style, int32_t width, int32_t height);

// A drag of the style's dialog by (dx, dy) moves its later dialogs too.
void RememberDrag(int32_t style, int32_t dx, int32_t dy);

}  // namespace message_dialog
