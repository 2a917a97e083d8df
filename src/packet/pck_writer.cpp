// The packet writer's length-prefixed fields.
#include "packet/pck_writer.h"

#include "platform/CodePage.h"

void pck_writer::PutString8(std::string_view text) {
  // The text is cut on a character boundary before writing, so a text that is too long is written
  // shorter instead of failing the writer.
  text = plat::CutText(text, 0xFF);
  PutBlock8(text.data(), text.size());
}

void pck_writer::PutString16(std::string_view text) {
  text = plat::CutText(text, 0xFFFF);
  PutBlock16(text.data(), text.size());
}

void pck_writer::PutBlock8(const void* bytes, size_t n) {
  // Fails when n exceeds 255 or when the length byte plus the bytes would not fit in what remains;
  // for example, 10 bytes need 11 free bytes.
  if (n > 0xFF || Failed() || n + 1 > Room() - Size()) {
    Fail();
    return;
  }
  PutU8(static_cast<uint8_t>(n));
  PutBytes(bytes, n);
}

void pck_writer::PutBlock16(const void* bytes, size_t n) {
  // The same as PutBlock8, with a two-byte length: up to 65535 bytes, which need n + 2 bytes of
  // room.
  if (n > 0xFFFF || Failed() || n + 2 > Room() - Size()) {
    Fail();
    return;
  }
  PutU16(static_cast<uint16_t>(n));
  PutBytes(bytes, n);
}
