#include "world/MapChecksum.h"

#include <gtest/gtest.h>

#include <vector>

#include "world/MapGrid.h"

namespace {

uint16_t Feed(const std::vector<uint8_t>& bytes, uint16_t crc = 0) {
  for (uint8_t b : bytes) crc = Crc16Step(b, crc);
  return crc;
}

// The common table-driven form, to show that ours is not it.
uint16_t Xmodem(const std::vector<uint8_t>& bytes) {
  uint16_t crc = 0;
  for (uint8_t b : bytes) {
    uint16_t t = static_cast<uint16_t>(((crc >> 8) ^ b) << 8);
    for (int i = 0; i < 8; ++i) t = static_cast<uint16_t>((t & 0x8000) ? (t << 1) ^ 0x1021 : t << 1);
    crc = static_cast<uint16_t>((crc << 8) ^ t);
  }
  return crc;
}

}  // namespace

TEST(Crc16Step, DataByteEntersAfterTheLookup) {
  struct Case {
    std::vector<uint8_t> bytes;
    uint16_t ours;
  } cases[] = {
      {{}, 0x0000},
      {{0x01}, 0x0001},                 // the byte lands in the low end
      {{0x01, 0x00}, 0x0100},           // and shifts up
      {{0x01, 0x00, 0x00}, 0x1021},     // T[1] once it leaves the top
      {{0x01, 0, 0, 0, 0, 0}, 0x76B4},  // the one-cell map of floor 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    EXPECT_EQ(Feed(c.bytes), c.ours);
  }
  EXPECT_EQ(Xmodem({0x01}), 0x1021);
  EXPECT_NE(Feed({0x01}), Xmodem({0x01}));
  EXPECT_EQ(Xmodem({'1', '2', '3', '4', '5', '6', '7', '8', '9'}), 0x31C3) << "the XMODEM check value";
}

TEST(Crc16Step, SwapBytes16) {
  uint16_t v = 0x12AB;
  SwapBytes16(v);
  EXPECT_EQ(v, 0xAB12);
}

TEST(MapGridChecksum, WholeMapAndRectangles) {
  MapGrid grid;
  EXPECT_EQ(grid.ComputeChecksum(), 0) << "no cells";
  grid.SetSize(0, 0);
  EXPECT_EQ(grid.ComputeChecksum(), 0);
  grid.SetSize(1, 1);
  EXPECT_EQ(grid.ComputeChecksum(), 0) << "a zero cell from 0";
  uint8_t file[] = {0, 1, 0, 1, 0, 1, 0, 0, 0, 0};
  grid.LoadCells(file, sizeof file, "test");
  EXPECT_EQ(grid.ComputeChecksum(), 0x76B4);
  EXPECT_EQ(grid.GetChecksum(), 0x76B4);
  // Cells outside the map count as zero, in row order.
  EXPECT_EQ(grid.ComputeChecksum(Rect{-1, 0, 1, 1}), Feed({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(grid.ComputeChecksum(Rect{0, 0, 1, 2}), Feed({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(grid.GetChecksum(), Feed({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Low byte first within each tile, floor, wall 1, wall 2.
  uint8_t walls[] = {0, 1, 0, 1, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  grid.LoadCells(walls, sizeof walls, "test");
  EXPECT_EQ(grid.ComputeChecksum(), Feed({0x02, 0x01, 0x04, 0x03, 0x06, 0x05}));
}
