/*
 * Reads the u32 address, the u16 port and a u8-length text to hand on.
 */
#include "packet/STransferServer.h"

IMPLEMENT_SERVER_PCK(STransferServer)

void STransferServer::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  address = reader.ReadU32();
  port = reader.ReadU16();
  textLength = reader.ReadString8(text);
}
