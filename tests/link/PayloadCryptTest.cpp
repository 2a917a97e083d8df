// Payload scrambling: the three layers against the test peer's own
// scrambler and hand-computed vectors, the sequence counter, and the keys and
// tables that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/CryptTables.h"
#include "link/LinkLog.h"
#include "link/PayloadCrypt.h"
#include "support/PeerCodec.h"

namespace {

using CryptBytes = std::vector<uint8_t>;

// An n-byte payload must encode to n + 1 bytes (first byte, sequence byte, rest) with a zero
// written right after. The two 0xEE spare bytes expose that zero and any overrun; the zero is
// trimmed before returning.
CryptBytes CryptEncode(PayloadCrypt& crypt, const CryptBytes& plain) {
  CryptBytes out(plain.size() + 2, 0xEE);
  const int32_t n = crypt.EncodePayload(plain.data(), static_cast<int32_t>(plain.size()), out.data());
  EXPECT_EQ(n, static_cast<int32_t>(plain.size()) + 1);
  EXPECT_EQ(out[plain.size() + 1], 0);
  out.resize(plain.size() + 1);
  return out;
}

// Decoding drops the sequence byte, so it returns one byte fewer and also writes a zero after the
// result.
CryptBytes CryptDecode(const PayloadCrypt& crypt, const CryptBytes& scrambled) {
  CryptBytes out(scrambled.size(), 0xEE);
  const int32_t n = crypt.DecodePayload(scrambled.data(), static_cast<int32_t>(scrambled.size()), out.data());
  EXPECT_EQ(n, static_cast<int32_t>(scrambled.size()) - 1);
  EXPECT_EQ(out[scrambled.size() - 1], 0);
  out.resize(scrambled.size() - 1);
  return out;
}

// Keeps the link's log lines for the life of the object.
class CryptLogCapture {
 public:
  // The previous sink is kept so that the destructor can put it back, which limits the capture to
  // this object's lifetime.
  CryptLogCapture() {
    previous_ = SetLinkLogSink([this](const std::string& text) { lines.push_back(text); });
  }
  ~CryptLogCapture() { SetLinkLogSink(previous_); }
  std::vector<std::string> lines;

 private:
  LinkLogSink previous_;
};

// Tables -1 to 9 and key lengths 1, 4, 9 and 12 are each checked against the peer scrambler for
// payloads of 1 to 201 bytes, and every encoding must decode back to its plain text.
TEST(PayloadCryptTest, MatchesThePeersScramblerAndRoundTripsForEveryLengthKeyAndTable) {
  const std::vector<CryptBytes> keys = {{0x5A},
                                        {1, 2, 3, 4},
                                        {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'},
                                        {0xFF, 0, 0x80, 7, 9, 11, 13, 15, 17, 19, 21, 23}};
  // Table -1 is the default table.
  for (int table = -1; table < 10; ++table) {
    for (const CryptBytes& key : keys) {
      PayloadCrypt crypt;
      peer_codec::PeerScrambler peer;
      ASSERT_TRUE(crypt.InstallCryptKey(static_cast<int32_t>(key.size()), key.data()));
      peer.SetKey(key);
      if (table >= 0) {
        ASSERT_TRUE(crypt.SelectCryptTable(static_cast<uint32_t>(table)));
        peer.SelectFormula(static_cast<uint32_t>(table));
      }
      for (size_t m = 0; m <= 200; ++m) {
        CryptBytes plain(m + 1);
        plain[0] = 0x21;
        for (size_t i = 1; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 31 + m);
        // The counter is read before encoding, because encoding advances it and the peer needs the
        // value that was used.
        const uint8_t s = crypt.SequenceCounter();
        const CryptBytes scrambled = CryptEncode(crypt, plain);
        ASSERT_EQ(scrambled, peer.Scramble(plain, s)) << "table " << table << " key " << key.size() << " m " << m;
        ASSERT_EQ(CryptDecode(crypt, scrambled), plain) << "table " << table << " key " << key.size() << " m " << m;
      }
    }
  }
}

TEST(PayloadCryptTest, LeavesOutTheBlockNumberedLikeTheSequenceByte) {
  // Table 2 puts i ^ 0xA5 into every byte of entry i, so each position is
  // key ^ (block entry unless left out) ^ (entry of s).
  const CryptBytes key = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'};
  PayloadCrypt crypt(key.data(), 9);
  ASSERT_TRUE(crypt.SelectCryptTable(2));
  CryptBytes plain(21, 0);
  plain[0] = 0x33;
  // s = 0: block 0 (positions 0-8) left out; blocks 1 and 2 add 0xA4 and 0xA7
  // over the 0xA5 of the sequence byte.
  const CryptBytes s0 = {0x33,       0x00,       'A' ^ 0xA5, 'B' ^ 0xA5, 'C' ^ 0xA5, 'D' ^ 0xA5, 'E' ^ 0xA5, 'F' ^ 0xA5,
                         'G' ^ 0xA5, 'H' ^ 0xA5, 'I' ^ 0xA5, 'A' ^ 0x01, 'B' ^ 0x01, 'C' ^ 0x01, 'D' ^ 0x01, 'E' ^ 0x01,
                         'F' ^ 0x01, 'G' ^ 0x01, 'H' ^ 0x01, 'I' ^ 0x01, 'A' ^ 0x02, 'B' ^ 0x02};
  // With s = 0, entry 0 is 0xA5. Block 0 is left out, so it gets only 0xA5. Block 1 gets 0xA4 ^
  // 0xA5 = 0x01 and block 2 gets 0xA7 ^ 0xA5 = 0x02.
  EXPECT_EQ(CryptEncode(crypt, plain), s0);
  // s = 1: block 1 (positions 9-17) left out.
  const CryptBytes s1 = {0x33,       0x01,       'A' ^ 0x01, 'B' ^ 0x01, 'C' ^ 0x01, 'D' ^ 0x01, 'E' ^ 0x01, 'F' ^ 0x01,
                         'G' ^ 0x01, 'H' ^ 0x01, 'I' ^ 0x01, 'A' ^ 0xA4, 'B' ^ 0xA4, 'C' ^ 0xA4, 'D' ^ 0xA4, 'E' ^ 0xA4,
                         'F' ^ 0xA4, 'G' ^ 0xA4, 'H' ^ 0xA4, 'I' ^ 0xA4, 'A' ^ 0x03, 'B' ^ 0x03};
  // The counter is now 1, so the s entry is 0xA4. Block 0 gets 0xA5 ^ 0xA4 = 0x01, block 1 is left
  // out and keeps 0xA4, and block 2 gets 0xA7 ^ 0xA4 = 0x03.
  EXPECT_EQ(CryptEncode(crypt, plain), s1);
}

TEST(PayloadCryptTest, AnEmptyKeyLeavesOnlyTheSequenceByteLayer) {
  PayloadCrypt crypt;
  ASSERT_TRUE(crypt.InstallCryptKey(0, nullptr));
  EXPECT_EQ(crypt.KeyLength(), 0);
  // Default entry 0 is 0C 0B 3F 07 (most significant first): bytes 07 3F 0B 0C.
  const CryptBytes scrambled = CryptEncode(crypt, {0x44, 0x01, 0x02, 0x03, 0x04, 0x05});
  // After the sequence byte 0x00, the bytes cycle through 07 3F 0B 0C: 01^07=06, 02^3F=3D,
  // 03^0B=08, 04^0C=08, and 05^07=02 wraps back to the first byte.
  EXPECT_EQ(scrambled, (CryptBytes{0x44, 0x00, 0x06, 0x3D, 0x08, 0x08, 0x02}));
  EXPECT_EQ(CryptDecode(crypt, scrambled), (CryptBytes{0x44, 0x01, 0x02, 0x03, 0x04, 0x05}));
}

// Each of the 256 one-byte encodes returns the byte followed by the counter value 0 to 255, and
// then the counter wraps to 0.
TEST(PayloadCryptTest, OneByteGivesTwoAndTheCounterWrapsAfter255) {
  PayloadCrypt crypt;
  for (int i = 0; i < 256; ++i) {
    const CryptBytes out = CryptEncode(crypt, {0x07});
    ASSERT_EQ(out, (CryptBytes{0x07, static_cast<uint8_t>(i)}));
  }
  EXPECT_EQ(crypt.SequenceCounter(), 0);
  EXPECT_EQ(CryptEncode(crypt, {0x07, 0x01})[1], 0);
  EXPECT_EQ(CryptEncode(crypt, {0x07, 0x01})[1], 1);
}

// The four refusals must log one line each and leave the default key of 9 bytes. This shows that
// 12 key bytes is the largest length accepted and that the table range is 0 to 9.
TEST(PayloadCryptTest, RefusesLongKeysHighTablesAndShortPayloadsKeepingItsState) {
  CryptLogCapture log;
  PayloadCrypt reference;
  PayloadCrypt crypt;
  const CryptBytes longKey(13, 0x61);
  EXPECT_FALSE(crypt.InstallCryptKey(13, longKey.data()));
  EXPECT_FALSE(crypt.InstallCryptKey(-1, longKey.data()));
  EXPECT_FALSE(crypt.SelectCryptTable(10));
  EXPECT_FALSE(crypt.SelectCryptTable(0xFFFFFFFFu));
  EXPECT_EQ(crypt.KeyLength(), 9);
  EXPECT_EQ(log.lines.size(), 4u);
  const CryptBytes plain = {0x30, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 12, 13};
  // Neither object has encoded anything yet, so both use counter 0 and must produce the same
  // bytes. This encode moves crypt's counter to 1.
  EXPECT_EQ(CryptEncode(crypt, plain), CryptEncode(reference, plain));

  uint8_t dst[4] = {};
  const uint8_t one[1] = {0x30};
  // Decoding needs at least two bytes and encoding at least one; shorter input returns -1.
  EXPECT_EQ(crypt.DecodePayload(one, 1, dst), -1);
  EXPECT_EQ(crypt.DecodePayload(one, 0, dst), -1);
  EXPECT_EQ(crypt.EncodePayload(one, 0, dst), -1);
  EXPECT_EQ(crypt.SequenceCounter(), 1) << "a refused encode takes no sequence value";
  // A start key that is refused leaves the default one.
  PayloadCrypt fromSetting(longKey.data(), 13);
  // A constructor given a refused key keeps the default key.
  EXPECT_EQ(fromSetting.KeyLength(), static_cast<int32_t>(crypt_tables::kDefaultKey.size()));
}

// The default key must be 9 bytes, each a printable ASCII character from 0x21 to 0x7E.
TEST(PayloadCryptTest, DefaultKeyIsNinePrintableCharacters) {
  ASSERT_EQ(crypt_tables::kDefaultKey.size(), 9u);
  for (uint8_t c : crypt_tables::kDefaultKey) EXPECT_TRUE(c >= 0x21 && c <= 0x7E);
}

}  // namespace
