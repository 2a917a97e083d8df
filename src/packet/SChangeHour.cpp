/*
 * Reads the single hour byte that follows the opcode.
 */
#include "packet/SChangeHour.h"

IMPLEMENT_SERVER_PCK(SChangeHour)

void SChangeHour::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  hour = reader.ReadU8();
}
