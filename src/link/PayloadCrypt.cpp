// Payload scrambling: the three XOR layers, key installation and the table
// formulas of link/CryptTables.h.
#include "link/PayloadCrypt.h"

#include <cstring>

#include "link/CryptTables.h"
#include "link/LinkLog.h"

// The default key comes from crypt_tables and goes through the same path as a given key.
PayloadCrypt::PayloadCrypt()
    : PayloadCrypt(crypt_tables::kDefaultKey.data(), int32_t{crypt_tables::kDefaultKey.size()}) {}

PayloadCrypt::PayloadCrypt(const uint8_t* key, int32_t length) {
  // The table starts from the default entries, because a key alone does not select a table.
  for (uint32_t i = 0; i < 256; ++i) table_[i] = crypt_tables::DefaultTableEntry(i);
  // A refused key leaves the object with the default key instead of no key.
  if (!InstallCryptKey(length, key)) {
    InstallCryptKey(int32_t{crypt_tables::kDefaultKey.size()}, crypt_tables::kDefaultKey.data());
  }
}

// The key layer and the block layer run only when a key is installed; the table layer with s
// always runs. Blocks are key-length slices whose index wraps at 256, and the block whose index
// equals s is skipped. Example: key length 3 and m = 7 give blocks [0,3), [3,6) and [6,7); with s
// = 1 the middle one is skipped.
void PayloadCrypt::ApplyLayers(uint8_t* p, int32_t m, uint8_t s) const {
  const int32_t len = keyLength_;
  if (len > 0) {
    // The repeated key lines up with the payload every 4 * len bytes.
    const int32_t period = 4 * len;
    for (int32_t i = 0; i < m; ++i) p[i] ^= repeatedKey_[static_cast<size_t>(i % period)];
    for (int32_t start = 0, block = 0; start < m; start += len, ++block) {
      const uint32_t b = static_cast<uint32_t>(block) & 0xFF;
      if (b == s) continue;
      const int32_t end = start + len < m ? start + len : m;
      for (int32_t i = start; i < end; ++i) p[i] ^= TableByte(b, static_cast<uint32_t>(i - start));
    }
  }
  for (int32_t i = 0; i < m; ++i) p[i] ^= TableByte(s, static_cast<uint32_t>(i));
}

int32_t PayloadCrypt::EncodePayload(const uint8_t* src, int32_t n, uint8_t* dst) {
  if (!src || !dst || n < 1 || n > kMaxPlainLength) return -1;
  // The counter's low byte goes out as the second byte, so the decoder can rebuild the same layers
  // from the data alone.
  const uint8_t s = counter_++;
  dst[0] = src[0];
  dst[1] = s;
  const int32_t m = n - 1;
  if (m > 0) {
    std::memmove(dst + 2, src + 1, static_cast<size_t>(m));
    ApplyLayers(dst + 2, m, s);
  }
  // dst must hold n + 2 bytes, because the trailing zero sits after the n + 1 returned. Example: n
  // = 5 returns 6 and sets dst[6].
  dst[n + 1] = 0;
  return n + 1;
}

// The input holds the first byte, then s, then the scrambled rest. The output drops s and is one
// byte shorter, plus a trailing zero at dst[n-1].
int32_t PayloadCrypt::DecodePayload(const uint8_t* src, int32_t n, uint8_t* dst) const {
  if (!src || !dst || n < 2) return -1;
  const uint8_t s = src[1];
  dst[0] = src[0];
  const int32_t m = n - 2;
  if (m > 0) {
    std::memmove(dst + 1, src + 2, static_cast<size_t>(m));
    // Each layer is an XOR, so applying them again undoes them.
    ApplyLayers(dst + 1, m, s);
  }
  dst[n - 1] = 0;
  return n - 1;
}

bool PayloadCrypt::InstallCryptKey(int32_t length, const uint8_t* key) {
  if (length < 0 || length > kMaxKeyLength || (length > 0 && !key)) {
    LinkLog("a key of %d bytes is refused; the old key stays", static_cast<int>(length));
    return false;
  }
  // Both arrays are cleared first, so no byte of a longer earlier key survives. A length of 0
  // leaves keyLength_ at 0, which turns the key and block layers off.
  key_.fill(0);
  repeatedKey_.fill(0);
  if (length > 0) std::memcpy(key_.data(), key, static_cast<size_t>(length));
  keyLength_ = length;
  for (int32_t copy = 0; copy < 4; ++copy) {
    if (length > 0) std::memcpy(repeatedKey_.data() + copy * length, key_.data(), static_cast<size_t>(length));
  }
  return true;
}

bool PayloadCrypt::SelectCryptTable(uint32_t function) {
  if (function >= crypt_tables::kFormulaCount) {
    LinkLog("scrambling table %u is refused; the current table stays", static_cast<unsigned>(function));
    return false;
  }
  for (uint32_t i = 0; i < 256; ++i) {
    const uint32_t v = crypt_tables::FormulaByte(function, i);
    // The formula byte is copied into all four bytes of the entry; for example 0xAB becomes
    // 0xABABABAB.
    table_[i] = v | (v << 8) | (v << 16) | (v << 24);
  }
  return true;
}
