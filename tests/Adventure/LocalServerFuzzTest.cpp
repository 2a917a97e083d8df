// Mutated client packets never crash the local server (run under the
// sanitizers); the libFuzzer target runs the same entry for long runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_StartingCharacters.h"
#include "Adventure/script/ZA_Script.h"
#include "LocalServerFuzz.h"
#include "support/FuzzMutate.h"
#include "support/FuzzMutations.h"
#include "support/FuzzSeeds.h"
#include "support/LocalServerHarness.h"
#include "support/formats/FuzzWorldData.h"

TEST(LocalServerFuzz, MutatedClientPacketsNeverCrash) {
  // A few worlds, each fed many inputs (restarts included): the fuzz
  // entry's small world and the sample adventure, which holds more.
  for (int world = 0; world < 4; ++world) {
    LocalServerHarness h(world % 2 == 0 ? FuzzWorldOptions() : LocalServerHarness::Options{});
    StartWorldForFuzzing(h);
    fuzzseeds::RunMutations(
        fuzzseeds::ClientPacketSequences(),
        [&h](const uint8_t* data, size_t size) {
          FeedClientPacketsForFuzzing(h, data, size);
          return h.Server().PendingPacketCount() == 0;
        },
        150);
  }
}

// The libFuzzer targets keep one harness for every input and give each
// input a new server in it (EndWorldForFuzzing, then StartWorldForFuzzing):
// an input run after others does and tells exactly what it does on a new
// harness, so that a failure repeats from the input alone.
namespace {

struct FuzzInputRun {
  std::vector<std::string> start;
  std::vector<std::string> packets;
  std::vector<std::string> texts;
  std::vector<std::string> hooks;
  uint32_t clock = 0;
  bool operator==(const FuzzInputRun&) const = default;
};

FuzzInputRun RunClientPacketsInput(LocalServerHarness& h, const std::vector<uint8_t>& input) {
  FuzzInputRun run;
  StartWorldForFuzzing(h);
  run.start = h.TakeHexes();
  FeedClientPacketsForFuzzing(h, input.data(), input.size());
  run.packets = h.TakeHexes();
  run.texts = h.texts;
  run.hooks = h.hookCalls;
  run.clock = h.time.Now();
  EndWorldForFuzzing(h);
  return run;
}

}  // namespace

TEST(LocalServerFuzz, AnInputAfterOthersRunsAsOnAFreshHarness) {
  // The seeds and mutations of them, which reach further into the world.
  std::vector<std::vector<uint8_t>> inputs = fuzzseeds::ClientPacketSequences();
  std::mt19937 rng(157);
  for (size_t i = 0, seeds = inputs.size(); i < seeds; ++i) {
    std::vector<uint8_t> mutated = inputs[i];
    fuzzseeds::Mutate(mutated, rng);
    inputs.push_back(std::move(mutated));
  }
  std::vector<FuzzInputRun> fresh;
  for (const std::vector<uint8_t>& input : inputs) {
    LocalServerHarness h(FuzzWorldOptions());
    fresh.push_back(RunClientPacketsInput(h, input));
  }
  ASSERT_FALSE(fresh[0].start.empty());
  ASSERT_FALSE(fresh[0].packets.empty());
  // Every input after every other one, forward and then backward.
  LocalServerHarness h(FuzzWorldOptions());
  for (int round = 0; round < 2; ++round)
    for (size_t k = 0; k < inputs.size(); ++k) {
      const size_t i = round == 0 ? k : inputs.size() - 1 - k;
      EXPECT_TRUE(RunClientPacketsInput(h, inputs[i]) == fresh[i]) << "input " << i << ", round " << round;
    }
}

// What each input costs is mostly its start: a later input's server finds
// the story compiled by the first and compiles nothing itself, and creates
// its people from the starting characters the harness read.
TEST(LocalServerFuzz, ALaterInputsServerCompilesNoScript) {
  LocalServerHarness h(FuzzWorldOptions());
  const ZA_StartingCharacters* characters = ZA_StartingCharacters::GetInstance();
  ASSERT_NE(characters, nullptr);
  StartWorldForFuzzing(h);
  ASSERT_TRUE(ZA_Script_Manager::GetInstance()->GetLoaded().count("START"));
  EndWorldForFuzzing(h);
  StartWorldForFuzzing(h);
  EXPECT_TRUE(ZA_Script_Manager::GetInstance()->GetLoaded().empty());
  EXPECT_EQ(ZA_StartingCharacters::GetInstance(), characters);
  EXPECT_NE(h.Server().GetUserHuman(), nullptr);
}

// The fuzz entry's small world still gives the packets' handlers something
// to reach: the people, the monster and the player's goods are where the
// seeds aim, and the seed that trades with the merchant buys.
TEST(LocalServerFuzz, TheFuzzWorldHoldsWhatTheSeedsReach) {
  LocalServerHarness h(FuzzWorldOptions());
  StartWorldForFuzzing(h);
  ZA_HumanObject* player = h.Server().GetUserHuman();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetX(), fuzz_world::kPlayerStart.x);
  EXPECT_EQ(player->GetY(), fuzz_world::kPlayerStart.y);
  EXPECT_EQ(LocalServerHarness::IdOf("마을 사람"), 0x10000002u);
  EXPECT_EQ(LocalServerHarness::IdOf("시약상인"), 0x10000003u);
  EXPECT_EQ(LocalServerHarness::IdOf("촌장"), 0x10000004u);
  EXPECT_NE(LocalServerHarness::IdOf("다람쥐"), 0u);
  // Items to use, drop and give, and skills and spells to cast: his own
  // and the story's gifts.
  auto held = [](const auto* list) {
    int n = 0;
    for (int32_t i = 0; list && i < list->GetCapacity(); ++i) n += list->IsFree(i) ? 0 : 1;
    return n;
  };
  EXPECT_EQ(held(player->GetInventory()), 4);
  EXPECT_EQ(held(player->GetSkillList()), 2);
  EXPECT_EQ(held(player->GetSpellList()), 3);
  const uint32_t money = player->GetMoney();
  ASSERT_GT(money, 0u);
  h.TakeHexes();
  const std::vector<uint8_t> merchant = fuzzseeds::ClientPacketSequences().back();
  FeedClientPacketsForFuzzing(h, merchant.data(), merchant.size());
  EXPECT_LT(h.Server().GetUserHuman()->GetMoney(), money);
}
