/*
 * Reads a board-kind byte, then three u8-length strings; their lengths are not kept.
 */
#include "packet/SWebBoard.h"

IMPLEMENT_SERVER_PCK(SWebBoard)

void SWebBoard::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  boardKind = reader.ReadU8();
  reader.ReadString8(address);
  reader.ReadString8(secondText);
  reader.ReadString8(queryText);
}
