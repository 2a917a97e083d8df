/*
 * Reads the u16 challenge, the only field after the opcode, from the link.
 */
#include "packet/SRequestCRC.h"

IMPLEMENT_SERVER_PCK(SRequestCRC)

void SRequestCRC::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  challenge = reader.ReadU16();
}
