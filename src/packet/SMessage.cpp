/*
 * Reads the message type, then keeps the text block by pointer into the payload.
 */
#include "packet/SMessage.h"

IMPLEMENT_SERVER_PCK(SMessage)

void SMessage::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  messageType = reader.ReadU8();
  pck_block block = reader.ReadBlock16();
  text = block.data;
  length = block.length;
}
