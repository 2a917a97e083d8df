#include "packet/SSelfSaveOK.h"

IMPLEMENT_SERVER_PCK(SSelfSaveOK)

void SSelfSaveOK::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  (void)reader;
}
