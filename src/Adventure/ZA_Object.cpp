// World objects: the draw record and the appear and remove packets.
#include "Adventure/ZA_Object.h"

#include "Adventure/ZA_Map.h"
#include "link/DeliverServerPacket.h"
#include "packet/SDrawObjects.h"
#include "packet/SRemoveObjects.h"
#include "packet/pck_writer.h"

ZA_Object::~ZA_Object() {
  if (map_) map_->ForgetObject(this);
}

// The record holds x and y as u16 each, the id as u32, the sprite as u16, a zero byte, the
// direction and another zero byte. That is 13 bytes, the same as kDrawRecordBytes.
void ZA_Object::WriteDrawRecord(pck_writer& record) const {
  record.PutU16(x_);
  record.PutU16(y_);
  record.PutU32(id_);
  record.PutU16(static_cast<uint16_t>(GetSpriteNumber()));
  record.PutU8(0);
  record.PutU8(GetDirection());
  record.PutU8(0);
}

void ZA_Object::SendDraw() const {
  // The opcode and a u16 count of 1 fill the first 3 bytes. The record writer starts right after
  // them and is limited to kMaxDrawRecordBytes.
  uint8_t packet[3 + kMaxDrawRecordBytes];
  pck_writer out(packet);
  out.PutU8(SDrawObjects::kOpcode);
  out.PutU16(1);
  pck_writer record(packet + 3, kMaxDrawRecordBytes);
  WriteDrawRecord(record);
  // An object that writes no record sends nothing.
  if (!out.Ok() || !record.Ok() || record.Length() == 0) return;
  DeliverServerPacket(packet, out.Length() + record.Length());
}

void ZA_Object::SendRemove() const {
  // The packet is the opcode plus a u32 id, 5 bytes in all.
  uint8_t packet[5];
  pck_writer out(packet);
  out.PutU8(SRemoveObjects::kOpcode);
  out.PutU32(id_);
  if (out.Ok()) DeliverServerPacket(packet, out.Length());
}
