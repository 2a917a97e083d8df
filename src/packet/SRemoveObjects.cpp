/*
 * Reads the u32 id of the one object leaving the view.
 */
#include "packet/SRemoveObjects.h"

IMPLEMENT_SERVER_PCK(SRemoveObjects)

void SRemoveObjects::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  objectId = reader.ReadU32();
}
