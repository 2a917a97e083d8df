#pragma once
#include <cstdint>
#include <vector>

#include "support/formats/AdventureSampleData.h"
#include "support/formats/ArchiveWriter.h"

// The world the in-process server's fuzz entries start for every input: the
// smallest adventure that still gives each client packet something to act
// on, so that making and starting it costs little beside the input. The
// definitions are rows of the sample tables; the story is one script,
// "START.txt", on a small map 1 (kWidth x kHeight, grass with a few trees).
// The humans are the player 0x10000001, the villager 0x10000002, the potion
// merchant 0x10000003 and the elder 0x10000004. Near the player the story
// places the villager (a click asks a menu), the merchant (a click opens his
// goods), the elder (free to join the player's group) and the squirrel with
// the wild beast's pattern (its death drops an apple and coins and saves the
// game); it gives the player antidotes, the poison stab and the recover
// spell and gold, and his death ends the game.
namespace fuzz_world {

constexpr uint16_t kWidth = 24;
constexpr uint16_t kHeight = 24;
constexpr adventure_sample::Cell kPlayerStart{10, 10};
constexpr adventure_sample::Cell kTree{9, 10};

// "adv.dat" of the world.
std::vector<qvfmt::ArchiveEntry> AdvEntries();
// The same with the player the one human and no monster: what a loaded
// save changes is the first human and the script's state, so the save
// entry needs no more.
std::vector<qvfmt::ArchiveEntry> PlayerOnlyAdvEntries();
// "SOTP.DAT" for the map's tiles: the tree and the wall close every side.
std::vector<uint8_t> StaticTileFlags();

}  // namespace fuzz_world
