#include "packet/SAddUser.h"

IMPLEMENT_SERVER_PCK(SAddUser)

// Nothing follows the opcode.
void SAddUser::Read(pck_reader&, const uint8_t*, uint32_t) {}
