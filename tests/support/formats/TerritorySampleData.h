#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/TerritoryMapWriter.h"

// The territory world map's share of the sample data set, all in
// "setoa.dat": the territory file "bw_data.dat" with five territories of
// two sides, the layout "lbworld.txt" and its pictures (a parchment
// background with the toggles' and side buttons' labels, the tick and the
// sixteen flags), and a recorded field-map packet of a server of the
// special kind naming them. Pictures use the default palette.
namespace territory_sample {

// The five territories, 3 x 3 cells each. The player's side (0) holds the
// home territory, its neighbour, the one-way territory and the one beyond
// the enemy; side 1 holds the enemy territory. Links: home <-> neighbour,
// home -> enemy, neighbour -> one-way (not back), enemy -> beyond, beyond
// -> enemy. From home the region reaches the neighbour and the one-way
// territory; the one beyond the enemy stays out though it borders the
// neighbour.
constexpr int32_t kHome = 10;
constexpr int32_t kNeighbour = 11;
constexpr int32_t kEnemy = 12;
constexpr int32_t kBeyondEnemy = 13;
constexpr int32_t kOneWay = 14;
// An id the packet names and the file lacks.
constexpr int32_t kUnknown = 99;
constexpr uint8_t kPlayerSide = 0;
constexpr uint8_t kEnemySide = 1;

// Layout rectangles (top, left, bottom, right).
constexpr Rect kCellOrigin{18, 0, 45, 56};  // "TOPPOS": cell (0, 0)'s centre at (28, 31)
constexpr Rect kFlagToggle{416, 20, 434, 140};
constexpr Rect kFlagTick{419, 24, 431, 36};
constexpr Rect kColourToggle{440, 20, 458, 140};
constexpr Rect kColourTick{443, 24, 455, 36};
constexpr Rect kSideButton[4] = {
    {420, 300, 452, 370}, {420, 380, 452, 450}, {420, 460, 452, 530}, {420, 540, 452, 610}};
constexpr Rect kFlagImage{0, 26, 20, 42};  // "FLAGIMAGE", placed against "FLAGPOS"
constexpr Rect kFlagPos{18, 0, 45, 56};
constexpr int kFlagWidth = 16, kFlagHeight = 20, kTickSize = 12;
constexpr const char* kBackgroundImage = "bw_back.epf";
constexpr const char* kTickImage = "bw_check.epf";
constexpr const char* kFlagImageFile = "bw_flag.epf";

// The travel values the packet gives territory id, in the server's order.
constexpr uint16_t TravelValue(int32_t id, int n) { return static_cast<uint16_t>(0x100 * n + id); }

std::vector<qvfmt::TerritoryFileRecord> Records();
std::vector<uint8_t> TerritoryFile();
std::string Layout();
std::vector<uint8_t> Background();
std::vector<uint8_t> Tick();
std::vector<uint8_t> Flags();

// The entries of an archive ("setoa.dat"; none for the others).
std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive);

// The field-map packet 0x2E as a server of the special kind sends it:
// "World", the five territories and kUnknown, the home territory current.
std::vector<uint8_t> FieldMapPacket();

}  // namespace territory_sample
