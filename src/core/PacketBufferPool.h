#pragma once
#include <cstddef>
#include <cstdint>

// Owner of the buffers in which packet bytes travel between the link, the
// event manager and the receivers. The link owns one pool (a StringPool) for
// the whole run; an event that carries a buffer gives it back here once the
// event has been dispatched or dropped.
class PacketBufferPool {
 public:
  virtual ~PacketBufferPool() = default;
  // A buffer with room for at least n bytes, or null when none can be had.
  virtual uint8_t* TakeBuffer(size_t n) = 0;
  // Gives back a buffer taken from this pool; anything else is ignored.
  virtual void GiveBack(uint8_t* buffer) = 0;
};
