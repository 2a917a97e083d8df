#pragma once
#include <cstddef>
#include <cstdint>

class ZA_Object;

// Gathers the draw records of many objects into 0x07 packets of at most
// kBufferBytes bytes: when the next record does not fit, the packet so far
// is sent and a new one begun, so no record is lost. Objects that write no
// record are not counted; a packet with no record is not sent.
class ZA_DrawPacket {
 public:
  static constexpr size_t kBufferBytes = 1072;

  ZA_DrawPacket();
  // Whatever is still gathered goes out when the builder ends.
  ~ZA_DrawPacket() { Flush(); }
  ZA_DrawPacket(const ZA_DrawPacket&) = delete;
  ZA_DrawPacket& operator=(const ZA_DrawPacket&) = delete;

  void Add(const ZA_Object& object);
  // Sends what was gathered.
  void Flush();

 private:
  uint8_t buffer_[kBufferBytes];
  size_t size_ = 3;
  uint16_t count_ = 0;
};
