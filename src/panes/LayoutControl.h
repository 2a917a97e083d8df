#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"

// One control of a layout file: its rectangle, name, type and the lists of
// images, values and colours that the screens read. Plain data, copied by
// value; the file reader fills it, the layout manager answers from it.

// One entry of a control's image list. A name whose first byte is '-'
// stands for no image.
struct LayoutImage {
  std::string name;
  int32_t frame = 0;
  bool operator==(const LayoutImage& o) const { return name == o.name && frame == o.frame; }
};

class LayoutControl {
 public:
  // SetValue and SetColor grow a list to at most this many entries: an index
  // beyond it is refused rather than filling memory with copies.
  static constexpr uint32_t kMaxListGrowth = 4096;

  LayoutControl() = default;

  void Clear();
  bool SetName(const char* text);
  // Copies the name cut to n - 1 bytes (never inside a double-byte
  // character) and terminated; nothing for n of 0 or less.
  bool GetName(char* buf, int n) const;
  bool GetName(std::string& out) const;
  const std::string& Name() const { return name_; }
  bool HasName() const { return !name_.empty(); }
  bool SetType(int32_t type);
  int32_t GetType() const { return type_; }
  bool SetRect(const Rect& r);
  bool GetRect(Rect* out) const;
  const Rect& GetRect() const { return rect_; }

  bool AddImage(const LayoutImage& e);
  int32_t GetImageCount() const { return static_cast<int32_t>(images_.size()); }
  bool GetImage(uint32_t i, LayoutImage* out) const;
  bool RemoveImage(const LayoutImage& e);

  bool AddValue(int32_t v);
  int32_t GetValueCount() const { return static_cast<int32_t>(values_.size()); }
  bool GetValue(uint32_t i, int32_t* out) const;
  // False (nothing changed) when i is past the growth bound.
  bool SetValue(uint32_t i, const int32_t* v);
  bool RemoveValue(int32_t v);

  bool AddColor(int32_t v);
  int32_t GetColorCount() const { return static_cast<int32_t>(colors_.size()); }
  bool GetColor(uint32_t i, int32_t* out) const;
  bool SetColor(uint32_t i, const int32_t* v);
  bool RemoveColor(int32_t v);

  bool operator==(const LayoutControl&) const = default;

 private:
  Rect rect_;
  std::string name_;
  int32_t type_ = 0;
  std::vector<LayoutImage> images_;
  std::vector<int32_t> values_;
  std::vector<int32_t> colors_;
};
