/*
 * Reads a trade packet by type. Type 0 carries the partner id and name, types 1 to 5 carry a byte
 * followed by per-type data, and any type above 5 stops after the type byte.
 */
#include "packet/SExchange.h"

IMPLEMENT_SERVER_PCK(SExchange)

void SExchange::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  exchangeType = reader.ReadU8();
  if (exchangeType == 0) {
    partnerId = reader.ReadU32();
    reader.ReadString8(partnerName);
    return;
  }
  if (exchangeType > 5) return;
  byte1 = reader.ReadU8();
  if (exchangeType == 2) {
    byte2 = reader.ReadU8();
    value = reader.ReadU16();
    reader.ReadString8(text);
  } else if (exchangeType == 3) {
    amount = reader.ReadU32();
  } else if (exchangeType >= 4) {
    reader.ReadString8(text);
  }
}
