// The list of text lines.
#include "bulletin/StringListPane.h"

#include <algorithm>
#include <cstring>

#include "platform/CodePage.h"

const ClassInfo StringListPane::classInfo(nullptr, &ListPane::classInfo);

// A negative maximum is taken as 0. Each item is one byte longer than the maximum, so a
// terminating zero always fits, and item_ is the single buffer that every line is built in.
StringListPane::StringListPane(int16_t maxLength, int16_t rowWidth)
    : ListPane(std::max<int32_t>(maxLength, 0) + 1, kGrowth, rowWidth, kRowHeight, 0, 1, 1),
      maxLength_(std::max<int32_t>(maxLength, 0)),
      item_(static_cast<size_t>(maxLength_) + 1) {}

StringListPane::~StringListPane() = default;

void StringListPane::SetLines(const std::vector<std::string>& lines) {
  // All current items are removed first, so the list ends up holding exactly the given lines.
  RemoveItems(0, GetItemCount());
  for (const std::string& line : lines) {
    const std::string_view cut = plat::CutText(line, static_cast<size_t>(maxLength_));
    // The whole buffer is zeroed for each line. This keeps bytes of a longer earlier line out of a
    // shorter one and terminates the cut text.
    std::fill(item_.begin(), item_.end(), '\0');
    std::copy(cut.begin(), cut.end(), item_.begin());
    AppendItem(item_.data());
  }
}

std::string StringListPane::Line(int32_t index) const {
  const auto* text = static_cast<const char*>(GetItem(index));
  // A null item gives an empty string, and the length is bounded by the maximum even if no zero
  // byte is found.
  return text ? std::string(text, strnlen(text, static_cast<size_t>(maxLength_))) : std::string();
}

void StringListPane::DrawItem(int32_t, void* item, const Rect& rect) {
  if (!item) return;
  const auto* text = static_cast<const char*>(item);
  // The pen starts at the row's bottom-left corner, and the text is drawn in palette colour kPen
  // on kBack.
  MovePenTo(rect.left, rect.bottom);
  SetForeColorIndex(kPen);
  SetBackColorIndex(kBack);
  DrawText(text, static_cast<int32_t>(strnlen(text, static_cast<size_t>(maxLength_))), 0, 0);
}
