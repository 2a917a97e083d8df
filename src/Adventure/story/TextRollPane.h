#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "panes/Pane.h"

// The rolling text of a story movie: centred lines, one every 18 pixels,
// drawn white over a dark shadow on pixel 0, which the pane's colour-keyed
// copy mode leaves transparent so that the pictures below show through. The
// offset is how far the text has rolled up: line i stands at 18 * i - offset.
class TextRollPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kLineHeight = 18;
  static constexpr int32_t kByteWidth = 6;  // the 12-pixel bitmap font
  static constexpr uint8_t kShadowIndex = 31;
  static constexpr uint8_t kTextIndex = 255;

  TextRollPane();
  ~TextRollPane() override;

  void AddLine(std::string_view text);
  void SetOffset(int32_t offset) { offset_ = offset; }
  int32_t GetOffset() const { return offset_; }
  // 18 pixels a line.
  int32_t GetTotalHeight() const;
  // Moves what is drawn up to the current offset and repaints only the rows
  // it uncovers; before the first drawing the whole pane is repainted.
  void Scroll();
  void Draw() override;

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  int32_t offset_ = 0;
  int32_t drawnOffset_ = 0;
  bool drawn_ = false;
};
