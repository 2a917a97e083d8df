#include "packet/SBrowser.h"

IMPLEMENT_SERVER_PCK(SBrowser)

void SBrowser::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  // The blocks point into the payload, which is gone after its event.
  address = text = nullptr;
  addressLength = textLength = 0;
  browserType = reader.ReadU8();
  if (browserType == 1 || browserType == 2) {
    pck_block a = reader.ReadBlock16();
    address = a.data;
    addressLength = static_cast<uint16_t>(a.length);
    pck_block t = reader.ReadBlock16();
    text = t.data;
    textLength = static_cast<uint16_t>(t.length);
  } else if (browserType == 3) {
    reader.ReadString8(templateText);
  }
}
