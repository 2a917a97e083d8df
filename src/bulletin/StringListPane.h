#pragma once
// A scrolling list of text lines, one 13-pixel row each, drawn in palette
// colour 255 on colour 0. Each line is kept in an item of maximum + 1 bytes
// and cut to the maximum on a character boundary.
#include <cstdint>
#include <string>
#include <vector>

#include "panes/ListPane.h"

class StringListPane : public ListPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int16_t kRowHeight = 13;
  static constexpr int32_t kGrowth = 16;
  static constexpr uint8_t kPen = 255;
  static constexpr uint8_t kBack = 0;

  StringListPane(int16_t maxLength, int16_t rowWidth);
  ~StringListPane() override;

  // Replaces the items with the lines, in order.
  void SetLines(const std::vector<std::string>& lines);
  // The text of an item, empty for an index out of range.
  std::string Line(int32_t index) const;
  int32_t MaxLength() const { return maxLength_; }

  void DrawItem(int32_t index, void* item, const Rect& rect) override;

 private:
  int32_t maxLength_;
  std::vector<char> item_;
};
