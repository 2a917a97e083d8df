/*
 * Reads one u32 value, the only field after the opcode.
 */
#include "packet/SCheckTime.h"

IMPLEMENT_SERVER_PCK(SCheckTime)

void SCheckTime::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  value = reader.ReadU32();
}
