// The NPC menus' bounded packet cursor and their shared header.
#include "dialogs/MerchantMenuReader.h"

#include "packet/Opcodes.h"
#include "platform/CodePage.h"

// Reads big-endian numbers and texts from one packet, with failure that sticks: the first read
// past the end sets failed_, and from then on every read returns 0 or an empty text without
// moving, so a caller such as ReadMerchantMenuHeader can read all its fields and check Failed once
// at the end. CutMerchantText ends a text at its first zero byte and shortens it to a byte limit
// without splitting a two-byte character.
bool MerchantMenuReader::Take(uint32_t n) {
  // Subtracting instead of adding keeps the check from wrapping, as offset_ never passes length_.
  if (failed_ || n > length_ - offset_) {
    failed_ = true;
    return false;
  }
  return true;
}

uint8_t MerchantMenuReader::U8() {
  if (!Take(1)) return 0;
  return data_[offset_++];
}

uint16_t MerchantMenuReader::U16() {
  if (!Take(2)) return 0;
  const uint16_t v = static_cast<uint16_t>((data_[offset_] << 8) | data_[offset_ + 1]);
  offset_ += 2;
  return v;
}

uint32_t MerchantMenuReader::U32() {
  if (!Take(4)) return 0;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | data_[offset_ + static_cast<uint32_t>(i)];
  offset_ += 4;
  return v;
}

void MerchantMenuReader::Skip(uint32_t n) {
  if (Take(n)) offset_ += n;
}

std::string MerchantMenuReader::Text(uint32_t n, uint32_t keep) {
  if (!Take(n)) return {};
  std::string s(reinterpret_cast<const char*>(data_ + offset_), n);
  offset_ += n;
  CutMerchantText(s, keep);
  return s;
}

void CutMerchantText(std::string& text, uint32_t max) {
  // A text may hold a zero byte: what follows it is never shown.
  const size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  if (text.size() <= max) return;
  size_t end = 0;
  while (end < text.size()) {
    // A lead byte takes its trail byte with it. Example: max 3 on "a", a two-byte character and
    // "b": end reaches 1, then 3, then 3 + 1 > 3 stops it, keeping three bytes.
    const size_t step = plat::IsLeadByte(text[end]) ? 2 : 1;
    if (end + step > max) break;
    end += step;
  }
  text.resize(end);
}

bool ReadMerchantMenuHeader(MerchantMenuReader& r, MerchantMenuHeader* out) {
  if (r.U8() != ServerOp::MerchantMenu) return false;
  out->type = r.U8();
  out->kind = r.U8();
  out->npcId = r.U32();
  // The skipped bytes are not used by the header.
  r.Skip(1);
  out->picture = r.U16();
  r.Skip(5);
  const uint16_t n = r.U16();
  out->text = r.Text(n, MerchantMenuHeader::kMaxText);
  return !r.Failed();
}
