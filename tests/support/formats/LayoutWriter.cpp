/*
 * Builds layout text by collecting LayoutControl blocks and handing them, in order, to the
 * program's own LayoutToString writer. Control appends a new block, and Image, Value and Color add
 * to the last block; before the first Control those three do nothing, so a chain must begin with
 * Control.
 */
#include "support/formats/LayoutWriter.h"

#include "panes/LayoutFileIO.h"

namespace qvfmt {

std::string LayoutToText(const std::vector<LayoutControl>& controls) {
  LayoutToString out;
  for (const LayoutControl& c : controls) out.WriteControl(c);
  return out.Text();
}

LayoutText& LayoutText::Control(const char* name, const Rect& rect, int32_t type) {
  controls_.emplace_back();
  controls_.back().SetName(name);
  controls_.back().SetRect(rect);
  controls_.back().SetType(type);
  return *this;
}

LayoutText& LayoutText::Image(const char* file, int32_t frame) {
  if (!controls_.empty()) controls_.back().AddImage(LayoutImage{file, frame});
  return *this;
}

LayoutText& LayoutText::Value(int32_t v) {
  if (!controls_.empty()) controls_.back().AddValue(v);
  return *this;
}

LayoutText& LayoutText::Color(int32_t c) {
  if (!controls_.empty()) controls_.back().AddColor(c);
  return *this;
}

std::vector<uint8_t> LayoutText::Bytes() const {
  const std::string text = Text();
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace qvfmt
