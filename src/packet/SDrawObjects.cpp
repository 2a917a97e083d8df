/*
 * Keeps the bytes after the count in a sub-reader and decodes one record per NextObject call;
 * Rewind restarts the walk.
 */
#include "packet/SDrawObjects.h"

#include "link/PacketField.h"

IMPLEMENT_SERVER_PCK(SDrawObjects)

void SDrawObjects::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  count = reader.ReadU16();
  records_.TakeRest(reader);
  next_ = 0;
}

void SDrawObjects::Rewind() {
  records_.Rewind();
  // A new walk starts without the old overrun, but the packet's truncated mark stays.
  records_.ClearOverrun();
  next_ = 0;
}

bool SDrawObjects::NextObject(Object& out) {
  if (next_ >= count) return false;
  // The fixed part is 13 bytes; a creature's byte follows it.
  constexpr uint32_t kFixed = 13;
  if (!records_.Require(kFixed)) {
    SetTruncated(true);
    return false;
  }
  const uint8_t* p = records_.Current();
  // The sprite sits at offset 8 (after x, y and id), so peeking it sizes the record: 0x4123 means
  // 14 bytes, 0x0123 means 13.
  uint32_t sprite = PacketGetU16(p + 8);
  uint32_t size = kFixed + (IsCreatureSprite(sprite) ? 1 : 0);
  if (!records_.Require(size)) {
    SetTruncated(true);
    return false;
  }
  out.x = records_.ReadU16();
  out.y = records_.ReadU16();
  out.id = records_.ReadU32();
  out.sprite = records_.ReadU16();
  out.byteA = records_.ReadU8();
  out.direction = records_.ReadU8();
  out.byteC = records_.ReadU8();
  if (IsCreatureSprite(sprite)) out.creatureByte = records_.ReadU8();
  ++next_;
  return true;
}
