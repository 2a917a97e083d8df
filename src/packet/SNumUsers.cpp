/*
 * Reads the number of users as the packet's single u16 field.
 */
#include "packet/SNumUsers.h"

IMPLEMENT_SERVER_PCK(SNumUsers)

void SNumUsers::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  count = reader.ReadU16();
}
