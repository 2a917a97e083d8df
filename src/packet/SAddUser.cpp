#include "packet/SAddUser.h"

IMPLEMENT_SERVER_PCK(SAddUser)

void SAddUser::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  (void)reader;
}
