#include "packet/SManual.h"

IMPLEMENT_SERVER_PCK(SManual)

void SManual::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  // Blocks point into the payload, which is gone after its event: a page
  // without them must not leave the previous page's pointers behind.
  name = description = ingredients = pck_block{};
  value1 = static_cast<uint8_t>(reader.ReadU8());
  itemSlot = static_cast<uint8_t>(reader.ReadU8());
  pageKind = static_cast<uint8_t>(reader.ReadU8());
  if (pageKind == kOpening) {
    pageCount = static_cast<uint16_t>(reader.ReadU8());
  } else if (pageKind == kRecipe) {
    pageNumber = static_cast<uint8_t>(reader.ReadU8());
    picture = static_cast<uint16_t>(reader.ReadU16());
    name = reader.ReadBlock8();
    description = reader.ReadBlock16();
    ingredients = reader.ReadBlock16();
    lastByte = static_cast<uint8_t>(reader.ReadU8());
  }
}
