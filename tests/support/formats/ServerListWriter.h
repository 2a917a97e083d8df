#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes the server list in its two forms: the wire form the server sends
// (zlib-compressed, optionally behind a u16 big-endian length) and the
// table files "mServer2.tbl" / "mServer.tbl". Shared by the tests and the
// tools.
namespace qvfmt {

struct ServerRow {
  uint8_t id = 0;
  uint32_t address = 0;  // first octet most significant
  uint16_t port = 0;
  std::string name;
  uint8_t gateway = 0;
  std::string description = " ";  // table files only
};

// count; per row id, address (BE), port (BE), name and its zero, gateway.
std::vector<uint8_t> BuildServerListWire(const std::vector<ServerRow>& rows);
std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& bytes);
// u16 big-endian length, then the bytes.
std::vector<uint8_t> WithLength16(const std::vector<uint8_t>& bytes);

// Positions 1 and 2, 3 and 4, ... exchanged (its own inverse).
std::string SwapTextPairs(std::string text);

// A table file's text, CR LF line ends, texts swapped. withGateway selects
// "mServer2.tbl" (else the older form without gateway lines).
std::string BuildServerTable(uint8_t reserved, const std::vector<ServerRow>& rows, uint8_t selected,
                             bool withGateway);

}  // namespace qvfmt
