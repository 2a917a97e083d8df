// Reading server packet 0x6F, expanding table bodies and building 0x7B.
#include "panes/MetaTablePacket.h"

#include <zlib.h>

#include <cstring>

#include "core/ByteCursor.h"
#include "link/PacketField.h"
#include "packet/Opcodes.h"

namespace meta_packet {

namespace {

// A u8 length, then that many bytes. On overrun Take gives null and the name is empty, and the
// caller checks Failed.
std::string ReadMetaName(BEReader& in) {
  const uint8_t length = in.ReadU8();
  const uint8_t* bytes = in.Take(length);
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string();
}

}  // namespace

Kind Read(const uint8_t* data, size_t size, Packet* out) {
  *out = Packet();
  BEReader in(data, size);
  // An empty buffer fails this first read and is reported as Other, like a foreign opcode.
  if (in.ReadU8() != ServerOp::MetaTable || in.Failed()) return Kind::Other;
  const uint8_t kind = in.ReadU8();
  if (in.Failed()) return Kind::Refused;
  if (kind == kTableKind) {
    std::string name = ReadMetaName(in);
    if (in.Failed()) return Kind::Refused;
    // This is checked before the crc is read, so an unnamed table stops here even when the rest of
    // the packet is short.
    if (name.empty()) return Kind::EmptyName;
    const uint32_t crc = in.ReadU32();
    const uint16_t length = in.ReadU16();
    const uint8_t* body = in.Take(length);
    // The body is copied out of the payload, so the packet stays usable after event.buffer is
    // gone.
    if (!body || in.Failed()) return Kind::Refused;
    out->name = std::move(name);
    out->crc = crc;
    out->body.assign(body, body + length);
    return Kind::Table;
  }
  if (kind == kDirectoryKind) {
    const uint16_t count = in.ReadU16();
    // Each line takes at least five bytes: refuse a count that cannot fit
    // before reserving room for it.
    if (!in.Require(static_cast<size_t>(count) * 5)) return Kind::Refused;
    std::vector<MetaDirEntry> lines;
    lines.reserve(count);
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
      MetaDirEntry line;
      line.name = ReadMetaName(in);
      line.crc = in.ReadU32();
      lines.push_back(std::move(line));
    }
    // A line cut short refuses the whole directory, and none of its lines is kept.
    if (in.Failed()) return Kind::Refused;
    out->directory = std::move(lines);
    return Kind::Directory;
  }
  return Kind::Other;
}

bool Inflate(const uint8_t* packed, size_t size, uint8_t* buffer, size_t capacity, std::vector<uint8_t>* out) {
  out->clear();
  // Sizes above 0xFFFFFFFF are refused, so the casts to zlib's length types below lose nothing.
  if (!packed || !buffer || size > 0xFFFFFFFFu || capacity > 0xFFFFFFFFu) return false;
  uLongf length = static_cast<uLongf>(capacity);
  // uncompress fails when the body needs more than capacity bytes, so kInflateLimit caps every
  // table body.
  if (uncompress(buffer, &length, packed, static_cast<uLong>(size)) != Z_OK || length > capacity) return false;
  out->assign(buffer, buffer + length);
  return true;
}

uint32_t Crc32(const uint8_t* data, size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  while (size > 0) {
    // crc32 takes a uInt length, so the data goes in pieces of at most 2^30 bytes; empty data
    // returns the starting value.
    const uInt step = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
    crc = crc32(crc, data, step);
    data += step;
    size -= step;
  }
  return static_cast<uint32_t>(crc);
}

std::vector<uint8_t> TableRequest(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return {};
  // The field helpers write a 0 behind every field: one byte of room more.
  std::vector<uint8_t> bytes(name.size() + 4);
  PacketPutU8(kClientOpcode, &bytes[0]);
  PacketPutU8(kTableKind, &bytes[1]);
  PacketPutU8(static_cast<uint8_t>(name.size()), &bytes[2]);
  std::memcpy(&bytes[3], name.data(), name.size());
  // This drops the spare byte: for "abc", 7 bytes are made and 6 kept, 7B 00 03 'a' 'b' 'c'.
  bytes.resize(name.size() + 3);
  return bytes;
}

std::vector<uint8_t> DirectoryRequest() {
  // Three bytes make room for the spare 0 after the kind; only 7B 01 is returned.
  uint8_t bytes[3];
  PacketPutU8(kClientOpcode, &bytes[0]);
  PacketPutU8(kDirectoryKind, &bytes[1]);
  return {bytes, bytes + 2};
}

}  // namespace meta_packet
