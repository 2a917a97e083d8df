#pragma once
// Server packets of the map view's tests, written field by field: the
// object packets with chosen values, and golden vectors of the opcodes the
// map view reads raw (no parsed class reads them for it).
#include <cstdint>
#include <string>
#include <vector>

#include "support/formats/PacketWriter.h"

namespace mapvec {

struct ObjectRecord {
  uint16_t x, y;
  uint32_t id;
  uint16_t sprite;
  uint8_t direction = 1;
  uint8_t monsterByte = 0;
};

// 0x07: u16 count; per record u16 x, u16 y, u32 id, u16 sprite, u8, u8
// direction, u8, and a monster byte for sprites 0x4000-0x7FFF.
inline std::vector<uint8_t> DrawObjects(const std::vector<ObjectRecord>& records) {
  PacketWriter p(0x07);
  p.U16(static_cast<uint32_t>(records.size()));
  for (const ObjectRecord& r : records) {
    p.U16(r.x).U16(r.y).U32(r.id).U16(r.sprite).U8(0).U8(r.direction).U8(0);
    if (r.sprite >= 0x4000 && r.sprite <= 0x7FFF) p.U8(r.monsterByte);
  }
  return p;
}

// 0x33 in the normal form: head 0x0005, body byte 0x21 (a man), show flag and
// light value as given.
inline std::vector<uint8_t> DrawHuman(uint32_t id, uint16_t x, uint16_t y, const std::string& name, uint8_t show = 1,
                                      uint8_t light = 2, uint16_t head = 5) {
  PacketWriter p(0x33);
  p.U16(x).U16(y).U8(2).U32(id).U16(head).U8(0x21).U16(0x0102).U8(3).U16(0x0405).U8(6).U8(7).U8(8).U8(9).U8(10);
  p.U8(show).U8(light).Str8(name);
  return p;
}

// 0x33 in the creature form: head 0xFFFF, the sprite, nine skipped bytes.
inline std::vector<uint8_t> DrawCreatureHuman(uint32_t id, uint16_t x, uint16_t y, uint16_t sprite,
                                              const std::string& name) {
  PacketWriter p(0x33);
  p.U16(x).U16(y).U8(1).U32(id).U16(0xFFFF).U16(sprite).Fill(9, 0).Str8(name);
  return p;
}

inline std::vector<uint8_t> MoveObject(uint32_t id, uint16_t x, uint16_t y, uint8_t d) {
  return PacketWriter(0x0C).U32(id).U16(x).U16(y).U8(d);
}
inline std::vector<uint8_t> Say(uint8_t type, uint32_t id, const std::string& text) {
  return PacketWriter(0x0D).U8(type).U32(id).Str8(text);
}
inline std::vector<uint8_t> RemoveObject(uint32_t id) { return PacketWriter(0x0E).U32(id); }
inline std::vector<uint8_t> ChangeDirection(uint32_t id, uint8_t d) { return PacketWriter(0x11).U32(id).U8(d); }
inline std::vector<uint8_t> DamageEffect(uint32_t id, uint8_t health, uint8_t sound) {
  return PacketWriter(0x13).U32(id).U8(0).U8(health).U8(sound);
}
inline std::vector<uint8_t> Motion(uint32_t id, uint8_t motion, uint16_t duration) {
  return PacketWriter(0x1A).U32(id).U8(motion).U16(duration);
}
// 0x29 on objects: A, B, E, E2, S.
inline std::vector<uint8_t> EffectOnObjects(uint32_t a, uint32_t b, uint16_t e, uint16_t e2, uint16_t s) {
  return PacketWriter(0x29).U32(a).U32(b).U16(e).U16(e2).U16(s);
}
// 0x29 on a cell: A = 0, E, S, x, y.
inline std::vector<uint8_t> EffectOnCell(uint16_t e, uint16_t s, uint16_t x, uint16_t y) {
  return PacketWriter(0x29).U32(0).U16(e).U16(s).U16(x).U16(y);
}
inline std::vector<uint8_t> Message(uint8_t type, const std::string& text) {
  return PacketWriter(0x0A).U8(type).Str16(text);
}

// The raw opcodes' golden vectors: a distinct value in every byte the map
// view reads.
inline std::vector<uint8_t> OtherLook(uint32_t id) { return PacketWriter(0x34).U32(id).U8(1).Str8("look"); }
inline std::vector<uint8_t> Exchange(uint8_t subType) { return PacketWriter(0x42).U8(subType).U32(0x10000001); }
inline std::vector<uint8_t> Merchant() { return PacketWriter(0x2F).U8(1).U32(0x2000).Str8("shop"); }
inline std::vector<uint8_t> UserCounts() { return PacketWriter(0x36).U16(3).U16(4); }
inline std::vector<uint8_t> EmployeeShop() { return PacketWriter(0x4F).U8(0).U8(2).U32(0x1234); }
inline std::vector<uint8_t> MapNotice() { return PacketWriter(0x1D).U8(4); }
inline std::vector<uint8_t> WritablePaper() { return PacketWriter(0x1B).U8(1).Str16("paper"); }
inline std::vector<uint8_t> ReadOnlyPaper() { return PacketWriter(0x35).U8(1).Str16("paper"); }
inline std::vector<uint8_t> NpcDialog(uint8_t type) { return PacketWriter(0x30).U8(type).U32(7); }
inline std::vector<uint8_t> FieldMap() { return PacketWriter(0x2E).Str8("field").U8(0).U8(0); }
inline std::vector<uint8_t> WorldMap() { return PacketWriter(0x24).Str8("world").U8(0); }
inline std::vector<uint8_t> GroupInvite() { return PacketWriter(0x63).U8(1).Str8("Mira"); }

}  // namespace mapvec
