// Screenshot album files for tests, valid or damaged on purpose.
#include "support/formats/AlbumWriter.h"

#include <zlib.h>

#include "support/formats/LittleEndian.h"

namespace qvfmt {

std::vector<uint8_t> BuildAlbum(const AlbumContents& contents) {
  std::vector<uint8_t> out;
  // If there are more slots than slotCount, every slot still gets a record, and a slotCount above
  // the number of slots adds empty default records.
  const uint32_t records = static_cast<uint32_t>(contents.slots.size()) > contents.slotCount
                               ? static_cast<uint32_t>(contents.slots.size())
                               : contents.slotCount;
  // Zero means the offset is derived: each record is 96 bytes (five u32 plus a 76-byte title), so
  // recordOffset 64 with 3 records gives 352.
  const uint32_t dataOffset = contents.dataOffset ? contents.dataOffset : contents.recordOffset + 96 * records;
  PutU32(out, contents.slotCount);
  PutU32(out, contents.lastSnapshot);
  PutU32(out, contents.recordOffset);
  PutU32(out, dataOffset);
  out.resize(64, 0);
  out.resize(contents.recordOffset, 0);
  for (uint32_t i = 0; i < records; ++i) {
    const AlbumSlotContents s = i < contents.slots.size() ? contents.slots[i] : AlbumSlotContents{};
    PutU32(out, s.flags);
    PutU32(out, s.width);
    PutU32(out, s.height);
    PutU32(out, s.offset);
    PutU32(out, s.size);
    // Titles are cut or zero-padded to exactly 76 bytes, which keeps every record at 96 bytes.
    std::string title = s.title.substr(0, 76);
    title.resize(76, '\0');
    out.insert(out.end(), title.begin(), title.end());
  }
  if (out.size() < dataOffset) out.resize(dataOffset, 0);
  // Padding and then cutting puts the data exactly at dataOffset, even when the records ran past a
  // smaller offset that was given.
  out.resize(dataOffset);
  out.insert(out.end(), contents.data.begin(), contents.data.end());
  return out;
}

std::vector<uint8_t> CompressAlbumPicture(const std::vector<uint16_t>& pixels) {
  std::vector<uint8_t> raw;
  // Pixels go to zlib as little-endian 16-bit words, and compress sets size to the packed length.
  for (uint16_t p : pixels) PutU16(raw, p);
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(size);
  compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(size);
  return packed;
}

AlbumSlotContents& AddAlbumPicture(AlbumContents& contents, uint32_t width, uint32_t height,
                                   const std::vector<uint16_t>& pixels, const std::string& title) {
  const std::vector<uint8_t> packed = CompressAlbumPicture(pixels);
  AlbumSlotContents s;
  s.flags = 1;
  s.width = width;
  s.height = height;
  // The offset counts from the start of the data area, where the packed bytes are appended next.
  s.offset = static_cast<uint32_t>(contents.data.size());
  s.size = static_cast<uint32_t>(packed.size());
  s.title = title;
  contents.data.insert(contents.data.end(), packed.begin(), packed.end());
  contents.slots.push_back(s);
  // The returned reference points into slots, so the next push_back can invalidate it.
  return contents.slots.back();
}

}  // namespace qvfmt
