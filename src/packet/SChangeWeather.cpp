/*
 * Reads the single weather byte that follows the opcode.
 */
#include "packet/SChangeWeather.h"

IMPLEMENT_SERVER_PCK(SChangeWeather)

void SChangeWeather::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  weather = reader.ReadU8();
}
