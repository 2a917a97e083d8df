#include "packet/SSelfSaveOK.h"

IMPLEMENT_SERVER_PCK(SSelfSaveOK)

// Nothing follows the opcode.
void SSelfSaveOK::Read(pck_reader&, const uint8_t*, uint32_t) {}
