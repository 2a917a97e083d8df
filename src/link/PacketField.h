#pragma once
#include <cstdint>

#include "core/ByteOrder.h"

// Field helpers for packet bytes. Every field on the wire is big-endian.
//
// The put helpers write one 0 byte right after their field. Fields written in
// order overwrite the previous 0, so a finished packet is followed by one 0
// that is not part of its length: a packet buffer must be one byte longer than
// the longest packet built in it. There is no bounds check here; callers pass
// the address of the field inside a buffer they sized.

uint8_t PacketPutU8(uint8_t value, uint8_t* dst);
uint16_t PacketPutU16(uint16_t value, uint8_t* dst);
// Only the three low bytes are written.
uint32_t PacketPutU24(uint32_t value, uint8_t* dst);
uint32_t PacketPutU32(uint32_t value, uint8_t* dst);

inline uint32_t PacketGetU8(const uint8_t* src) { return src[0]; }
inline uint32_t PacketGetU16(const uint8_t* src) { return LoadBE16(src); }
inline uint32_t PacketGetU24(const uint8_t* src) { return LoadBE24(src); }
inline uint32_t PacketGetU32(const uint8_t* src) { return LoadBE32(src); }

// The kind bits (top two) of the status packet's flag byte.
inline uint32_t GetStatusKind(uint8_t flag) { return flag >> 6; }
