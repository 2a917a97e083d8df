#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "panes/LayoutControl.h"

// Layout files written by the program's own block writer
// (LayoutFileIO::WriteControl into a string). Shared by the tests and the
// sample data set.
namespace qvfmt {

// The text of the given blocks, in order.
std::string LayoutToText(const std::vector<LayoutControl>& controls);

// A builder of layout files: each Control starts a block, the calls after
// it fill that block.
class LayoutText {
 public:
  LayoutText& Control(const char* name, const Rect& rect, int32_t type = 0);
  LayoutText& Image(const char* file, int32_t frame);
  LayoutText& Value(int32_t v);
  LayoutText& Color(int32_t c);

  const std::vector<LayoutControl>& Controls() const { return controls_; }
  std::string Text() const { return LayoutToText(controls_); }
  std::vector<uint8_t> Bytes() const;

 private:
  std::vector<LayoutControl> controls_;
};

}  // namespace qvfmt
