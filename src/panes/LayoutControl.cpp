// The record of one layout control and its list operations.
#include "panes/LayoutControl.h"

#include <algorithm>
#include <cstring>

#include "platform/CodePage.h"

namespace {
bool GetAt(const std::vector<int32_t>& list, uint32_t i, int32_t* out) {
  if (i >= list.size()) return false;
  *out = list[i];
  return true;
}

bool SetAt(std::vector<int32_t>& list, uint32_t i, const int32_t* v) {
  if (i < list.size()) {
    list[i] = *v;
    return true;
  }
  // Growth is refused at index 4096 or beyond, so SetAt never makes a list longer than 4096
  // entries.
  if (i >= LayoutControl::kMaxListGrowth) return false;
  // Every new slot, the gap included, takes *v: a list {a, b} with i = 5 and v = 7 becomes {a, b,
  // 7, 7, 7, 7}.
  list.resize(static_cast<size_t>(i) + 1, *v);
  return true;
}

// Only the first equal entry goes; the result is true even when none matches.
bool RemoveFirst(std::vector<int32_t>& list, int32_t v) {
  auto it = std::find(list.begin(), list.end(), v);
  if (it != list.end()) list.erase(it);
  return true;
}
}  // namespace

// Assigning a fresh record resets every member to its default, emptying the name and all three
// lists.
void LayoutControl::Clear() { *this = LayoutControl(); }

bool LayoutControl::SetName(const char* text) {
  // A null text clears the name.
  name_ = text ? text : "";
  return true;
}

bool LayoutControl::GetName(char* buf, int n) const {
  if (!buf || n <= 0) return true;
  size_t len = std::min(name_.size(), static_cast<size_t>(n - 1));
  // Never keep the lead byte of a double-byte character without its trail.
  size_t i = 0;
  // Walks whole characters: with n = 4 and a name of 'ab' then a lead and trail byte, len is 3,
  // and at i = 2 the pair would need 4 bytes, so only 'ab' is copied.
  while (i < len) {
    size_t step = plat::IsLeadByte(name_[i]) ? 2 : 1;
    if (i + step > len) break;
    i += step;
  }
  std::memcpy(buf, name_.data(), i);
  buf[i] = 0;
  return true;
}

bool LayoutControl::GetName(std::string& out) const {
  out = name_;
  return true;
}

bool LayoutControl::SetType(int32_t type) {
  type_ = type;
  return true;
}

bool LayoutControl::SetRect(const Rect& r) {
  rect_ = r;
  return true;
}

bool LayoutControl::GetRect(Rect* out) const {
  *out = rect_;
  return true;
}

bool LayoutControl::AddImage(const LayoutImage& e) {
  images_.push_back(e);
  return true;
}

bool LayoutControl::GetImage(uint32_t i, LayoutImage* out) const {
  if (i >= images_.size()) return false;
  *out = images_[i];
  return true;
}

bool LayoutControl::RemoveImage(const LayoutImage& e) {
  // Matches on both name and frame.
  auto it = std::find(images_.begin(), images_.end(), e);
  if (it != images_.end()) images_.erase(it);
  return true;
}

bool LayoutControl::AddValue(int32_t v) {
  values_.push_back(v);
  return true;
}
// Past the end the result is false and *out keeps its old value.
bool LayoutControl::GetValue(uint32_t i, int32_t* out) const { return GetAt(values_, i, out); }
bool LayoutControl::SetValue(uint32_t i, const int32_t* v) { return SetAt(values_, i, v); }
bool LayoutControl::RemoveValue(int32_t v) { return RemoveFirst(values_, v); }

bool LayoutControl::AddColor(int32_t v) {
  colors_.push_back(v);
  return true;
}
bool LayoutControl::GetColor(uint32_t i, int32_t* out) const { return GetAt(colors_, i, out); }
bool LayoutControl::SetColor(uint32_t i, const int32_t* v) { return SetAt(colors_, i, v); }
bool LayoutControl::RemoveColor(int32_t v) { return RemoveFirst(colors_, v); }
