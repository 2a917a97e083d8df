// Builds the effect-layer and sound packets of the adventure world.
#include "Adventure/ZA_EffectPackets.h"

#include "link/DeliverServerPacket.h"
#include "link/PacketField.h"

namespace {
// The speed field of every effect the world model shows.
constexpr uint16_t kEffectSpeed = 100;
}

void ZA_SendObjectEffect(uint32_t idA, uint16_t effect, uint32_t idB, uint16_t value) {
  uint8_t p[15 + 1];
  PacketPutU8(0x29, p);
  PacketPutU32(idA, p + 1);
  PacketPutU32(idB, p + 5);
  PacketPutU16(effect, p + 9);
  PacketPutU16(value, p + 11);
  PacketPutU16(kEffectSpeed, p + 13);
  DeliverServerPacket(p, 15);
}

void ZA_SendPositionEffect(uint16_t effect, uint16_t x, uint16_t y) {
  uint8_t p[13 + 1];
  PacketPutU8(0x29, p);
  PacketPutU32(0, p + 1);
  PacketPutU16(effect, p + 5);
  PacketPutU16(kEffectSpeed, p + 7);
  PacketPutU16(x, p + 9);
  PacketPutU16(y, p + 11);
  DeliverServerPacket(p, 13);
}

void ZA_SendSoundEffect(int8_t number) {
  uint8_t p[2 + 1];
  PacketPutU8(0x19, p);
  PacketPutU8(static_cast<uint8_t>(number), p + 1);
  DeliverServerPacket(p, 2);
}
