#pragma once
// The wire side of the server data tables: the readers of server packet 0x6F
// (one table, or the directory of the tables the server offers), the
// decompression and checksum of a table body, and the client's table and
// directory requests (0x7B). Every count and length the server sends is
// checked against what the payload holds; a packet whose counts run past its
// end is refused whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "panes/MetaTable.h"

namespace meta_packet {

constexpr uint8_t kClientOpcode = 0x7B;
constexpr uint8_t kTableKind = 0;
constexpr uint8_t kDirectoryKind = 1;
// A table body never expands beyond this.
constexpr size_t kInflateLimit = 131072;
// A name longer than this cannot travel in a request's length byte.
constexpr size_t kMaxNameLength = 255;

enum class Kind {
  Table,      // name, crc and the compressed body
  Directory,  // the directory lines
  EmptyName,  // a table packet with no name: nothing to do
  Other,      // not 0x6F, or a kind nobody reads
  Refused,    // a count or length runs past the payload
};

struct Packet {
  std::string name;
  uint32_t crc = 0;
  std::vector<uint8_t> body;  // compressed, as received
  std::vector<MetaDirEntry> directory;
};

// Reads a 0x6F payload (the opcode first).
Kind Read(const uint8_t* data, size_t size, Packet* out);

// Expands a zlib stream into buffer (capacity bytes) and copies the result
// into out; false when the stream is damaged or needs more room.
bool Inflate(const uint8_t* packed, size_t size, uint8_t* buffer, size_t capacity, std::vector<uint8_t>* out);

// CRC-32 as zlib computes it, started from 0.
uint32_t Crc32(const uint8_t* data, size_t size);

// The client's request for one table: 0x7B, kind 0, the name's length and the
// name. Empty when the name is empty or longer than kMaxNameLength.
std::vector<uint8_t> TableRequest(std::string_view name);
// The client's request for the directory: 0x7B, kind 1.
std::vector<uint8_t> DirectoryRequest();

}  // namespace meta_packet
