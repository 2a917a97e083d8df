// Random and mutated texts never crash the compiler (run under the
// sanitizers); the libFuzzer target runs the same entry for long runs.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ScriptFuzz.h"

namespace {

const char* const kSeeds[] = {
    "Say \"hello\\\n  \\world\" 3w\nIf #a == 1 {\n  Do _f(1, #b) E_WEAPON\n} Else {\n  Wait 2\n}\n",
    "@REPEAT 1 + 2 (3) Attack #x || !_g()\n@ADJUST_FRAME 4\r\nEnd // done\n",
    "A {\nB {\nC 1 & 2 | 3 >= 4\n}\n}\n\"\xB0\xA1\\\"",
};

TEST(ScriptFuzz, RandomAndMutatedTextsNeverCrash) {
  std::mt19937 rng(20261214);
  const std::string alphabet = "ab_#@w19 \t\r\n\"\\(){}+-*/&|^~!%=<>,:;[]\xB0\xA1\x5C";
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    if (round % 3 == 0) {
      const size_t n = rng() % 200;
      for (size_t i = 0; i < n; ++i)
        text += rng() % 8 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng() % 256);
    } else {
      text = kSeeds[rng() % 3];
      const int edits = 1 + static_cast<int>(rng() % 6);
      for (int e = 0; e < edits && !text.empty(); ++e) {
        const size_t at = rng() % text.size();
        switch (rng() % 4) {
          case 0: text.erase(at, 1 + rng() % 8); break;
          case 1: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
          case 2: text[at] = static_cast<char>(rng() % 256); break;
          case 3: text.insert(at, text.substr(rng() % text.size(), rng() % 40)); break;
        }
      }
    }
    const int32_t result =
        CompileScriptForFuzzing(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ASSERT_GE(result, 0);
    ASSERT_LE(result, 3);
    accepted += result == 0;
    ASSERT_EQ(ParseTokenCount(), 0u);
  }
  EXPECT_GT(accepted, 0);  // the mutations still reach the accepting paths
}

TEST(ScriptFuzz, HugeTexts) {
  std::string lines;
  for (int i = 0; i < 50000; ++i) lines += "Say \"line\" 1 + #a\n";
  EXPECT_EQ(CompileScriptForFuzzing(reinterpret_cast<const uint8_t*>(lines.data()), lines.size()), 0);

  std::mt19937 rng(7);
  std::string noise(1 << 21, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  EXPECT_EQ(CompileScriptForFuzzing(reinterpret_cast<const uint8_t*>(noise.data()), noise.size()), 1);
  const std::string open = "Say \"" + std::string(1 << 20, 'x');  // an unclosed literal
  EXPECT_EQ(CompileScriptForFuzzing(reinterpret_cast<const uint8_t*>(open.data()), open.size()), 1);
  EXPECT_EQ(ParseTokenCount(), 0u);
}

TEST(ScriptFuzz, SeedsCompile) {
  for (const char* seed : {kSeeds[0], kSeeds[1]})
    EXPECT_EQ(CompileScriptForFuzzing(reinterpret_cast<const uint8_t*>(seed), std::strlen(seed)), 0)
        << seed;
}

}  // namespace
