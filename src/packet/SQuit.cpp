/*
 * Reads the single quit-kind byte; BackPane acts only on kind 1.
 */
#include "packet/SQuit.h"

IMPLEMENT_SERVER_PCK(SQuit)

void SQuit::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  quitKind = reader.ReadU8();
}
