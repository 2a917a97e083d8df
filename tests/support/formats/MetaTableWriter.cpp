/*
 * Builds the byte forms of server data tables: a body of counted rows, the CRC-32 of that body,
 * the 0x6F table packet with the compressed body, and the 0x6F directory of table names with their
 * CRCs. BuildMetaTablePacket ties these together. It takes the CRC over the uncompressed body,
 * then compresses the body and frames both through BuildMetaTablePacketRaw.
 */
#include "support/formats/MetaTableWriter.h"

#include <zlib.h>

#include "support/formats/PacketWriter.h"
#include "support/formats/ServerListWriter.h"

namespace qvfmt {

std::vector<uint8_t> BuildMetaTableBody(const std::vector<MetaRowContents>& rows) {
  // The writer's leading byte is the row count's high byte and the U8 below is its low byte, so
  // 300 rows give 0x01 0x2C.
  PacketWriter w(static_cast<uint8_t>(rows.size() >> 8));
  w.U8(static_cast<uint32_t>(rows.size()));
  for (const MetaRowContents& row : rows) {
    w.Str8(row.key).U16(static_cast<uint32_t>(row.fields.size()));
    for (const std::string& f : row.fields) w.Str16(f);
  }
  return w.Bytes();
}

uint32_t MetaBodyCrc(const std::vector<uint8_t>& body) {
  return static_cast<uint32_t>(crc32(0L, body.data(), static_cast<uInt>(body.size())));
}

std::vector<uint8_t> BuildMetaTablePacketRaw(std::string_view name, uint32_t crc, const std::vector<uint8_t>& packed) {
  std::vector<uint8_t> out;
  // The 9 fixed bytes are the three leading bytes, four CRC bytes and two length bytes.
  out.reserve(9 + name.size() + packed.size());
  out.push_back(0x6F);
  out.push_back(0);
  out.push_back(static_cast<uint8_t>(name.size()));
  for (const char c : name) out.push_back(static_cast<uint8_t>(c));
  // The CRC goes high byte first.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(crc >> shift));
  out.push_back(static_cast<uint8_t>(packed.size() >> 8));
  out.push_back(static_cast<uint8_t>(packed.size()));
  for (const uint8_t b : packed) out.push_back(b);
  return out;
}

std::vector<uint8_t> BuildMetaTablePacket(std::string_view name, const std::vector<uint8_t>& body) {
  return BuildMetaTablePacketRaw(name, MetaBodyCrc(body), ZlibCompress(body));
}

// Kind 1 is followed by a u16 count of lines, then each name with its u32 CRC.
std::vector<uint8_t> BuildMetaDirectoryPacket(const std::vector<std::pair<std::string, uint32_t>>& lines) {
  PacketWriter w(0x6F);
  w.U8(1).U16(static_cast<uint32_t>(lines.size()));
  for (const auto& [name, crc] : lines) w.Str8(name).U32(crc);
  return w.Bytes();
}

}  // namespace qvfmt
