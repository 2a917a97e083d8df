#pragma once
#include <cstdint>

// The map's 16-bit checksum step and the byte swap of the map readers.
//
// Crc16Step uses the CRC-16-CCITT table (polynomial 0x1021) but lets the
// data byte in at the low end after the table lookup:
//   next = T[crc >> 8] ^ (crc << 8) ^ byte
// which is not the common table-driven form (XMODEM xors the byte into the
// index), so its results differ from XMODEM's. The server computes the same
// value; keep the form exactly.
uint16_t Crc16Step(uint8_t byte, uint16_t crc);

void SwapBytes16(uint16_t& value);
