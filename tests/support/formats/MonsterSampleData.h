#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/formats/ArchiveWriter.h"

// The monsters of the sample adventure's monster table, drawn by code as
// sprites of "hades.dat": the squirrel (a bushy-tailed beast on its hind
// legs), the bandit (hooded, a red mask and a dagger) and the herbalist (a
// straw hat, a green robe and a basket) of the start map, the grey wolf and
// the king (a purple robe, a crown and a sceptre), each with walking,
// striking and idle frames for both drawn facings, outlined and lit from
// the left, on the palette "mns001.pal" of their own colours.
namespace monster_sample {

// The sprite numbers of the monster table's rows ("mns%03d.mpf").
constexpr uint16_t kSquirrelSprite = 12;
constexpr uint16_t kBanditSprite = 13;
constexpr uint16_t kHerbalistSprite = 14;
constexpr uint16_t kWolfSprite = 40;
constexpr uint16_t kKingSprite = 77;
constexpr uint16_t kSprites[] = {kSquirrelSprite, kBanditSprite, kHerbalistSprite, kWolfSprite, kKingSprite};
// The palette every one of them names.
constexpr uint32_t kPaletteNumber = 1;

std::vector<uint8_t> Palette();
std::vector<uint8_t> Sprite(uint16_t number);

// Entries of "hades.dat"; none for the other archives.
std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive);

}  // namespace monster_sample
