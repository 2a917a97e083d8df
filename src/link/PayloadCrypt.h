#pragma once
#include <array>
#include <cstdint>

// Scrambling of link payloads. The opcode stays readable, a sequence byte
// follows it, and the bytes after them are XORed with three layers: the key
// repeated over the payload, a table entry per block of key-length bytes
// (except the block whose number is the sequence byte), and the table entry of
// the sequence byte over the whole payload.
//
// The link owns one of these for its whole life; the sequence counter is
// never reset, not by a reconnection and not by a new key. A key of length 0
// is accepted (a server's greeting may carry one): the key layer then has no
// byte and its blocks cover no position, so only the sequence-byte layer
// applies.
class PayloadCrypt {
 public:
  static constexpr int32_t kMaxKeyLength = 12;
  // The longest payload (opcode included) that EncodePayload takes, so that
  // its output still fits a binary frame's 16-bit length.
  static constexpr int32_t kMaxPlainLength = 65534;

  // The default key (crypt_tables::kDefaultKey) and the default table.
  PayloadCrypt();
  // Another start key, e.g. from a setting; one that InstallCryptKey refuses
  // leaves the default key in force.
  PayloadCrypt(const uint8_t* key, int32_t length);

  // src holds n bytes, opcode first (1 <= n <= kMaxPlainLength); dst has room
  // for n + 2. Writes n + 1 bytes and a 0 after them and returns n + 1; takes
  // one value of the sequence counter. -1 (nothing written, no value taken)
  // for n out of range.
  int32_t EncodePayload(const uint8_t* src, int32_t n, uint8_t* dst);
  // src holds n bytes, opcode and sequence byte first; dst has room for n.
  // Writes n - 1 bytes and a 0 after them and returns n - 1. -1 (nothing
  // written) when n is below 2: such a payload has no sequence byte.
  int32_t DecodePayload(const uint8_t* src, int32_t n, uint8_t* dst) const;

  // False, with the old key kept, for a length below 0 or above 12.
  bool InstallCryptKey(int32_t length, const uint8_t* key);
  // Refills the table from formula `function`; false, with the table kept,
  // for a number above 9.
  bool SelectCryptTable(uint32_t function);

  uint8_t SequenceCounter() const { return counter_; }
  int32_t KeyLength() const { return keyLength_; }
  // Byte k (0 = least significant) of table entry i.
  uint8_t TableByte(uint32_t i, uint32_t k) const { return static_cast<uint8_t>(table_[i & 0xFF] >> (8 * (k & 3))); }

 private:
  // XORs the three layers over m bytes at p, for sequence byte s.
  void ApplyLayers(uint8_t* p, int32_t m, uint8_t s) const;

  std::array<uint8_t, kMaxKeyLength> key_{};
  std::array<uint8_t, 4 * kMaxKeyLength> repeatedKey_{};
  int32_t keyLength_ = 0;
  std::array<uint32_t, 256> table_{};
  uint8_t counter_ = 0;
};
