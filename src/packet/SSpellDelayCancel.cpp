#include "packet/SSpellDelayCancel.h"

IMPLEMENT_SERVER_PCK(SSpellDelayCancel)

// Nothing follows the opcode.
void SSpellDelayCancel::Read(pck_reader&, const uint8_t*, uint32_t) {}
