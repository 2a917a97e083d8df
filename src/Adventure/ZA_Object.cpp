// World objects: the draw record and the appear and remove packets.
#include "Adventure/ZA_Object.h"

#include "Adventure/ZA_Map.h"
#include "link/DeliverServerPacket.h"
#include "link/PacketField.h"

ZA_Object::~ZA_Object() {
  if (map_) map_->ForgetObject(this);
}

int32_t ZA_Object::WriteDrawRecord(uint8_t* buffer) const {
  PacketPutU16(x_, buffer);
  PacketPutU16(y_, buffer + 2);
  PacketPutU32(id_, buffer + 4);
  PacketPutU16(static_cast<uint16_t>(GetSpriteNumber()), buffer + 8);
  PacketPutU8(0, buffer + 10);
  PacketPutU8(GetDirection(), buffer + 11);
  PacketPutU8(0, buffer + 12);
  return kDrawRecordBytes;
}

void ZA_Object::SendDraw() const {
  uint8_t packet[3 + kMaxDrawRecordBytes + 1] = {};
  PacketPutU8(0x07, packet);
  PacketPutU16(1, packet + 1);
  int32_t length = WriteDrawRecord(packet + 3);
  if (length <= 0) return;
  if (length > kMaxDrawRecordBytes) length = kMaxDrawRecordBytes;
  DeliverServerPacket(packet, static_cast<uint32_t>(3 + length));
}

void ZA_Object::SendRemove() const {
  uint8_t packet[5 + 1];
  PacketPutU8(0x0E, packet);
  PacketPutU32(id_, packet + 1);
  DeliverServerPacket(packet, 5);
}
