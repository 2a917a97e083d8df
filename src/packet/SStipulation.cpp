#include "packet/SStipulation.h"

IMPLEMENT_SERVER_PCK(SStipulation)

void SStipulation::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  // The text points into the payload, which is gone after its event.
  text = nullptr;
  length = 0;
  stipulationType = reader.ReadU8();
  if (stipulationType == 0) {
    value = reader.ReadU32();
  } else if (stipulationType == 1) {
    pck_block block = reader.ReadBlock16();
    text = block.data;
    length = block.length;
  }
}
