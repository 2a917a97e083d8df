#include "core/KeyboardMan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

namespace {
void PutCode(std::string& s, int code) {
  if (code > 0xFF) s += static_cast<char>(code >> 8);
  s += static_cast<char>(code & 0xFF);
}

// Types keys into a small line editor: committed text, then '|', then the
// character being composed.
std::string Type(KeyboardMan& km, const std::string& keys) {
  std::string text, composing;
  auto handle = [&](int result, int out) {
    switch (result) {
      case KeyboardMan::kChanged:
      case KeyboardMan::kStarted:
        if (out) {
          composing.clear();
          PutCode(composing, out);
        }
        break;
      case KeyboardMan::kPlain:
        if (out == 8) {
          // Deletes the last character, one or two bytes.
          size_t last = 0;
          for (size_t i = 0; i < text.size(); i += (static_cast<unsigned char>(text[i]) >= 0x81) ? 2 : 1) last = i;
          text.erase(text.empty() ? 0 : last);
        } else {
          PutCode(text, out);
        }
        break;
      case KeyboardMan::kCommitted:
        PutCode(text, out);
        composing.clear();
        break;
    }
  };
  for (char k : keys) {
    int out = 0;
    int r = km.Feed(static_cast<unsigned char>(k), 0, &out);
    handle(r, out);
    while (r == KeyboardMan::kCommitted && km.pendingCode) {
      r = km.Feed(0, 0, &out);  // what was held back comes with the next call
      handle(r, out);
    }
  }
  return text + "|" + composing;
}
}  // namespace

TEST(KeyboardMan, TwoSetComposition) {
  struct Case {
    const char* keys;
    std::string want;
    int state;
  } cases[] = {
      {"rksk", "가|나", 3},        // the final moves on to the next syllable
      {"dhk", "|와", 3},           // 13 + k = 14
      {"rk\b", "|ㄱ", 2},          // backspace takes back one keystroke
      {"rks\b", "|가", 3},
      {"rkfr", "|갉", 4},          // 9 + r = 10
      {"rkfrk", "갈|가", 3},       // of a double final only the last consonant moves
      {"rkfr\bk", "가|라", 3},     // after a backspace the final left is what moves
      {"gksrmf", "한|글", 4},
      {"qQ", "ㅂ|ㅃ", 2},
      {"rk1", "가1|", 1},          // a non-letter commits and passes
      {"k", "|ㅏ", 3},
      {"ehaehk", "돔|돠", 3},
      {"K", "K|", 1},              // keys outside the layout are plain
  };
  for (const Case& c : cases) {
    KeyboardMan km;
    EXPECT_EQ(Type(km, c.keys), c.want) << c.keys;
    EXPECT_EQ(km.state, c.state) << c.keys;
  }
}

TEST(KeyboardMan, ThreeSetComposition) {
  struct Case {
    const char* keys;
    std::string want;
  } cases[] = {
      {"kfs", "|간"},  {"kfskf", "간|가"}, {"kk", "|ㄲ"},   {"j/f", "|와"},    {"kfs\b", "|가"},
      {"k\b", "|"},    {"N", "0|"},        {"kfN", "가0|"}, {"kfwx", "|갉"},  // 9 + x = 10
  };
  for (const Case& c : cases) {
    KeyboardMan km;
    km.SetLayout(1);
    EXPECT_EQ(Type(km, c.keys), c.want) << c.keys;
  }

  // A lone final has no code of its own (the filler) but is still taken
  // back part by part.
  KeyboardMan lone;
  lone.SetLayout(1);
  int out = 0;
  EXPECT_EQ(lone.Feed('s', 0, &out), KeyboardMan::kStarted);
  EXPECT_EQ(out, KeyboardMan::kFillerCode);
  EXPECT_EQ(lone.Feed('!', 0, &out), KeyboardMan::kChanged);  // 5 + ! = 6
  EXPECT_EQ(lone.final, 6);
  EXPECT_EQ(lone.Feed('\b', 0, &out), KeyboardMan::kChanged);
  EXPECT_EQ(lone.final, 5);
  EXPECT_EQ(lone.initial, 1);
}

TEST(KeyboardMan, CodeConversions) {
  int i, m, f;
  KeyboardMan::DecomposeCode(0xB0A1, &i, &m, &f);  // 가
  EXPECT_EQ((std::tuple{i, m, f}), (std::tuple{2, 3, 1}));
  KeyboardMan::DecomposeCode(0xC8FE, &i, &m, &f);  // 힝, the last syllable
  EXPECT_EQ((std::tuple{i, m, f}), (std::tuple{20, 29, 23}));
  KeyboardMan::DecomposeCode(0xA4A1, &i, &m, &f);  // ㄱ alone
  EXPECT_EQ((std::tuple{i, m, f}), (std::tuple{2, 2, 1}));
  KeyboardMan::DecomposeCode(0x4142, &i, &m, &f);
  EXPECT_EQ((std::tuple{i, m, f}), (std::tuple{0xFF, 0x41, 0x42}));
  EXPECT_EQ(KeyboardMan::ComposeCode(20, 29, 23), 0xC8FE);
  EXPECT_EQ(KeyboardMan::ComposeCode(1, 29, 1), 0xA4D3);
  EXPECT_EQ(KeyboardMan::ComposeCode(0xFF, 0x41, 0x42), 0x4142);
  // Every syllable of the block goes round the conversions.
  for (int code = 0xB0A1; code <= 0xC8FE; ++code) {
    if ((code & 0xFF) < 0xA1 || (code & 0xFF) > 0xFE) continue;
    KeyboardMan::DecomposeCode(static_cast<uint16_t>(code), &i, &m, &f);
    ASSERT_EQ(KeyboardMan::ComposeCode(i, m, f), code);
  }
  // 똠 is outside the 2,350 syllables: the filler code, and the 8-byte
  // filler form of its letters.
  EXPECT_FALSE(KeyboardMan::IsEncodable(6, 13, 17));
  EXPECT_EQ(KeyboardMan::ComposeCode(6, 13, 17), KeyboardMan::kFillerCode);
  uint8_t bytes[8];
  ASSERT_EQ(KeyboardMan::ComposeBytes(6, 13, 17, bytes), 8);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 8), "\xA4\xD4\xA4\xA8\xA4\xC7\xA4\xB1");
  ASSERT_EQ(KeyboardMan::ComposeBytes(2, 3, 1, bytes), 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 2), "가");
}

TEST(KeyboardMan, ModesDigitsAndToggle) {
  KeyboardMan km;
  EXPECT_EQ(KeyboardMan::Instance(), &km);
  EXPECT_TRUE(km.IsDigitKey('5'));
  EXPECT_FALSE(km.IsDigitKey('N'));
  km.SetLayout(1);
  EXPECT_TRUE(km.IsDigitKey('N'));
  EXPECT_FALSE(km.IsDigitKey('5'));

  int edition = 0, redraws = 0;
  KeyboardMan::SetHooks({[&] { return edition; }, [&] { ++redraws; }});
  edition = 1;
  km.SetHangulMode(1);
  EXPECT_TRUE(km.IsLatinMode());  // Latin forced by the edition
  edition = 0;
  km.SetLayout(0);
  km.SetHangulMode(1);
  EXPECT_FALSE(km.IsLatinMode());
  EXPECT_EQ(redraws, 2);
  KeyboardMan::SetHooks({});

  int out = -1;
  EXPECT_EQ(Type(km, "rk"), "|가");
  EXPECT_EQ(km.Feed(' ', 1, &out), KeyboardMan::kCommitted);  // shift+space commits, then Latin
  EXPECT_TRUE(km.IsLatinMode());
  EXPECT_EQ(km.pendingCode, 0);
  EXPECT_EQ(km.Feed('r', 0, &out), KeyboardMan::kPlain);
  EXPECT_EQ(out, 'r');
  EXPECT_EQ(km.Feed(' ', 2, &out), KeyboardMan::kChanged);
  EXPECT_FALSE(km.IsLatinMode());
  km.SetLatinLayout(1);
  EXPECT_EQ(km.Feed('1', 0, &out), KeyboardMan::kPlain);
  EXPECT_EQ(out, '1');
  EXPECT_EQ(km.Feed('[', 0, &out), KeyboardMan::kPlain);
  EXPECT_EQ(out, '/');  // Dvorak remap of passed-through keys
}

TEST(KeyboardMan, StateSnapshotRoundTripAndBadBlocksRefused) {
  uint8_t* block;
  {
    KeyboardMan a;
    Type(a, "gksrm");
    block = a.SaveState();
  }
  KeyboardMan b;
  ASSERT_EQ(b.LoadState(block), 1);
  EXPECT_EQ(Type(b, "f"), "|글");  // 한 was committed before the snapshot
  EXPECT_EQ(block[4 * 4 + 3], 3);  // state, big-endian

  struct Bad {
    int word;
    uint32_t value;
  } bad[] = {{0, 2}, {4, 5}, {7, 0}, {8, 30}, {9, 0}, {11, 11}, {12, 0x20000}, {6, 6}};
  for (const Bad& c : bad) {
    uint8_t copy[KeyboardMan::kStateSize];
    std::memcpy(copy, block, sizeof copy);
    for (int k = 0; k < 4; ++k) copy[4 * c.word + k] = static_cast<uint8_t>(c.value >> (24 - 8 * k));
    KeyboardMan k;
    EXPECT_EQ(k.LoadState(copy), 0) << "word " << c.word;
    EXPECT_EQ(k.state, 1);
  }
  KeyboardMan k;
  EXPECT_EQ(k.LoadState(block, 50), 0);
  EXPECT_EQ(k.LoadState(nullptr), 0);
  KeyboardMan::FreeState(block);
}
