#pragma once
// The entries that take a server packet's raw payload instead of its parsed
// object read it here, through the same bounded reader and the same Read as
// the factory, and then run the parsed handler: the raw entry and the
// parsed one can never read a field differently.
#include <cstddef>
#include <cstdint>

#include "packet/Packet.h"

// Fills packet from a payload whose first byte is its opcode. False, with
// nothing read, for an empty payload or another opcode; otherwise the
// packet is read as far as the payload goes and IsTruncated tells whether
// it ended early, exactly as for a parsed packet.
template <class P>
bool ReadRawPacket(P& packet, const uint8_t* payload, size_t length) {
  if (!payload || length == 0 || length > UINT32_MAX || payload[0] != P::kOpcode) return false;
  const auto size = static_cast<uint32_t>(length);
  pck_reader reader(payload, size);
  reader.SetPosition(1);
  packet.Read(reader, payload, size);
  packet.SetTruncated(reader.Overrun());
  return true;
}
