// Draw records of several objects, gathered into 0x07 packets.
#include "Adventure/ZA_DrawPacket.h"

#include "Adventure/ZA_Object.h"
#include "link/DeliverServerPacket.h"
#include "packet/SDrawObjects.h"
#include "packet/pck_writer.h"

ZA_DrawPacket::ZA_DrawPacket() = default;

void ZA_DrawPacket::Add(const ZA_Object& object) {
  uint8_t record[ZA_Object::kMaxDrawRecordBytes];
  pck_writer out(record);
  object.WriteDrawRecord(out);
  const size_t n = out.Length();
  if (!out.Ok() || n == 0) return;
  if (size_ + n > kBufferBytes || count_ == 0xFFFF) Flush();
  pck_writer(buffer_ + size_, static_cast<uint32_t>(kBufferBytes - size_)).PutBytes(record, n);
  size_ += n;
  ++count_;
}

void ZA_DrawPacket::Flush() {
  if (count_ > 0) {
    // The opcode and the count go in front of the records gathered.
    pck_writer head(buffer_, 3);
    head.PutU8(SDrawObjects::kOpcode);
    head.PutU16(count_);
    DeliverServerPacket(buffer_, static_cast<uint32_t>(size_));
  }
  size_ = 3;
  count_ = 0;
}
