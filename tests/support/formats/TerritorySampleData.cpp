// The territory world map's share of the sample data set (see TerritorySampleData.h).
#include "support/formats/TerritorySampleData.h"

#include <tuple>

#include "support/formats/CaptionWriter.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/LayoutWriter.h"

namespace territory_sample {
namespace {

using qvfmt::EpfFrame;
namespace ink = qvfmt::ink;

// Palette indices: the parchment (the default palette's beige), its darker
// flecks and the side colours of the flags and labels.
constexpr uint8_t kParchment = 20;
constexpr uint8_t kFleck = 26;
// Side index 0 to 3 picks the same ink for the flags and for the side buttons.
constexpr uint8_t kSideInk[4] = {ink::kGreen, ink::kBlue, ink::kGold, ink::kRed};

std::vector<uint8_t> TerritoryBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A one-pixel outline lying inside r, with bottom and right exclusive.
void TerritoryFrameBox(EpfFrame& f, const Rect& r, uint8_t index) {
  for (int c = r.left; c < r.right; ++c) {
    qvfmt::PutPixel(f, r.top, c, index);
    qvfmt::PutPixel(f, r.bottom - 1, c, index);
  }
  for (int row = r.top; row < r.bottom; ++row) {
    qvfmt::PutPixel(f, row, r.left, index);
    qvfmt::PutPixel(f, row, r.right - 1, index);
  }
}

}  // namespace

std::vector<qvfmt::TerritoryFileRecord> Records() {
  using qvfmt::TerritoryBlock;
  // The grid is 3 × 3 blocks: Neighbour lies right of Home, Enemy below it and BeyondEnemy
  // diagonal. Neighbour lists OneWay, but OneWay lists no neighbours, so that link runs one way
  // only.
  return {
      {kHome, {kNeighbour, kEnemy}, TerritoryBlock(8, 0, 10, 2)},
      {kNeighbour, {kHome, kOneWay}, TerritoryBlock(11, 0, 13, 2)},
      {kEnemy, {kHome, kBeyondEnemy}, TerritoryBlock(8, 3, 10, 5)},
      {kBeyondEnemy, {kEnemy}, TerritoryBlock(11, 3, 13, 5)},
      {kOneWay, {}, TerritoryBlock(14, 0, 16, 2)},
  };
}

std::vector<uint8_t> TerritoryFile() { return qvfmt::BuildTerritoryFile(Records()); }

std::string Layout() {
  qvfmt::LayoutText t;
  // Rect{0, 0, 480, 640} covers the whole 640 × 480 screen.
  t.Control("Noname", Rect{0, 0, 480, 640}).Image(kBackgroundImage, 0);
  t.Control("TOPPOS", kCellOrigin);
  t.Control("CHECK_FLAG", kFlagTick).Image(kTickImage, 0);
  t.Control("CHECK_TERRITORY", kColourTick).Image(kTickImage, 0);
  t.Control("FLAG", kFlagToggle);
  t.Control("TERRITORY", kColourToggle);
  t.Control("FLAGIMAGE", kFlagImage).Image(kFlagImageFile, 0);
  t.Control("FLAGPOS", kFlagPos);
  const char* const names[4] = {"DB1", "DB2", "DB3", "DB4"};
  for (int i = 0; i < 4; ++i) t.Control(names[i], kSideButton[i]);
  return t.Text();
}

std::vector<uint8_t> Background() {
  EpfFrame f = qvfmt::BlankFrame(640, 480);
  qvfmt::FillBox(f, 0, 0, 480, 640, kParchment);
  // Flecks and a double border, so the parchment reads as a sheet.
  for (int row = 3; row < 477; row += 7)
    for (int col = (row * 13) % 11 + 3; col < 637; col += 17) qvfmt::PutPixel(f, row, col, kFleck);
  TerritoryFrameBox(f, Rect{2, 2, 478, 638}, ink::kDark);
  // The second outline is three pixels inside the first, giving the double border.
  TerritoryFrameBox(f, Rect{5, 5, 475, 635}, ink::kDark);
  qvfmt::DrawCentredText(f, 12, 0, 32, 640, "Territories", ink::kBlack);
  // The toggles: an empty box where the tick goes and the label beside it.
  for (const auto& [toggle, tick, label] :
       {std::tuple{kFlagToggle, kFlagTick, "Flags"}, std::tuple{kColourToggle, kColourTick, "Colours"}}) {
    // The box sits one pixel outside the tick rectangle, so the tick image lands inside it.
    TerritoryFrameBox(f, Rect{tick.top - 1, tick.left - 1, tick.bottom + 1, tick.right + 1}, ink::kBlack);
    // The label is centred vertically in the toggle and starts 8 pixels right of the tick.
    qvfmt::DrawText(f, toggle.top + (toggle.bottom - toggle.top - qvfmt::TextHeight()) / 2, tick.right + 8, label,
                    ink::kBlack);
  }
  // The side buttons: the side's colour and its name.
  const char* const sides[4] = {"Side 1", "Side 2", "Side 3", "Side 4"};
  for (int i = 0; i < 4; ++i) {
    const Rect& b = kSideButton[i];
    qvfmt::DrawBevel(f, b.top, b.left, b.bottom, b.right, false, ink::kFace);
    // An 8-row strip of the side's colour runs from top + 4, and the side's name is centred in the
    // space below it.
    qvfmt::FillBox(f, b.top + 4, b.left + 4, b.top + 12, b.right - 4, kSideInk[i]);
    qvfmt::DrawCentredText(f, b.top + 12, b.left, b.bottom, b.right, sides[i], ink::kBlack);
  }
  return qvfmt::BuildEpf({f}, 640, 480);
}

std::vector<uint8_t> Tick() {
  EpfFrame f = qvfmt::BlankFrame(kTickSize, kTickSize);
  // The short stroke is four 2 × 2 boxes stepping down and right from row 6, column 2.
  for (int i = 0; i < 4; ++i) qvfmt::FillBox(f, 6 + i, 2 + i, 8 + i, 4 + i, ink::kBlack);
  // The long stroke is six boxes stepping up and right from row 8, column 5, meeting the short
  // stroke's end.
  for (int i = 0; i < 6; ++i) qvfmt::FillBox(f, 8 - i, 5 + i, 10 - i, 7 + i, ink::kBlack);
  return qvfmt::BuildEpf({f}, kTickSize, kTickSize);
}

std::vector<uint8_t> Flags() {
  // Four frames a side, the cloth's lower edge waving: frame (side * 4 + f).
  std::vector<EpfFrame> frames;
  for (int side = 0; side < 4; ++side)
    for (int frame = 0; frame < 4; ++frame) {
      EpfFrame f = qvfmt::BlankFrame(kFlagWidth, kFlagHeight);
      // The pole is column 1, black from top to bottom.
      qvfmt::FillBox(f, 0, 1, kFlagHeight, 2, ink::kBlack);
      for (int col = 2; col < kFlagWidth - 1; ++col) {
        // Runs of three columns alternate between 0 and 1. Frame 0 gives column 2 a 0 and columns
        // 3 to 5 a 1; each later frame moves the pattern one column left.
        const int wave = ((col + frame) / 3) % 2;
        qvfmt::FillBox(f, 1 + wave, col, 10 + wave, col + 1, kSideInk[side]);
        qvfmt::PutPixel(f, 1 + wave, col, ink::kBlack);
        // Black top and bottom edges follow the cloth's shifted rows.
        qvfmt::PutPixel(f, 9 + wave, col, ink::kBlack);
      }
      frames.push_back(std::move(f));
    }
  return qvfmt::BuildEpf(frames, kFlagWidth, kFlagHeight);
}

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive) {
  // Only setoa.dat gets territory entries; every other archive gets none.
  if (archive != "setoa.dat") return {};
  return {
      {"bw_data.dat", TerritoryFile()}, {"lbworld.txt", TerritoryBytes(Layout())},
      {kBackgroundImage, Background()}, {kTickImage, Tick()},
      {kFlagImageFile, Flags()},
  };
}

std::vector<uint8_t> FieldMapPacket() {
  struct Entry {
    int32_t id;
    const char* text;
    uint8_t side;
    uint8_t held;
  };
  // There are six entries against five territory records, so kUnknown appears in the packet only.
  const Entry entries[] = {{kHome, "Home", kPlayerSide, 1},      {kNeighbour, "Neighbour", kPlayerSide, 1},
                           {kEnemy, "Enemy", kEnemySide, 1},     {kBeyondEnemy, "Beyond", kPlayerSide, 1},
                           {kOneWay, "One way", kPlayerSide, 1}, {kUnknown, "Unknown", kEnemySide, 1}};
  // Big-endian fields, u8-counted texts.
  std::vector<uint8_t> b;
  // The packet comes to 138 bytes: 10 of header plus 15 per entry plus 38 of names, so 256 is
  // never exceeded.
  b.reserve(256);
  const auto u8 = [&b](uint32_t v) { b.push_back(static_cast<uint8_t>(v)); };
  const auto u16 = [&u8](uint32_t v) {
    u8(v >> 8);
    u8(v);
  };
  const auto str8 = [&b, &u8](const std::string& text) {
    // Each text's length takes one byte.
    u8(static_cast<uint32_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
  };
  u8(0x2E);
  str8("World");
  // The entry count is taken from the array, 6, as one byte.
  u8(sizeof entries / sizeof entries[0]);
  u8(0);  // the current index
  u8(0);  // read by the field map only
  for (const Entry& e : entries) {
    // The id is written as its low 16 bits, followed by a zero u16.
    u16(static_cast<uint32_t>(e.id));
    u16(0);
    str8(e.text);
    // There are four u16 values per entry, from TravelValue with n from 1 to 4.
    for (int n = 1; n <= 4; ++n) u16(TravelValue(e.id, n));
    u8(e.side);
    u8(e.held);
  }
  return b;
}

}  // namespace territory_sample
