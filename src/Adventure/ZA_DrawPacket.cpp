// Draw records of several objects, gathered into 0x07 packets.
#include "Adventure/ZA_DrawPacket.h"

#include <cstring>

#include "Adventure/ZA_Object.h"
#include "link/DeliverServerPacket.h"

ZA_DrawPacket::ZA_DrawPacket() { buffer_[0] = 0x07; }

void ZA_DrawPacket::Add(const ZA_Object& object) {
  uint8_t record[ZA_Object::kMaxDrawRecordBytes + 1] = {};
  int32_t length = object.WriteDrawRecord(record);
  if (length <= 0) return;
  if (length > ZA_Object::kMaxDrawRecordBytes) length = ZA_Object::kMaxDrawRecordBytes;
  const size_t n = static_cast<size_t>(length);
  if (size_ + n > kBufferBytes || count_ == 0xFFFF) Flush();
  std::memcpy(buffer_ + size_, record, n);
  size_ += n;
  ++count_;
}

void ZA_DrawPacket::Flush() {
  if (count_ > 0) {
    // The count goes in front of records already written, so it is put
    // without the field helper's trailing 0.
    buffer_[1] = static_cast<uint8_t>(count_ >> 8);
    buffer_[2] = static_cast<uint8_t>(count_);
    DeliverServerPacket(buffer_, static_cast<uint32_t>(size_));
  }
  size_ = 3;
  count_ = 0;
}
