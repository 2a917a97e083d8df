// Builds the effect-layer and sound packets of the adventure world.
#include "Adventure/ZA_EffectPackets.h"

#include "link/DeliverServerPacket.h"
#include "packet/SEffectLayer.h"
#include "packet/SSoundEffect.h"
#include "packet/pck_writer.h"

namespace {
// The speed field of every effect the world model shows.
constexpr uint16_t kEffectSpeed = 100;
}

// The fields go out as a, b, effect, value, speed, not in parameter order. 1 + 4 + 4 + 2 + 2 + 2 =
// 15 bytes fills p exactly, and nothing is sent if the writer failed.
void ZA_SendObjectEffect(uint32_t idA, uint16_t effect, uint32_t idB, uint16_t value) {
  uint8_t p[15];
  pck_writer out(p);
  out.PutU8(SEffectLayer::kOpcode);
  out.PutU32(idA);
  out.PutU32(idB);
  out.PutU16(effect);
  out.PutU16(value);
  out.PutU16(kEffectSpeed);
  if (out.Ok()) DeliverServerPacket(p, out.Length());
}

// The zero fills the object field, and here the speed comes before the cell. 1 + 4 + 2 + 2 + 2 + 2
// = 13 bytes.
void ZA_SendPositionEffect(uint16_t effect, uint16_t x, uint16_t y) {
  uint8_t p[13];
  pck_writer out(p);
  out.PutU8(SEffectLayer::kOpcode);
  out.PutU32(0);
  out.PutU16(effect);
  out.PutU16(kEffectSpeed);
  out.PutU16(x);
  out.PutU16(y);
  if (out.Ok()) DeliverServerPacket(p, out.Length());
}

// The packet is two bytes: the opcode, then the number as a signed byte.
void ZA_SendSoundEffect(int8_t number) {
  uint8_t p[2];
  pck_writer out(p);
  out.PutU8(SSoundEffect::kOpcode);
  out.PutI8(number);
  if (out.Ok()) DeliverServerPacket(p, out.Length());
}
