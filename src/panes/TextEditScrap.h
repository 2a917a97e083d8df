#pragma once
// A copied text and its style block on their way between an editor and the
// clipboard, and the private clipboard block "Velko.Text" that carries both:
// u32 text length T, T text bytes, u32 style length S, S bytes of style
// block (all little-endian). Blocks read from the clipboard come from
// outside and are checked completely before anything of them is used.
#include <cstdint>
#include <vector>

#include "core/LObject.h"

class TextEditScrap : public LObject {
  DECLARE_CLASSINFO()

 public:
  // Texts past what 16-bit offsets reach are cut at a character.
  static constexpr int32_t kMaxScrapText = 32767;

  TextEditScrap() = default;
  ~TextEditScrap() override { Clear(); }

  void Clear();
  void SetText(const uint8_t* bytes, int32_t n);
  void SetStyles(const uint8_t* bytes, int32_t n);
  // A new copy and its length; null and 0 when the scrap holds none.
  int32_t CopyText(uint8_t** out) const;
  int32_t CopyStyles(uint8_t** out) const;
  bool IsEmpty() const { return text_.empty() && styles_.empty(); }
  // A zero-terminated text, then (when the buffer goes on) a u32 style
  // length and the style block; what does not fit the buffer is dropped.
  void LoadFromBuffer(const uint8_t* buffer, int32_t size);

  const std::vector<uint8_t>& Text() const { return text_; }
  const std::vector<uint8_t>& Styles() const { return styles_; }

 private:
  std::vector<uint8_t> text_;
  std::vector<uint8_t> styles_;
};

// The private clipboard block of a scrap.
std::vector<uint8_t> BuildTextClipboardBlock(const TextEditScrap& scrap);

// Fills the scrap from a private block; false (the scrap cleared) when the
// block breaks any rule: lengths within the block, a style block of
// 4 + 16 x count bytes with a count of 0 or more, record starts inside the
// text and ascending, the first at 0, no object field set (objects never
// cross processes). The text is cut at a character to kMaxScrapText bytes.
bool ReadTextClipboardBlock(const uint8_t* block, size_t size, TextEditScrap* out);

// The style-block rules above for a text of `textLength` bytes.
bool IsValidStyleScrap(const uint8_t* styles, size_t size, size_t textLength);
