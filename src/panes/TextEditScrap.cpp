// The scrap between editor and clipboard, and the bounded reader and the
// writer of the private clipboard block.
#include "panes/TextEditScrap.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/CodePage.h"

// Holds a copied text and its style block as two owned byte vectors, fills them from a
// zero-terminated buffer or from the private clipboard block, and turns them back into that block.
// BuildTextClipboardBlock writes the layout that ReadTextClipboardBlock reads. The reader runs
// IsValidStyleScrap on the style part before it sets anything, so a rejected block leaves the
// scrap cleared. CopyText and CopyStyles hand out new arrays that the caller frees with delete[].
const ClassInfo TextEditScrap::classInfo(nullptr, &LObject::classInfo);

namespace {
// Little-endian: the bytes 01 02 00 00 give 513. The caller must have four readable bytes at p.
uint32_t ScrapReadU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
void ScrapPutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}  // namespace

// Also gives the capacity back, so a large earlier copy is not kept once the scrap is emptied.
void TextEditScrap::Clear() {
  text_.clear();
  text_.shrink_to_fit();
  styles_.clear();
  styles_.shrink_to_fit();
}

void TextEditScrap::SetText(const uint8_t* bytes, int32_t n) {
  // A null pointer or a length of 0 or less leaves the text as it was instead of emptying it.
  if (bytes && n > 0) text_.assign(bytes, bytes + n);
}

void TextEditScrap::SetStyles(const uint8_t* bytes, int32_t n) {
  if (bytes && n > 0) styles_.assign(bytes, bytes + n);
}

namespace {
int32_t ScrapCopyOut(const std::vector<uint8_t>& v, uint8_t** out) {
  *out = nullptr;
  if (v.empty()) return 0;
  *out = new uint8_t[v.size()];
  std::memcpy(*out, v.data(), v.size());
  return static_cast<int32_t>(v.size());
}
}  // namespace

int32_t TextEditScrap::CopyText(uint8_t** out) const { return ScrapCopyOut(text_, out); }
int32_t TextEditScrap::CopyStyles(uint8_t** out) const { return ScrapCopyOut(styles_, out); }

void TextEditScrap::LoadFromBuffer(const uint8_t* buffer, int32_t size) {
  Clear();
  if (!buffer || size <= 0) return;
  const size_t n = static_cast<size_t>(size);
  // The text ends at the first zero byte. With no zero byte it takes the whole buffer, and then no
  // style part can follow.
  const size_t length = strnlen(reinterpret_cast<const char*>(buffer), n);
  SetText(buffer, static_cast<int32_t>(length));
  // The zero byte and the four length bytes must fit. For "hi" with size 7, 2 + 5 = 7 passes and
  // the length is read from bytes 3 to 6.
  if (length + 5 > n) return;
  const uint32_t styles = ScrapReadU32(buffer + length + 1);
  // The style block is taken only when all of it fits after the length; a larger stated length
  // drops it.
  if (styles <= n - length - 5) SetStyles(buffer + length + 5, static_cast<int32_t>(styles));
}

std::vector<uint8_t> BuildTextClipboardBlock(const TextEditScrap& scrap) {
  std::vector<uint8_t> out;
  out.reserve(scrap.Text().size() + scrap.Styles().size() + 8);
  ScrapPutU32(&out, static_cast<uint32_t>(scrap.Text().size()));
  out.insert(out.end(), scrap.Text().begin(), scrap.Text().end());
  ScrapPutU32(&out, static_cast<uint32_t>(scrap.Styles().size()));
  out.insert(out.end(), scrap.Styles().begin(), scrap.Styles().end());
  return out;
}

bool IsValidStyleScrap(const uint8_t* styles, size_t size, size_t textLength) {
  if (size == 0) return true;
  if (!styles || size < 4) return false;
  // The count is the first two bytes as a signed 16-bit value; bytes 2 and 3 of the header are not
  // looked at. A count of 2 requires exactly 36 bytes.
  const int32_t count = static_cast<int16_t>(styles[0] | styles[1] << 8);
  if (count < 0 || size != 4 + 16 * static_cast<size_t>(count)) return false;
  int32_t previous = -1;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* rec = styles + 4 + 16 * static_cast<size_t>(i);
    const int32_t start = static_cast<int16_t>(rec[0] | rec[1] << 8);
    // For an empty text the bound is 1, so only a start of 0 passes.
    if (start < 0 || static_cast<size_t>(start) >= std::max<size_t>(textLength, 1)) return false;
    if (i == 0 ? start != 0 : start <= previous) return false;
    if (ScrapReadU32(rec + 12) != 0) return false;
    previous = start;
  }
  return true;
}

bool ReadTextClipboardBlock(const uint8_t* block, size_t size, TextEditScrap* out) {
  out->Clear();
  if (!block || size < 8) return false;
  // Lengths are compared in 64 bits: T + S + 8 may not wrap.
  const uint64_t t = ScrapReadU32(block);
  if (t + 8 > size) return false;
  // The first check left room for the style length right after the text. A block for "abc" with no
  // styles is 11 bytes: t = 3, and s is read from bytes 7 to 10.
  const uint64_t s = ScrapReadU32(block + 4 + t);
  if (t + s + 8 > size) return false;
  const uint8_t* text = block + 4;
  const uint8_t* styles = block + 8 + t;
  if (!IsValidStyleScrap(styles, static_cast<size_t>(s), static_cast<size_t>(t))) return false;
  const std::string_view all(reinterpret_cast<const char*>(text), static_cast<size_t>(t));
  const std::string_view kept = plat::CutText(all, TextEditScrap::kMaxScrapText);
  out->SetText(text, static_cast<int32_t>(kept.size()));
  out->SetStyles(styles, static_cast<int32_t>(s));
  return true;
}
