#pragma once
// One fuzz step: parse a payload through the factory from an exact-size heap
// copy and read everything the packet points to. Shared by the bounded run in
// the test suite and the libFuzzer target.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "packet/PacketFactory.h"
#include "packet/PacketTouch.h"

// False when a parsed string was left without its terminator.
inline bool FuzzServerPacket(server_pck_factory& factory, const uint8_t* data, size_t size) {
  if (size == 0) return true;
  std::vector<uint8_t> payload(data, data + size);
  server_pck* p = factory.Create(payload[0], payload.data(), static_cast<uint32_t>(payload.size()));
  if (!p) return true;
  bool ok = TouchPacket(p).stringsTerminated;
  factory.Release(p);
  return ok;
}
