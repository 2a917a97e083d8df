#pragma once
#include <cstdint>

// The buffers in which packet bytes travel between the link, the event
// manager and the receivers. The link owns one pool for the whole run; the
// process-wide buffer pool implements this.
class PacketBufferPool {
 public:
  virtual ~PacketBufferPool() = default;
  // Room for at least n + 1 bytes.
  virtual uint8_t* Alloc(uint32_t n) = 0;
  // Returns a buffer taken from this pool; anything else is ignored.
  virtual void Free(void* buffer) = 0;
};
