/*
 * Decodes the player's profile: the nation byte, then u8-length strings with the group, class and
 * other bytes between them, then a u8 count of deeds, each made of two bytes, a key string and a
 * text.
 */
#include "packet/SSelfLook.h"

IMPLEMENT_SERVER_PCK(SSelfLook)

void SSelfLook::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  nation = reader.ReadU8();
  clanTitleLength = reader.ReadString8(clanTitle);
  titleLength = reader.ReadString8(title);
  groupTextLength = reader.ReadString8(groupText);
  groupFlag = reader.ReadU8();
  classNumber = reader.ReadU8();
  byte7 = reader.ReadU8();
  byte8 = reader.ReadU8();
  classNameLength = reader.ReadString8(className);
  clanNameLength = reader.ReadString8(clanName);
  uint32_t declared = reader.ReadU8();
  deedsCount = 0;
  // The declared count comes from one byte, so it is at most 255 and stays inside the 256 deeds;
  // the loop stops early once the reader has overrun.
  while (deedsCount < declared && !reader.Overrun()) {
    Deed& d = deeds[deedsCount];
    d.first = reader.ReadU8();
    d.second = reader.ReadU8();
    reader.ReadString8(d.key);
    // Room for the carriage return and the terminator.
    uint32_t n = reader.ReadString8(d.text, kDeedTextBytes - 1);
    d.text[n] = kDeedLineEnd;
    d.text[n + 1] = 0;
    // A deed cut short by the end of the payload has its fields written but is not counted in
    // deedsCount.
    if (reader.Overrun()) break;
    ++deedsCount;
  }
}
