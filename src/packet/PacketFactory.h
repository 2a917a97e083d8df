#pragma once
#include <cstdint>

#include "core/EventDispatcher.h"
#include "packet/Packet.h"

// The registry of every parsed server packet, kept apart from the packet
// bases so that only what builds the registry sees the list of all packets.

// The registry of the parsed server packets plus the reuse cache. The event
// dispatcher owns the one instance and calls Create before it offers a data
// event to the panes and Release after.
class server_pck_factory : public ClassFactory<server_pck>, public ServerPacketFactory {
  DECLARE_CLASSINFO()

 public:
  static constexpr uint32_t kSlots = 256;

  server_pck_factory();
  ~server_pck_factory() override;
  server_pck_factory(const server_pck_factory&) = delete;
  server_pck_factory& operator=(const server_pck_factory&) = delete;

  // The parsed packet, or null when the opcode has no class (or the payload
  // is empty). The object belongs to the caller until Release; a nested
  // Create of the same opcode gets another object.
  server_pck* Create(uint32_t opcode, const uint8_t* payload, uint32_t length) override;
  // Keeps the object for reuse when its slot is empty, else deletes it.
  void Release(server_pck* packet) override;

  const server_pck* CachedObject(uint32_t opcode) const {
    return opcode < kSlots ? cache_[opcode] : nullptr;
  }

 private:
  server_pck* cache_[kSlots] = {};
};
