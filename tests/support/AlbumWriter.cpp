// Screenshot album files for tests, valid or damaged on purpose.
#include "support/AlbumWriter.h"

#include <zlib.h>

#include "support/LittleEndian.h"

namespace qvfmt {

// The record count is the larger of slotCount and the given slots. Missing records are written
// empty, and extra slots are still written while the header claims only slotCount.
std::vector<uint8_t> BuildAlbum(const AlbumSpec& spec) {
  std::vector<uint8_t> out;
  const uint32_t records = static_cast<uint32_t>(spec.slots.size()) > spec.slotCount
                               ? static_cast<uint32_t>(spec.slots.size())
                               : spec.slotCount;
  // Each record is 5 × 4 bytes plus a 76-byte title, that is 96 bytes. With recordOffset 64 and
  // three records the data starts at 352.
  const uint32_t dataOffset = spec.dataOffset ? spec.dataOffset : spec.recordOffset + 96 * records;
  PutU32(out, spec.slotCount);
  PutU32(out, spec.lastSnapshot);
  PutU32(out, spec.recordOffset);
  PutU32(out, dataOffset);
  out.resize(64, 0);
  // A recordOffset below 64 cuts the header short.
  out.resize(spec.recordOffset, 0);
  for (uint32_t i = 0; i < records; ++i) {
    const AlbumSlotSpec s = i < spec.slots.size() ? spec.slots[i] : AlbumSlotSpec{};
    PutU32(out, s.flags);
    PutU32(out, s.width);
    PutU32(out, s.height);
    PutU32(out, s.offset);
    PutU32(out, s.size);
    std::string title = s.title.substr(0, 76);
    // Titles are cut or zero-padded to exactly 76 bytes.
    title.resize(76, '\0');
    out.insert(out.end(), title.begin(), title.end());
  }
  if (out.size() < dataOffset) out.resize(dataOffset, 0);
  // A dataOffset before the end of the records truncates them. A later one is zero-padded.
  out.resize(dataOffset);
  out.insert(out.end(), spec.data.begin(), spec.data.end());
  return out;
}

std::vector<uint8_t> CompressAlbumPicture(const std::vector<uint16_t>& pixels) {
  std::vector<uint8_t> raw;
  // Pixels are stored as 16-bit little-endian values before zlib compression.
  for (uint16_t p : pixels) PutU16(raw, p);
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(size);
  compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(size);
  return packed;
}

AlbumSlotSpec& AddAlbumPicture(AlbumSpec& spec, uint32_t width, uint32_t height, const std::vector<uint16_t>& pixels,
                               const std::string& title) {
  const std::vector<uint8_t> packed = CompressAlbumPicture(pixels);
  AlbumSlotSpec s;
  s.flags = 1;
  s.width = width;
  s.height = height;
  // The offset counts from the start of the data area, not of the file.
  s.offset = static_cast<uint32_t>(spec.data.size());
  s.size = static_cast<uint32_t>(packed.size());
  s.title = title;
  spec.data.insert(spec.data.end(), packed.begin(), packed.end());
  spec.slots.push_back(s);
  // The returned reference is valid only until the next slot is pushed.
  return spec.slots.back();
}

}  // namespace qvfmt
