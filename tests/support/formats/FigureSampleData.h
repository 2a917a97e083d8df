#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/formats/ArchiveWriter.h"

// The people of the sample data set, drawn by code as part images of
// "khan.dat": bodies, hair, caps, clothes, shoes and a sword for the player
// and the other characters of "human1.txt" and every hair style of
// character creation, each part in the three image
// sets a figure plays ("01" standing and walking, "02" the blow, "03" the
// other motions) for both drawn facings, with the part palettes
// "pal%c000.pal" and tables "pal%c.tbl" of their letters. Every hair style
// and the cap have their pictures over the clothes (E: locks, the cap's
// feather) and behind the body (F); the sword its scabbard on the back
// (P). The player's sword glints while he idles ("MW02604.epf", an
// animated part). Figures stand on the bottom of
// the 110 x 84 figure box less 12 rows, lit from the left, each part
// outlined so that the pieces read apart.
namespace figure_sample {

// The looks the sample characters wear, as the server sends them.
constexpr uint16_t kBodyPart = 1;        // B: every figure's body
constexpr uint16_t kPlainClothes = 1;    // A: a man's tunic, a woman's dress
constexpr uint16_t kLeatherArmour = 5;   // A and U: the player's armour
constexpr uint16_t kLeatherShoes = 8;    // L
constexpr uint16_t kLeatherCap = 7;      // H: the cap, over any hair
constexpr uint16_t kSword = 0x1A;        // W: the player's wooden sword
constexpr uint16_t kShortHair = 1, kCurlyHair = 2, kLongHair = 3;  // H
// Character creation offers hair 1 to 18 to a man and 1 to 17 to a woman;
// every number is a part of both sexes' sets (7 is the cap).
constexpr int kMaleHairStyles = 18, kFemaleHairStyles = 17;
// The rows of the figure box the soles stand on, and where the parts reach.
constexpr int kSoleRow = 72;
constexpr int kHeadTopRow = 14;
// Ramps of the figure palette, six shades each, darkest first; the hair
// ramp is recoloured by the figure's hair colour when drawn.
constexpr int kRampShades = 6;
constexpr uint8_t kSkinRamp = 1;
constexpr uint8_t kTunicRamp = 16;
constexpr uint8_t kDressRamp = 32;
constexpr uint8_t kLeatherRamp = 40;  // armour, guards and cap
constexpr uint8_t kSteelRamp = 48;
constexpr uint8_t kTrouserRamp = 56;
constexpr uint8_t kShoeRamp = 64;
constexpr uint8_t kWoodRamp = 72;
constexpr uint8_t kApronRamp = 80;
constexpr uint8_t kHairRamp = 98;

// Seven appearance words of a figure (look values L0..L13 in pairs).
struct Look {
  uint32_t words[7] = {};
};
// The player as the start script dresses him (cap, armour, shoes, sword).
Look PlayerLook();
// The villager (a woman in a dress and cap), the smith (in the player's
// sword and armour, without cap and shoes) and the elder.
Look VillagerLook();
Look SmithLook();
Look ElderLook();

// The figure palette every part letter uses ("pal%c000.pal"), and the
// table "pal%c.tbl" that gives it to every part number of a letter.
std::vector<uint8_t> FigurePalette();
std::vector<uint8_t> FigurePartPaletteTable();

// Entries of "khan.dat"; none for the other archives.
std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive);

}  // namespace figure_sample
