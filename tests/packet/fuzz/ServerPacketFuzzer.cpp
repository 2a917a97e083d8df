// libFuzzer target for server payloads (build with clang and -DQV_FUZZ=ON).
// Seed it with the golden vectors: fuzz_server_packet -seed_inputs=... or an
// empty corpus folder; the bounded run in test_packet covers CI.
#include <cstdlib>

#include "packet/ServerPacketFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static server_pck_factory* factory = new server_pck_factory;
  if (!FuzzServerPacket(*factory, data, size)) std::abort();
  return 0;
}
