#include "core/Compressor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/memoryman.h"
#include "CoreFuzz.h"
#include "support/formats/CompressedBufferWriter.h"
#include "support/FuzzMutations.h"
#include "support/FuzzSeeds.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes Marked(const Bytes& tail) {
  Bytes b(4 + tail.size());
  b[0] = 0x55;
  b[1] = 0xAA;
  b[2] = 0x02;
  b[3] = 0xFF;
  std::copy(tail.begin(), tail.end(), b.begin() + 4);
  return b;
}

// 1 and the bytes, or 0 and "<fail>".
std::string Expand(Compressor& c, const Bytes& in) {
  const uint8_t* out = reinterpret_cast<const uint8_t*>(1);
  int32_t size = -1;
  if (!c.Decompress(in.data(), static_cast<int32_t>(in.size()), &out, &size)) {
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(size, 0);
    return "<fail>";
  }
  EXPECT_NE(out, nullptr);
  return std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(size));
}

Bytes Encode(const std::string& s) {
  return qvfmt::CompressBuffer(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}
}  // namespace

TEST(Compressor, DecodesTheFormatsVectorsAndTheEncoderMatchesThem) {
  Compressor c;
  struct Case {
    Bytes stream;
    std::string text;
  } cases[] = {
      {Marked({0x00, 0x01}), ""},
      {Marked({0x46, 0x3D, 0x09, 0x10}), "abc"},
      {Marked({0x42, 0x00, 0x01}), "A"},
      {Marked({0x42, 0x47, 0x02, 0x02}), "AAAA"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Expand(c, k.stream), k.text);
    EXPECT_EQ(Encode(k.text), k.stream) << k.text;
  }
  // Initial codes, bits in the order read: symbol 0 is 0000 0001, 254 is
  // 1111 1111, 255 nine 0 bits; each followed here by the end symbol.
  EXPECT_EQ(qvfmt::CompressBufferWithoutEnd(Bytes{0}.data(), 1), Marked({0x80}));
  EXPECT_EQ(qvfmt::CompressBufferWithoutEnd(Bytes{254}.data(), 1), Marked({0xFF}));
  EXPECT_EQ(Expand(c, Encode(std::string(1, '\xFF'))), std::string(1, '\xFF'));
  EXPECT_EQ(Encode(std::string(1, '\xFF')).at(4), 0x00);
}

TEST(Compressor, UnmarkedInputPassesThroughAndTheBufferIsReused) {
  Compressor c;
  EXPECT_EQ(Expand(c, Bytes{0x55, 0xAA, 0x02}), std::string("\x55\xAA\x02", 3));
  EXPECT_EQ(Expand(c, Bytes{1, 2, 3, 4, 5}), std::string("\x01\x02\x03\x04\x05", 5));
  EXPECT_EQ(Expand(c, Bytes{}), "");

  Bytes big(100, 'x'), small(50, 'y');
  const uint8_t* first = nullptr;
  const uint8_t* second = nullptr;
  int32_t n = 0;
  ASSERT_EQ(c.Decompress(big.data(), 100, &first, &n), 1);
  ASSERT_EQ(c.Decompress(small.data(), 50, &second, &n), 1);
  EXPECT_EQ(first, second);
  EXPECT_EQ(n, 50);
  EXPECT_EQ(first[0], 'y');  // the first result is overwritten

  uint8_t* owned = nullptr;
  EXPECT_EQ(c.DecompressNew(big.data(), 100, &owned, &n), 0);  // unmarked: no data
  EXPECT_EQ(owned, nullptr);
}

TEST(Compressor, RoundTripsAndRefusesStreamsCutShort) {
  std::mt19937 rng(7);
  Compressor c;
  std::vector<std::string> texts = {"", "a", std::string(5000, 'z'), "the quick brown fox jumps over the lazy dog"};
  std::string random(3000, '\0');
  for (char& ch : random) ch = static_cast<char>(rng());
  texts.push_back(random);
  std::string skewed(4000, '\0');
  for (char& ch : skewed) ch = "aab\xB0\xA1 "[rng() % 6];
  texts.push_back(skewed);

  for (const std::string& t : texts) {
    Bytes enc = Encode(t);
    EXPECT_EQ(Expand(c, enc), t);
    uint8_t* owned = nullptr;
    int32_t n = 0;
    ASSERT_EQ(c.DecompressNew(enc.data(), static_cast<int32_t>(enc.size()), &owned, &n), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(owned), n), t);
    MemoryMan::Free(owned);

    // No prefix of the stream holds the whole end symbol.
    for (size_t cut = 4; cut < enc.size(); cut += 1 + cut / 64) {
      Bytes part(enc.begin(), enc.begin() + static_cast<long>(cut));
      EXPECT_EQ(Expand(c, part), "<fail>") << "cut at " << cut;
    }
    Bytes noEnd = qvfmt::CompressBufferWithoutEnd(reinterpret_cast<const uint8_t*>(t.data()), t.size());
    EXPECT_EQ(Expand(c, noEnd), "<fail>");
    uint8_t* none = reinterpret_cast<uint8_t*>(1);
    EXPECT_EQ(c.DecompressNew(noEnd.data(), static_cast<int32_t>(noEnd.size()), &none, &n), 0);
    EXPECT_EQ(none, nullptr);
  }
}

TEST(Compressor, ArbitraryBitsNeverReadOrWriteOutOfBounds) {
  std::mt19937 rng(11);
  Compressor c;
  int decoded = 0;
  for (int i = 0; i < 3000; ++i) {
    Bytes b = Marked({});
    size_t n = rng() % 40;
    for (size_t k = 0; k < n; ++k) b.push_back(static_cast<uint8_t>(rng()));
    // Exact-size heap copies let the sanitizer catch any read past the end.
    std::vector<uint8_t> exact(b);
    const uint8_t* out = nullptr;
    int32_t size = 0;
    if (c.Decompress(exact.data(), static_cast<int32_t>(exact.size()), &out, &size)) {
      ++decoded;
      EXPECT_LE(size, static_cast<int32_t>(exact.size() * 10));
    }
  }
  EXPECT_GT(decoded, 0);  // some random streams do meet an end symbol
}

namespace {

// The bounded run of the libFuzzer target's entry, from the same seeds.
TEST(Compressor, FuzzBounded) { fuzzseeds::RunMutations(fuzzseeds::CompressedBuffer(), FuzzCompressedBuffer, 3000); }

}  // namespace
