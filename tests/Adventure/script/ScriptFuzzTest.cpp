// Random and mutated texts never crash the compiler (run under the
// sanitizers); the libFuzzer target runs the same entry for long runs.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ScriptFuzz.h"
#include "support/FuzzSeeds.h"

namespace {

// Copies a seed's bytes into a string so the edits below can change it.
std::string SeedText(const fuzzseeds::Input& seed) { return std::string(seed.begin(), seed.end()); }

TEST(ScriptFuzz, RandomAndMutatedTextsNeverCrash) {
  // A fixed seed makes every run produce the same texts, so a failing round can be reproduced.
  std::mt19937 rng(20261214);
  const std::string alphabet = "ab_#@w19 \t\r\n\"\\(){}+-*/&|^~!%=<>,:;[]\xB0\xA1\x5C";
  const fuzzseeds::Inputs seeds = fuzzseeds::ScriptTexts();
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // One round in three builds up to 199 bytes from scratch, seven bytes in eight drawn from the
    // alphabet and the rest any byte; the other rounds edit a seed text.
    if (round % 3 == 0) {
      const size_t n = rng() % 200;
      for (size_t i = 0; i < n; ++i)
        text += rng() % 8 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng() % 256);
    } else {
      text = SeedText(seeds[rng() % seeds.size()]);
      const int edits = 1 + static_cast<int>(rng() % 6);
      // The empty check ends the edits before rng() % text.size() would divide by zero once
      // erasures have used up the text.
      for (int e = 0; e < edits && !text.empty(); ++e) {
        const size_t at = rng() % text.size();
        switch (rng() % 4) {
          case 0: text.erase(at, 1 + rng() % 8); break;
          case 1: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
          case 2: text[at] = static_cast<char>(rng() % 256); break;
          // Copies up to 39 bytes from elsewhere in the text; substr clips the length at the
          // text's end.
          case 3: text.insert(at, text.substr(rng() % text.size(), rng() % 40)); break;
        }
      }
    }
    const int32_t result =
        CompileScriptForFuzzing(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // Any result outside 0 to 3, or any parse node still registered after the compile, stops the
    // run.
    ASSERT_GE(result, 0);
    ASSERT_LE(result, 3);
    accepted += result == 0;
    ASSERT_EQ(ParseTokenCount(), 0u);
  }
  EXPECT_GT(accepted, 0);  // the mutations still reach the accepting paths
}

TEST(ScriptFuzz, HugeTexts) {
  std::string lines;
  // 50000 valid lines must compile with 0, while 2 MiB of random bytes and a 1 MiB unclosed
  // literal must both give 1, and none may leave parse nodes behind.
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
  const fuzzseeds::Inputs seeds = fuzzseeds::ScriptTexts();
  // Only the first two seed texts must compile with result 0.
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(CompileScriptForFuzzing(seeds[i].data(), seeds[i].size()), 0) << SeedText(seeds[i]);
}

}  // namespace

namespace {

TEST(ScriptFuzz, RunningRandomScriptsWithRandomEvents) {
  const fuzzseeds::Inputs runSeeds = fuzzseeds::ScriptRunTexts();
  std::mt19937 rng(16);
  int ran = 0;
  for (int round = 0; round < 400; ++round) {
    std::string text = SeedText(runSeeds[round % runSeeds.size()]);
    // Zero to three edits, so some rounds run a seed unchanged.
    const int edits = static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      const size_t at = rng() % text.size();
      switch (rng() % 3) {
        case 0: text.erase(at, 1 + rng() % 6); break;
        case 1: text.insert(at, text.substr(rng() % text.size(), rng() % 30)); break;
        // Overwrites the byte with one of the 18 characters of this string.
        default: text[at] = "0123456789 \n#\"{}wN"[rng() % 18]; break;
      }
    }
    // A zero byte and then 64 random bytes follow the script text in the input handed to
    // RunScriptForFuzzing.
    text.push_back('\0');
    for (int i = 0; i < 64; ++i) text.push_back(static_cast<char>(rng()));
    // Each nonzero return adds one to ran.
    ran += RunScriptForFuzzing(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ASSERT_EQ(ParseTokenCount(), 0u);
  }
  EXPECT_GT(ran, 100);  // the edits still leave scripts that run
}

TEST(ScriptFuzz, RestoringRandomBlobs) {
  std::mt19937 rng(17);
  const fuzzseeds::Input valid = fuzzseeds::ScriptStateBlobs()[0];
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> blob = valid;
    const int edits = 1 + static_cast<int>(rng() % 3);
    for (int e = 0; e < edits; ++e) {
      switch (rng() % 3) {
        // Three times in four the overwritten byte gets a value from 0 to 3, otherwise any byte.
        case 0: blob[rng() % blob.size()] = static_cast<uint8_t>(rng() % 4 ? rng() % 4 : rng()); break;
        // Truncates to a random length from 0 up to the full size, which can leave the blob
        // unchanged or empty.
        case 1: blob.resize(rng() % (blob.size() + 1)); break;
        default: blob.insert(blob.begin() + static_cast<long>(rng() % (blob.size() + 1)), static_cast<uint8_t>(rng())); break;
      }
      // An empty blob ends the edits, since the next rng() % blob.size() would divide by zero.
      if (blob.empty()) break;
    }
    accepted += RestoreBlobForFuzzing(blob.data(), blob.size());
  }
  EXPECT_GT(accepted, 0);
}

}  // namespace
