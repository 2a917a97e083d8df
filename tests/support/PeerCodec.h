#pragma once
// The test peer's own wire codec: binary frames, the text armour and payload
// scrambling, written from their formulas apart from src/link so that a fault
// in the link's codec cannot hide in both. Only the shared constants of
// link/CryptTables.h are common.
#include <cstdint>
#include <string>
#include <vector>

namespace peer_codec {

using Bytes = std::vector<uint8_t>;

// 0xAA, the big-endian u16 length, the payload.
Bytes BinaryFrame(const Bytes& payload);

// The armour lines of one payload; *lineDigit is the next line's digit (0 to
// 9) and moves on by one per line.
std::string ArmourLines(const Bytes& payload, int* lineDigit);

// Decodes one armour packet's text, from after its '*' up to (not including)
// its '.'. Whole groups only; good is false when a digit was not the expected
// one (*expectedDigit moves on), a count was missing or the group total
// differs from the groups found.
struct ArmourDecode {
  Bytes bytes;
  bool good = true;
};
ArmourDecode DecodeArmourText(const std::string& text, int* expectedDigit);

// Scrambling as a server does it, byte by byte: the key layer, the block
// layer (the block numbered like the sequence byte left out) and the
// sequence-byte layer.
class PeerScrambler {
 public:
  // The default key and table of link/CryptTables.h.
  PeerScrambler();
  void SetKey(const Bytes& key) { key_ = key; }
  // Formula 0 to 9 of link/CryptTables.h.
  void SelectFormula(uint32_t f);
  // opcode, sequence byte, scrambled rest.
  Bytes Scramble(const Bytes& plain, uint8_t sequence) const;
  // Undoes Scramble; the sequence byte is dropped. Needs at least 2 bytes.
  Bytes Unscramble(const Bytes& scrambled) const;

 private:
  uint8_t Mask(size_t p, uint8_t s) const;

  Bytes key_;
  uint8_t table_[256][4] = {};
};

}  // namespace peer_codec
