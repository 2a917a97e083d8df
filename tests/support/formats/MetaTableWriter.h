#pragma once
// Writes the server data tables as the server sends them: table bodies (rows
// of a key and byte-string fields, big-endian counts), the 0x6F table packet
// with the zlib-compressed body and its CRC-32, and the 0x6F directory.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvfmt {

struct MetaRowContents {
  std::string key;
  std::vector<std::string> fields;
};

std::vector<uint8_t> BuildMetaTableBody(const std::vector<MetaRowContents>& rows);
uint32_t MetaBodyCrc(const std::vector<uint8_t>& body);
// 0x6F kind 0: the name, the crc, the compressed body's u16 length and bytes.
std::vector<uint8_t> BuildMetaTablePacketRaw(std::string_view name, uint32_t crc, const std::vector<uint8_t>& packed);
// The same with the body compressed here and its own CRC-32.
std::vector<uint8_t> BuildMetaTablePacket(std::string_view name, const std::vector<uint8_t>& body);
// 0x6F kind 1: the count, then each name with its crc.
std::vector<uint8_t> BuildMetaDirectoryPacket(const std::vector<std::pair<std::string, uint32_t>>& lines);

}  // namespace qvfmt
