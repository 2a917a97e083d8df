#include "packet/SManual.h"

IMPLEMENT_SERVER_PCK(SManual)

void SManual::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  // Blocks point into the payload, which is gone after its event: a page
  // without them must not leave the previous page's pointers behind.
  name = description = ingredients = pck_block{};
  value1 = reader.ReadU8();
  itemSlot = reader.ReadU8();
  pageKind = reader.ReadU8();
  if (pageKind == kOpening) {
    pageCount = reader.ReadU8();
  } else if (pageKind == kRecipe) {
    pageNumber = reader.ReadU8();
    picture = reader.ReadU16();
    name = reader.ReadBlock8();
    description = reader.ReadBlock16();
    ingredients = reader.ReadBlock16();
    lastByte = reader.ReadU8();
  }
}
