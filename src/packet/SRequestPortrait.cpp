#include "packet/SRequestPortrait.h"

IMPLEMENT_SERVER_PCK(SRequestPortrait)

// Nothing follows the opcode.
void SRequestPortrait::Read(pck_reader&, const uint8_t*, uint32_t) {}
