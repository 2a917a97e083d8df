/*
 * Writes server data table bodies and the 0x6F packets that carry them. A body holds a row count,
 * then each row's key and its fields. A table packet holds a name, a crc32 and the compressed
 * body. A directory packet lists name and crc pairs. BuildMetaTablePacket joins the parts: it
 * takes the crc of the uncompressed body and then compresses that body.
 */
#include "support/MetaTableWriter.h"

#include <zlib.h>

#include "support/PacketWriter.h"
#include "support/ServerListWriter.h"

namespace qvfmt {

std::vector<uint8_t> BuildMetaTableBody(const std::vector<MetaRowSpec>& rows) {
  // The writer's leading byte is the high half of the row count and the U8 below is the low half,
  // so 300 rows start with 01 2C.
  PacketWriter w(static_cast<uint8_t>(rows.size() >> 8));
  w.U8(static_cast<uint32_t>(rows.size()));
  for (const MetaRowSpec& row : rows) {
    w.Str8(row.key).U16(static_cast<uint32_t>(row.fields.size()));
    for (const std::string& f : row.fields) w.Str16(f);
  }
  return w.Bytes();
}

// Seeding zlib's crc32 with 0 gives the standard checksum of the whole buffer.
uint32_t MetaBodyCrc(const std::vector<uint8_t>& body) {
  return static_cast<uint32_t>(crc32(0L, body.data(), static_cast<uInt>(body.size())));
}

// The crc and the packed bytes go in exactly as given, so a test can pair a body with a crc that
// does not match it; the leading 0 byte marks a table, and the packed length field is 16 bits.
std::vector<uint8_t> BuildMetaTablePacketRaw(std::string_view name, uint32_t crc, const std::vector<uint8_t>& packed) {
  PacketWriter w(0x6F);
  w.U8(0).U8(static_cast<uint32_t>(name.size())).Raw(name).U32(crc).U16(static_cast<uint32_t>(packed.size()));
  w.Raw(std::string_view(reinterpret_cast<const char*>(packed.data()), packed.size()));
  return w.Bytes();
}

std::vector<uint8_t> BuildMetaTablePacket(std::string_view name, const std::vector<uint8_t>& body) {
  return BuildMetaTablePacketRaw(name, MetaBodyCrc(body), ZlibCompress(body));
}

// A kind byte of 1, a 16-bit line count, then each name with an 8-bit length followed by its
// 32-bit crc.
std::vector<uint8_t> BuildMetaDirectoryPacket(const std::vector<std::pair<std::string, uint32_t>>& lines) {
  PacketWriter w(0x6F);
  w.U8(1).U16(static_cast<uint32_t>(lines.size()));
  for (const auto& [name, crc] : lines) w.Str8(name).U32(crc);
  return w.Bytes();
}

}  // namespace qvfmt
