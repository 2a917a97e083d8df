#include "packet/SMessage.h"

IMPLEMENT_SERVER_PCK(SMessage)

void SMessage::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  messageType = static_cast<uint8_t>(reader.ReadU8());
  pck_block block = reader.ReadBlock16();
  text = block.data;
  length = block.length;
}
