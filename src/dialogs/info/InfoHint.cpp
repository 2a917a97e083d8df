// The help pages' hint line: looked up once, drawn centred.
#include "dialogs/info/InfoHint.h"

#include "core/Language.h"
#include "display/DirectDrawCanvas.h"

void InfoHint::Draw(Canvas& canvas, const Rect& across, int32_t top, int32_t cell) {
  // A null message is kept as empty text, which draws nothing.
  if (!fetched_) {
    const char* text = Language::GetMessage(message_);
    text_ = text ? text : "";
    fetched_ = true;
  }
  const int32_t length = static_cast<int32_t>(text_.size());
  canvas.SetForeColorIndex(colour_);
  // Centred at cell pixels a byte: a 10-byte message with cell 6 across a width of 200 starts 70
  // pixels in.
  canvas.MovePenTo(across.left + (across.Width() - cell * length) / 2, top);
  canvas.DrawText(text_.data(), length, 0, 0);
}
