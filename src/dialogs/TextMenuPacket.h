#pragma once
// The body of the text menus (types 0 and 1) read whole before a dialog is
// built: a menu that runs past the end of its packet builds nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/MerchantMenuReader.h"

struct TextMenuEntry {
  std::string text;
  uint16_t id = 0;
};

struct TextMenuPacket {
  // A short menu shows its entries as buttons; longer ones get the list.
  static constexpr uint32_t kMaxShortEntries = 8;
  // A speaker kind above this one with exactly two entries shows only the
  // first in the short plain menu; the sample server sends kinds 0 and 254.
  static constexpr uint8_t kLastFullKind = 12;
  static constexpr uint32_t kMaxArgument = 255;

  MerchantMenuHeader header;
  bool hasArgument = false;
  std::string argument;
  // The count the packet gives.
  uint32_t count = 0;
  std::vector<TextMenuEntry> entries;

  // Reads a type-0 or type-1 packet; limit: read at most this many entries
  // (the rest of the packet is not looked at). False when the packet is no
  // text menu or a field runs past the end.
  bool Read(const uint8_t* payload, uint32_t length, uint32_t limit = 255);
  // How many entries the short plain menu shows.
  static uint32_t ShortShown(uint8_t kind, uint32_t count) {
    return kind > kLastFullKind && count == 2 ? 1 : count;
  }
};

// Reads only as far as the entry count; false when that runs past the end.
bool PeekTextMenuCount(const uint8_t* payload, uint32_t length, uint32_t* count);
