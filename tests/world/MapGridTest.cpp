/*
 * Exercises MapGrid's cell storage and the paths that fill it: server area packets (opcode 0x06),
 * row packets (0x3C), checksum challenges (0x3B) answered over the Socket link, and map files from
 * the adv archive or the program folder. Most tests start from a grid whose every cell holds a
 * 9/8/7 marker, so an unwritten cell can be told apart from one a packet wrote. A written cell's
 * floor encodes its own position. Cells are always read back through the Get*Tile accessors, which
 * give zero outside the grid. A test's stored checksum is compared with a fresh ComputeChecksum to
 * show when it is refreshed.
 */
#include "world/MapGrid.h"

#include <gtest/gtest.h>

#include "packet/SMap.h"
#include "packet/SMapPart.h"
#include "packet/SRequestCRC.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/FakeLink.h"
#include "support/formats/MapFileWriter.h"
#include "support/formats/PacketWriter.h"
#include "support/TempDir.h"
#include "world/MapChecksum.h"
#include "world/WorldTestSupport.h"

using worldtest::LogCatcher;
using worldtest::Parsed;
using worldtest::ScopedArchive;

namespace {

// A grid whose every cell holds a marker, so that a write shows.
MapGrid Marked(uint16_t width, uint16_t height) {
  // The size is set first so that LoadCells finds room for a file of exactly this size.
  MapGrid grid;
  grid.SetSize(width, height);
  qvfmt::MapFileWriter w(width, height);
  for (uint16_t y = 0; y < height; ++y)
    for (uint16_t x = 0; x < width; ++x) w.At(x, y) = {9, 8, 7};
  std::vector<uint8_t> bytes = w.Bytes();
  grid.LoadCells(bytes.data(), bytes.size(), "marks");
  return grid;
}

bool IsMark(const MapGrid& g, int x, int y) {
  return g.GetFloorTile(x, y) == 9 && g.GetWallTile1(x, y) == 8 && g.GetWallTile2(x, y) == 7;
}

// The cell a packet writes: floor from the position, walls fixed.
void PutCell(PacketWriter& w, int x, int y) { w.U16(0x100 * y + x + 1).U16(0x1111).U16(0x2222); }

// Builds an area packet: x, y, width and height as single bytes, then width × height cells in row
// order. Because the coordinates are single bytes, only values up to 255 fit.
std::vector<uint8_t> Area(int x0, int y0, int w, int h) {
  PacketWriter p(0x06);
  p.U8(x0).U8(y0).U8(w).U8(h);
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) PutCell(p, x, y);
  return p;
}

// Builds a row packet: a 16-bit row number, then cells starting at x 0. The row number is passed
// through as 16 bits, so 0x8000 keeps its top bit.
std::vector<uint8_t> Row(int y, int cells) {
  PacketWriter p(0x3C);
  p.U16(static_cast<uint16_t>(y));
  for (int x = 0; x < cells; ++x) PutCell(p, x, y);
  return p;
}

// The floor is 0x100·y + x + 1, which is never 0 and differs for every cell of the small grids
// used here.
bool Written(const MapGrid& g, int x, int y) {
  return g.GetFloorTile(x, y) == 0x100 * y + x + 1 && g.GetWallTile1(x, y) == 0x1111 && g.GetWallTile2(x, y) == 0x2222;
}

}  // namespace

TEST(MapGrid, QueriesOutsideTheGridGiveZero) {
  MapGrid none;
  // A grid that never had a size has no map number and no cells. Reads still return 0 instead of
  // failing.
  EXPECT_EQ(none.GetMapNumber(), MapGrid::kNoMap);
  EXPECT_FALSE(none.HasCells());
  EXPECT_EQ(none.GetFloorTile(0, 0), 0);
  MapGrid g = Marked(5, 4);
  EXPECT_TRUE(IsMark(g, 0, 0));
  EXPECT_TRUE(IsMark(g, 4, 3));
  // Every edge just outside the grid, plus a far negative x, must read as zero.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {5, 0}, {0, 4}, {5, 4}, {-100000, 2}}) {
    EXPECT_EQ(g.GetFloorTile(x, y), 0) << x << "," << y;
    EXPECT_EQ(g.GetWallTile1(x, y), 0);
    EXPECT_EQ(g.GetWallTile2(x, y), 0);
  }
  // After the cells are freed, reads go back to zero.
  g.FreeCells();
  EXPECT_EQ(g.GetFloorTile(0, 0), 0);
}

TEST(MapGrid, SizeBeyondTheBoundIsRefused) {
  LogCatcher log;
  MapGrid g;
  // A refused size leaves the width at 0 and allocates nothing. It warns with "refused".
  EXPECT_FALSE(g.SetSize(2048, 2048));
  EXPECT_EQ(g.GetWidth(), 0);
  EXPECT_FALSE(g.HasCells());
  EXPECT_TRUE(log.Warned("refused"));
  EXPECT_TRUE(g.SetSize(255, 255));
  EXPECT_EQ(g.GetFloorTile(254, 254), 0);
}

TEST(MapGrid, AreaIsClippedToTheGrid) {
  struct Case {
    const char* name;
    int x0, y0, w, h;
  } cases[] = {
      {"x 250 width 10 on a 256-wide map", 250, 1, 10, 2},
      {"below the last row", 3, 2, 2, 5},
      {"wholly outside", 0, 200, 3, 3},
      {"empty", 4, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCatcher log;
    MapGrid g = Marked(256, 4);
    Parsed<SMap> area(Area(c.x0, c.y0, c.w, c.h));
    ASSERT_TRUE(area.ok());
    // Even an area that writes no cell is accepted, so clipping is not a failure.
    EXPECT_TRUE(g.ApplyArea(*area));
    // Each accepted area logs exactly one trace line.
    EXPECT_EQ(log.traces, std::vector<std::string>{"DAZ got a newmap...\n"});
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 256; ++x) {
        // Bounds are unclipped, but the loops stop at the grid, so clipped cells can only show up
        // as an unexpected write inside it.
        const bool inside = x >= c.x0 && x < c.x0 + c.w && y >= c.y0 && y < c.y0 + c.h;
        ASSERT_EQ(inside ? Written(g, x, y) : IsMark(g, x, y), true) << x << "," << y;
      }
    const uint16_t sum = g.GetChecksum();
    // ApplyArea refreshes the stored checksum to the whole map's value.
    EXPECT_EQ(g.ComputeChecksum(), sum) << "the whole map's checksum follows an area";
  }
}

TEST(MapGrid, ShortAreaChangesNothing) {
  LogCatcher log;
  MapGrid g = Marked(8, 8);
  std::vector<uint8_t> bytes = Area(1, 1, 2, 2);
  // Dropping the last byte leaves the final cell incomplete, so the packet counts as truncated.
  bytes.pop_back();
  Parsed<SMap> area(bytes);
  ASSERT_TRUE(area->IsTruncated());
  // The area is refused as a whole. Its complete leading cells are not written either.
  EXPECT_FALSE(g.ApplyArea(*area));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_TRUE(IsMark(g, x, y));
  // The stored checksum is still 0, so the refused area did not recompute it.
  EXPECT_EQ(g.GetChecksum(), 0);
  EXPECT_TRUE(log.Warned("short"));
}

TEST(MapGrid, RowsAtTheEdges) {
  struct Case {
    const char* name;
    int row, cells;
    MapRowResult result;
    // Extra cells past the width are dropped, not carried into the next row.
    int written;  // cells written into the row, from x 0
  } cases[] = {
      {"first row", 0, 6, MapRowResult::Progress, 6},
      {"last row", 4, 6, MapRowResult::LastRow, 6},
      {"more cells than the width", 2, 9, MapRowResult::Progress, 6},
      {"fewer cells", 3, 4, MapRowResult::Progress, 4},
      {"no cells", 1, 0, MapRowResult::Progress, 0},
      {"above the grid", -1, 6, MapRowResult::Progress, 0},
      {"below the grid", 5, 6, MapRowResult::Progress, 0},
      {"row 0x8000 is negative", 0x8000, 6, MapRowResult::Progress, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCatcher log;
    MapGrid g = Marked(6, 5);
    Parsed<SMapPart> row(Row(c.row, c.cells));
    ASSERT_TRUE(row.ok());
    // Rows outside the grid still report Progress, not Refused.
    EXPECT_EQ(g.ApplyRow(*row), c.result);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        const bool written = y == c.row && x < c.written;
        ASSERT_TRUE(written ? Written(g, x, y) : IsMark(g, x, y)) << x << "," << y;
      }
    if (c.result == MapRowResult::LastRow) {
      const uint16_t sum = g.GetChecksum();
      // Only the last row fills in the stored checksum, and it matches the whole map's value.
      EXPECT_NE(sum, 0);
      EXPECT_EQ(g.ComputeChecksum(), sum);
    } else {
      EXPECT_EQ(g.GetChecksum(), 0) << "no checksum before the last row";
    }
    // "holds" is warned only for a row inside the grid with fewer cells than the width, including
    // the empty row.
    EXPECT_EQ(log.Warned("holds"), c.row >= 0 && c.row < 5 && c.cells < 6);
  }
}

TEST(MapGrid, OneRowMapAndTruncatedRow) {
  MapGrid g = Marked(3, 1);
  Parsed<SMapPart> only(Row(0, 3));
  // On a one-row grid, row 0 is also the last row.
  EXPECT_EQ(g.ApplyRow(*only), MapRowResult::LastRow) << "its only row is the last";

  LogCatcher log;
  MapGrid h = Marked(3, 2);
  // Only the opcode and one byte of the row number, so the header itself is cut.
  Parsed<SMapPart> cut(std::vector<uint8_t>{0x3C, 0x00});
  ASSERT_TRUE(cut->IsTruncated());
  EXPECT_EQ(h.ApplyRow(*cut), MapRowResult::Refused);
  EXPECT_TRUE(IsMark(h, 0, 0));
  EXPECT_FALSE(log.warnings.empty());
}

// Every prefix of a golden vector, from an exact-size heap buffer: nothing
// is read past the payload (ASan) and nothing outside the grid is written.
TEST(MapGrid, EveryPrefixOfTheGoldenPackets) {
  FakeLink link;
  // AnswerChallenge needs a link; without one it fails, as the challenge test below shows.
  Socket::SetLink(&link);
  const std::vector<std::vector<uint8_t>> golden = {Area(2, 1, 3, 2), Area(4, 3, 4, 4), Row(1, 6), Row(3, 7),
                                                    PacketWriter(0x3B).U16(0xBEEF)};
  for (const std::vector<uint8_t>& full : golden) {
    // Every prefix from the bare opcode up to the whole packet.
    for (size_t n = 1; n <= full.size(); ++n) {
      SCOPED_TRACE(testing::Message() << "opcode " << int{full[0]} << " prefix " << n);
      LogCatcher log;
      MapGrid g = Marked(6, 5);
      // An exact-size copy lets the address sanitiser catch any read past the prefix.
      const std::vector<uint8_t> prefix(full.begin(), full.begin() + static_cast<long>(n));
      bool truncated = false;
      switch (full[0]) {
        case 0x06: {
          Parsed<SMap> p(prefix);
          truncated = p->IsTruncated();
          EXPECT_EQ(g.ApplyArea(*p), !truncated);
          break;
        }
        case 0x3C: {
          Parsed<SMapPart> p(prefix);
          truncated = p->IsTruncated();
          // A row is refused only for a cut header. A row cut mid-cell is still applied.
          EXPECT_EQ(g.ApplyRow(*p) == MapRowResult::Refused, truncated);
          break;
        }
        default: {
          Parsed<SRequestCRC> p(prefix);
          truncated = p->IsTruncated();
          link.sent.clear();
          EXPECT_EQ(g.AnswerChallenge(*p), !truncated);
          // A successful answer sends exactly one packet. A refused one sends none.
          EXPECT_EQ(link.sent.size(), truncated ? 0u : 1u);
        }
      }
      // Rows need only the opcode and the 16-bit row number (3 bytes). Areas and challenges count
      // as truncated until every byte is there.
      EXPECT_EQ(truncated, n < (full[0] == 0x3C ? 3u : full.size()));
      int changed = 0;
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) changed += !IsMark(g, x, y);
      // A truncated packet writes no cell and always warns.
      if (truncated) {
        EXPECT_EQ(changed, 0);
        EXPECT_FALSE(log.warnings.empty());
      }
    }
  }
  // Clears the link so later tests start without one.
  Socket::SetLink(nullptr);
}

TEST(MapGrid, ChallengeAnswerGoesThroughTheLink) {
  FakeLink link;
  MapGrid g;
  Parsed<SRequestCRC> challenge(PacketWriter(0x3B).U16(0x1234));
  // Fails while no link is set.
  EXPECT_FALSE(g.AnswerChallenge(*challenge)) << "no link";
  Socket::SetLink(&link);
  EXPECT_TRUE(g.AnswerChallenge(*challenge));
  Socket::SetLink(nullptr);
  // From 0: the challenge's bytes in wire order, then two zero bytes.
  uint16_t expected = 0;
  for (uint8_t b : {0x12, 0x34, 0x00, 0x00}) expected = Crc16Step(b, expected);
  ASSERT_EQ(link.sent.size(), 1u);
  // The reply is opcode 0x45 followed by the answer, high byte first.
  EXPECT_EQ(link.sent[0], (std::vector<uint8_t>{0x45, static_cast<uint8_t>(expected >> 8),
                                                static_cast<uint8_t>(expected)}));
  EXPECT_EQ(MapGrid::ChallengeAnswer(0x1234), expected);
  // For these three challenges the answer differs from the challenge itself.
  for (uint16_t c : {0x0001, 0x1234, 0xFFFF}) EXPECT_NE(MapGrid::ChallengeAnswer(c), c) << "never an echo";
}

TEST(MapGrid, MapEntries) {
  qvfmt::MapFileWriter five(5, 3), three(3, 3), seven(7, 4);
  for (qvfmt::MapFileWriter* w : {&five, &three, &seven})
    for (uint16_t y = 0; y < w->Height(); ++y)
      for (uint16_t x = 0; x < w->Width(); ++x) w->At(x, y) = {static_cast<uint16_t>(100 * y + x + 1), 5, 6};
  ScopedArchive adv(GetAdvArchive(), {{"000001.map", five.Bytes()},
                                      {"000002.map", five.Bytes(5, 3, 4 + 6 * 15 - 1)},
                                      {"000003.map", three.Bytes()},
                                      {"000004.map", seven.Bytes()},
                                      {"000005.map", {0, 5, 0}}});
  auto floorOf = [](int x, int y) { return 100 * y + x + 1; };
  struct Case {
    const char* name;
    uint16_t number;
    int fileWidth, fileHeight, cellsPresent;
    const char* warning;
  } cases[] = {
      {"whole", 1, 5, 3, 15, nullptr},
      {"short by one byte", 2, 5, 3, 14, "holds 14 of its 5 x 3 cells"},
      {"narrower: rows stay in place", 3, 3, 3, 9, "is 3 x 3, the map 5 x 3"},
      {"wider and taller: clipped", 4, 7, 4, 28, "is 7 x 4, the map 5 x 3"},
      {"no header", 5, 0, 0, 0, "has no header"},
      {"missing", 6, 0, 0, 0, "000006.map is not in adv.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCatcher log;
    MapGrid g = Marked(5, 3);
    // Every case returns 1, even a missing entry or an unreadable header, and the requested map
    // number is kept.
    EXPECT_EQ(g.LoadFromArchive(c.number), 1);
    EXPECT_EQ(g.GetMapNumber(), c.number);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        // A cell is copied when it lies inside the file's own width and height and its row-major
        // index in the file is below the count present. A narrower file therefore fills each row
        // from x 0 and leaves the rest marked.
        const bool copied = x < c.fileWidth && y < c.fileHeight && y * c.fileWidth + x < c.cellsPresent;
        if (copied) {
          ASSERT_EQ(g.GetFloorTile(x, y), floorOf(x, y)) << x << "," << y;
          ASSERT_EQ(g.GetWallTile2(x, y), 6);
        } else {
          ASSERT_TRUE(IsMark(g, x, y)) << x << "," << y;
        }
      }
    if (c.warning)
      EXPECT_TRUE(log.Warned(c.warning)) << (log.warnings.empty() ? "" : log.warnings[0]);
    else
      EXPECT_TRUE(log.warnings.empty());
  }
}

TEST(MapGrid, LooseMapFiles) {
  TempDir dir;
  // Loose files are looked up in the program folder, here the temporary directory.
  plat::SetProgramFolder(dir.Path());
  qvfmt::MapFileWriter same(4, 2), other(5, 2);
  same.FillFloor(3);
  other.FillFloor(4);
  const std::vector<uint8_t> whole = same.Bytes(), shorter = same.Bytes(4, 2, whole.size() - 1),
                             wider = other.Bytes();
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("same.map"), whole.data(), whole.size()));
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("short.map"), shorter.data(), shorter.size()));
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("wider.map"), wider.data(), wider.size()));
  LogCatcher log;
  struct Case {
    const char* path;
    int result;
  } cases[] = {{".\\SAME.map", 1}, {"short.map", 0}, {"wider.map", 0}, {"missing.map", 0}, {"..\\same.map", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    MapGrid g = Marked(4, 2);
    EXPECT_EQ(g.LoadFromFile(c.path), c.result);
    // Cell (3, 1) is the last cell, so a load that copied anything would have overwritten it.
    EXPECT_EQ(g.GetFloorTile(3, 1), c.result ? 3 : 9) << "a refused file leaves the cells";
  }
  // Restores the program folder for later tests.
  plat::SetProgramFolder(".");
}
