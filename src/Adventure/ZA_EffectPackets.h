#pragma once
#include <cstdint>

// Effect and sound packets of the adventure world.

// 0x29 on objects: {u32 a, u32 b, u16 effect, u16 value, u16 100}.
void ZA_SendObjectEffect(uint32_t idA, uint16_t effect, uint32_t idB, uint16_t value);
// 0x29 on a cell: {u32 0, u16 effect, u16 100, u16 x, u16 y}.
void ZA_SendPositionEffect(uint16_t effect, uint16_t x, uint16_t y);
// 0x19: {i8 number}.
void ZA_SendSoundEffect(int8_t number);
