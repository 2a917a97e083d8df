/*
 * Reads the edition's bitmap font in place from the national archive and answers character widths
 * and one-bit glyphs from its 11-byte records. Each accessor calls LoadFont first, which works
 * only once, guarded by loaded_. GetGlyph renders into a member buffer that every request clears
 * and reuses. The older English and Hangul sets are copied from the main archive into allocated
 * tables, which later loads free and replace.
 */
#include "display/FontImageLib.h"

#include <cstdio>
#include <cstring>

#include "core/Error.h"
#include "core/FastFile.h"
#include "core/Language.h"
#include "core/memoryman.h"

const ClassInfo FontImageLib::classInfo{nullptr, &LObject::classInfo};

namespace {

// English glyphs sit at code * 12 in a 256-entry table, so 'A' (65) starts at byte 780.
constexpr size_t kEngGlyphBytes = 12;
constexpr size_t kEngGlyphCount = 94;
constexpr size_t kHanGlyphBytes = 24;

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

FontImageLib::FontImageLib() { LoadFont(); }

FontImageLib::~FontImageLib() {
  MemoryMan::Free(engTable_);
  MemoryMan::Free(hanTable_);
}

const char* FontImageLib::FontFileName(uint32_t language) {
  switch (language) {
    case 1:
      return "qv.lft";
    case 2:
      return "kesu.lft";
    case 3:
      return "taiwan.lft";
    default:
      return "daz.lft";
  }
}

void FontImageLib::LoadFont() {
  if (loaded_) return;
  FastFile* archive = GetNationalArchive();
  FastFileHandle* h = archive && archive->IsOpen() ? archive->OpenEntry(FontFileName(Language::CurrentLanguage()))
                                                   : nullptr;
  // Throws a pointer to a newly allocated GeneralError.
  if (!h) throw new GeneralError(" Font file not found");
  const uint8_t* data = archive->GetData(h);
  const int32_t size = FastFile::GetSize(h);
  FastFile::CloseEntry(h);
  // Every record must be there before any of them is read.
  if (!data || size < 0 || static_cast<size_t>(size) < kBitsAreaOffset)
    throw new GeneralError(" Font file is damaged");
  // Fields are set only after the size check, so a damaged file leaves loaded_ at 0 and the next
  // accessor tries again.
  data_ = data;
  bits_ = data + kBitsAreaOffset;
  bitsSize_ = static_cast<size_t>(size) - kBitsAreaOffset;
  loaded_ = 1;
}

int32_t FontImageLib::GetCharWidth(uint16_t code) {
  LoadFont();
  // Backspace, tab, line feed and carriage return take no width.
  if (code == 8 || code == 9 || code == 10 || code == 13) return 0;
  if (code >= kRecordCount) return 0;
  const uint8_t* record = data_ + 4 + size_t{code} * kRecordSize;
  // A space with no bits takes half the file's full width: a full width of 16 gives 8.
  if (code == 32 && ReadU32(record + 7) == 0) return (data_[0] | data_[1] << 8) / 2;
  return record[0];
}

void FontImageLib::GetGlyph(int32_t, uint16_t code, PixMap* out) {
  LoadFont();
  if (!out) return;
  // The buffer is cleared and handed out before any check, so every early return yields a glyph
  // with no ink.
  std::memset(glyph_, 0, sizeof glyph_);
  out->pBaseAddr = glyph_;
  if (code >= kRecordCount) return;
  const uint8_t* record = data_ + 4 + size_t{code} * kRecordSize;
  const uint32_t offset = ReadU32(record + 7);
  if (offset == 0) return;
  const uint32_t advance = record[0], left = record[1], top = record[2], right = record[3], bottom = record[4];
  out->rowBytes = static_cast<int32_t>(advance);
  out->bounds = Rect{static_cast<int32_t>(top), static_cast<int32_t>(left), static_cast<int32_t>(bottom),
                     static_cast<int32_t>(right)};
  out->maskSize = 0;
  out->pMask = nullptr;
  // Wide glyphs use two bytes per buffer row. Since bottom is at most 255, the highest index
  // written is 2 * 254 + 1 = 509, inside the 576-byte buffer.
  const bool wide = advance > 8;
  // The ink box must fit the buffer's row: one byte, or two.
  const uint32_t maxRight = wide ? 16 : 8;
  if (left >= 8 || right > maxRight || right <= left || bottom <= top) return;
  // With left < 8 and right <= 16 the ink is at most 16 bits wide, so each source row is one
  // 4-byte word.
  const size_t wordsPerRow = (right - left + 31) / 32;
  const size_t rowBytes = wordsPerRow * 4;
  const size_t need = size_t{bottom - top} * rowBytes;
  // The check is ordered so that offset is tested before the subtraction; bitsSize_ - offset
  // therefore cannot wrap.
  if (offset > bitsSize_ || need > bitsSize_ - offset) return;
  const uint8_t* src = bits_ + offset;
  for (uint32_t y = top; y < bottom; ++y) {
    const uint8_t* row = src + size_t{y - top} * rowBytes;
    // Rows are placed by their absolute top coordinate and columns by absolute x, so the ink keeps
    // its position within the advance cell.
    uint8_t* dst = glyph_ + (wide ? 2 * y : y);
    for (uint32_t x = left; x < right; ++x) {
      const uint32_t bit = x - left;
      // Source bit 0 is column left; for example with left 2, bit 0 lands at x 2, mask 0x20.
      if (row[bit / 8] & (0x80u >> (bit % 8))) dst[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
    }
  }
}

bool FontImageLib::LoadEngFont(int32_t number) {
  MemoryMan::Free(engTable_);
  engTable_ = nullptr;
  FastFile* archive = GetMainArchive();
  char name[32];
  std::snprintf(name, sizeof name, "eng%02d.fnt", number);
  FastFileHandle* h = archive && archive->IsOpen() ? archive->OpenEntry(name) : nullptr;
  if (!h) return false;
  // Cleared first, so codes outside 33 to 126 read as blank glyphs.
  engTable_ = static_cast<uint8_t*>(MemoryMan::AllocClear(256 * kEngGlyphBytes));
  // Reads 94 * 12 = 1128 bytes starting at code 33 (byte 396).
  archive->Read(h, engTable_ + 33 * kEngGlyphBytes, static_cast<int32_t>(kEngGlyphCount * kEngGlyphBytes));
  FastFile::CloseEntry(h);
  return true;
}

bool FontImageLib::LoadHanFont(int32_t number) {
  MemoryMan::Free(hanTable_);
  hanTable_ = nullptr;
  hanSize_ = 0;
  FastFile* archive = GetMainArchive();
  char name[32];
  std::snprintf(name, sizeof name, "han%02d.fnt", number);
  FastFileHandle* h = archive && archive->IsOpen() ? archive->OpenEntry(name) : nullptr;
  if (!h) return false;
  const int32_t size = FastFile::GetSize(h);
  hanSize_ = size > 0 ? static_cast<size_t>(size) : 0;
  // At least one byte is allocated, so an empty entry still gives a non-null table; with hanSize_
  // 0 every lookup falls back to the missing glyph.
  hanTable_ = static_cast<uint8_t*>(MemoryMan::AllocClear(hanSize_ ? hanSize_ : 1));
  if (hanSize_) archive->Read(h, hanTable_, size);
  FastFile::CloseEntry(h);
  return true;
}

void FontImageLib::GetEngGlyph(uint16_t code, uint8_t* out12) const {
  if (!out12) return;
  if (!engTable_ || code >= 256) {
    std::memset(out12, 0, kEngGlyphBytes);
    return;
  }
  std::memcpy(out12, engTable_ + size_t{code} * kEngGlyphBytes, kEngGlyphBytes);
}

void FontImageLib::GetHanGlyph(uint16_t code, uint8_t* out24) const {
  if (!out24) return;
  // Only the A4 row up to A4D3 and the B0A1 to C8FE block are mapped.
  const bool inRange = (code >= 0xA4A1 && code <= 0xA4D3) || (code >= 0xB0A1 && code <= 0xC8FE);
  const uint16_t index = inRange ? KsCodeToHanIndex(code) : 65535;
  // A glyph the loaded set does not reach is drawn as missing.
  if (index == 65535 || !hanTable_ || (size_t{index} + 1) * kHanGlyphBytes > hanSize_) {
    // A glyph needs (index + 1) * 24 bytes: the largest index, 2400, needs 57,624.
    GetMissingGlyph(out24);
    return;
  }
  std::memcpy(out24, hanTable_ + size_t{index} * kHanGlyphBytes, kHanGlyphBytes);
}

void FontImageLib::GetMissingGlyph(uint8_t* out24) {
  static const uint8_t kMissing[kHanGlyphBytes] = {0x00, 0x00, 0x7F, 0xE0, 0x40, 0x20, 0x40, 0x20, 0x40, 0x20, 0x40, 0x20,
                                                   0x40, 0x20, 0x40, 0x20, 0x40, 0x20, 0x40, 0x20, 0x7F, 0xE0, 0x00, 0x00};
  if (out24) std::memcpy(out24, kMissing, sizeof kMissing);
}

uint16_t KsCodeToHanIndex(uint16_t code) {
  const uint32_t lead = code / 256, trail = code % 256;
  // Trail bytes below 0xA1 are not mapped in either row.
  if (trail < 0xA1) return 65535;
  // 0xA4A1 maps to 161 + 2189 = 2350 and 0xA4D3 to 2400.
  if (lead == 0xA4) return static_cast<uint16_t>(trail + 2189);
  if (lead < 0xB0 || lead > 0xC8) return 65535;
  // 0xB0A1 gives 176 * 94 + 161 - 16705 = 0 and 0xC8FE gives 2349.
  return static_cast<uint16_t>(lead * 94 + trail - 16705);
}

void ExpandGlyphBits(uint8_t* out144, const uint8_t* in24) {
  // A byte of 0x21 expands to 255, 0, 0, 0, 0, 255.
  for (int i = 0; i < 24; ++i)
    for (int b = 0; b < 6; ++b) out144[i * 6 + b] = (in24[i] >> (5 - b)) & 1 ? 255 : 0;
}
