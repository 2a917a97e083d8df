/*
 * Checks the server list through its ways in and out: the uncompressed wire form, zlib data with
 * or without a 16-bit length in front, and the text tables. "mServer2.tbl" is both read and
 * written, while the older "mServer.tbl" is only read. Replacing from compressed data keeps the
 * reserved value and the selection while it still fits, and saves the table; bad input leaves the
 * old list and its file as they were. The checksum form, the pair swap of text and the semicolon
 * split are checked on their own.
 */
#include "screens/ServerList.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "screens/ScreensFixture.h"
#include "support/formats/ServerListWriter.h"

using qvfmt::ServerRow;

namespace {

// Rows(n) makes n rows with ids from 1, consecutive addresses and ports, names from server0
// onward, the gateway flag set only on the first row, and a one-space description.
class ServerListTest : public ScreensFixture {
 protected:
  static std::vector<ServerRow> Rows(int n) {
    std::vector<ServerRow> rows;
    for (int i = 0; i < n; ++i)
      rows.push_back({static_cast<uint8_t>(i + 1), 0x0A000000u + i, static_cast<uint16_t>(2610 + i),
                      "server" + std::to_string(i), static_cast<uint8_t>(i == 0), " "});
    return rows;
  }
  static void ExpectRows(const ServerList& list, const std::vector<ServerRow>& rows) {
    ASSERT_EQ(list.entries.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(list.entries[i].id, rows[i].id);
      EXPECT_EQ(list.entries[i].address, rows[i].address);
      EXPECT_EQ(list.entries[i].port, rows[i].port);
      EXPECT_EQ(list.entries[i].name, rows[i].name);
      EXPECT_EQ(list.entries[i].gateway, rows[i].gateway);
      EXPECT_EQ(list.entries[i].description, rows[i].description);
    }
  }
};

// SwapPairs leaves the first character and swaps each following pair, so "abcde" becomes a, cb,
// ed; applying it twice restores the text.
TEST_F(ServerListTest, PairSwap) {
  struct Case {
    const char* plain;
    const char* stored;
  } cases[] = {{"", ""}, {"a", "a"}, {"ab", "ab"}, {"abc", "acb"}, {"abcde", "acbed"}, {"abcdef", "acbedf"}};
  for (const Case& c : cases) {
    std::string s = c.plain;
    ServerList::SwapPairs(s);
    EXPECT_EQ(s, c.stored) << c.plain;
    ServerList::SwapPairs(s);
    EXPECT_EQ(s, c.plain);
  }
  ServerList list;
  list.SetFromWire(qvfmt::BuildServerListWire(Rows(1)).data(), qvfmt::BuildServerListWire(Rows(1)).size());
  // Swapping the name server0 gives s, re, ev, 0r, which is "sreev0r".
  list.SwapTextPairs();
  EXPECT_EQ(list.entries[0].name, "sreev0r");
}

// What the program writes it reads back whole: a negative-looking address,
// double-byte names, a tooltip, a terms text with line breaks.
TEST_F(ServerListTest, TableFileRoundTrip) {
  ServerList list;
  list.reserved = 9;
  list.selected = 1;
  std::vector<ServerRow> rows = {
      {1, 0xC0A80001, 2610, "가나다;빠른 서버", 1, " "},
      {2, 0x7F000001, 65535, "  blank start", 0, "약관\r\nline two\nend"},
      {3, 0x0A000003, 0, "", 0, ""},
  };
  std::vector<uint8_t> wire = qvfmt::BuildServerListWire(rows);
  ASSERT_TRUE(list.SetFromWire(wire.data(), wire.size()));
  // The terms description with line breaks is set through SetDescription and must read back
  // unchanged.
  list.entries[1].SetDescription(rows[1].description);
  list.entries[2].description.clear();
  rows[2].description = "";
  ASSERT_TRUE(list.Save());
  std::string text = Read("mServer2.tbl");
  // The head is reserved 9, count 3, then id 1. The address 0xC0A80001 is 3232235521 unsigned;
  // written as a signed 32-bit number it is 3232235521 - 4294967296 = -1062731775.
  EXPECT_EQ(text.substr(0, 22), "9\r\n3\r\n1\r\n-1062731775\r\n");
  ServerList back;
  ASSERT_TRUE(back.LoadTable2());
  EXPECT_EQ(back.reserved, 9);
  EXPECT_EQ(back.selected, 1);
  ExpectRows(back, rows);
  // The file is what the table writer makes of the same rows, apart from
  // the stored line breaks.
  rows[1].description = "";
  back.entries[1].description.clear();
  ASSERT_TRUE(back.Save());
  EXPECT_EQ(Read("mServer2.tbl"), qvfmt::BuildServerTable(9, rows, 1, true));
}

// A list that was never loaded has no entry array and cannot be saved. Loading a zero-entry file
// gives it an empty array, and saving that writes the same three lines back.
TEST_F(ServerListTest, EmptyListKeepsItsEntryArray) {
  Write("mServer2.tbl", "0\r\n0\r\n255\r\n");
  ServerList list;
  EXPECT_FALSE(list.Save());  // no entry array yet
  EXPECT_FALSE(list.HasEntryArray());
  list.Load();
  EXPECT_TRUE(list.HasEntryArray());
  EXPECT_EQ(list.Count(), 0);
  std::filesystem::remove(HostPath("mServer2.tbl"));
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(Read("mServer2.tbl"), "0\r\n0\r\n255\r\n");
}

TEST_F(ServerListTest, OlderTableIsReadAndNeverWritten) {
  std::vector<ServerRow> rows = Rows(2);
  for (auto& r : rows) r.gateway = 0;
  const std::string old = qvfmt::BuildServerTable(4, rows, 0, false);
  Write("mServer.tbl", old);
  ServerList list;
  list.Load();
  ExpectRows(list, rows);
  EXPECT_EQ(list.reserved, 4);
  EXPECT_EQ(list.selected, 0);
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(Read("mServer2.tbl"), qvfmt::BuildServerTable(4, rows, 0, true));
  EXPECT_EQ(Read("mServer.tbl"), old);
}

// A damaged "mServer2.tbl" is not taken; the older file is tried instead and
// otherwise the list stays empty.
TEST_F(ServerListTest, DamagedTableFiles) {
  const std::string good = qvfmt::BuildServerTable(0, Rows(2), 1, true);
  const std::string cases[] = {
      "",
      "0\r\n",
      "0\r\n3\r\n",                                   // count larger than the entries present
      good.substr(0, good.size() - 3),                // selected missing
      "0\r\n256\r\n",                                 // count out of range
      "x\r\n0\r\n255\r\n",                            // not a number
      "0\r\n1\r\n1\r\n2\r\n70000\r\n0\r\nn\r\nd\r\n255\r\n",  // port out of range
      "0\r\n1\r\n1\r\n2\r\n3 4\r\n0\r\nn\r\nd\r\n255\r\n",    // two numbers on a line
  };
  // With mServer.tbl removed, the damaged file alone leaves no entry array and no selection. Once
  // an older table with one row is present, Load falls back to it.
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    Write("mServer2.tbl", text);
    std::filesystem::remove(HostPath("mServer.tbl"));
    ServerList list;
    list.Load();
    EXPECT_FALSE(list.HasEntryArray());
    EXPECT_EQ(list.selected, ServerList::kNoSelection);
    Write("mServer.tbl", qvfmt::BuildServerTable(0, Rows(1), 0, false));
    list.Load();
    EXPECT_EQ(list.Count(), 1);
  }
}

// Five rows with reserved 7 and selection 2 are replaced by three rows from compressed data. Both
// values are kept because index 2 still exists, and the new rows are saved.
TEST_F(ServerListTest, ReplacementFromTheWireKeepsReservedAndSelection) {
  Write("mServer2.tbl", qvfmt::BuildServerTable(7, Rows(5), 2, true));
  ServerList list;
  list.Load();
  ASSERT_EQ(list.Count(), 5);
  std::vector<ServerRow> three = Rows(3);
  three[2].name = "새 서버";
  ASSERT_TRUE(list.SetFromCompressed(qvfmt::WithLength16(qvfmt::ZlibCompress(qvfmt::BuildServerListWire(three))).data(),
                                     qvfmt::WithLength16(qvfmt::ZlibCompress(qvfmt::BuildServerListWire(three))).size()));
  ExpectRows(list, three);
  EXPECT_EQ(list.reserved, 7);
  EXPECT_EQ(list.selected, 2);
  EXPECT_EQ(Read("mServer2.tbl"), qvfmt::BuildServerTable(7, three, 2, true));  // saved

  // A shorter list cannot leave the selection pointing past its end.
  std::vector<uint8_t> zlib = qvfmt::ZlibCompress(qvfmt::BuildServerListWire(Rows(2)));
  // Two rows leave index 2 past the end, so the selection is cleared and Selected returns null.
  ASSERT_TRUE(list.SetFromZlib(zlib.data(), zlib.size()));
  EXPECT_EQ(list.selected, ServerList::kNoSelection);
  EXPECT_EQ(list.Selected(), nullptr);
}

// 255 rows with 255-byte names make a wire form well over 2048 bytes, and every row must come back
// whole.
TEST_F(ServerListTest, LongListIsTakenWhole) {
  std::vector<ServerRow> rows;
  for (int i = 0; i < 255; ++i)
    rows.push_back({static_cast<uint8_t>(i), uint32_t(i), 1, std::string(255, char('a' + i % 26)), 0, " "});
  std::vector<uint8_t> wire = qvfmt::BuildServerListWire(rows);
  ASSERT_GT(wire.size(), 2048u);
  std::vector<uint8_t> zlib = qvfmt::ZlibCompress(wire);
  ServerList list;
  ASSERT_TRUE(list.SetFromZlib(zlib.data(), zlib.size()));
  ExpectRows(list, rows);
}

// Bad server data never reaches the list: the old list and its file stay.
TEST_F(ServerListTest, MalformedWireDataKeepsTheOldList) {
  // Each case reloads the same two-row table and offers bad compressed data. The call fails, and
  // the rows, the selection and the file stay as they were; the last two checks refuse null data.
  const std::vector<ServerRow> old = Rows(2);
  const std::vector<uint8_t> goodWire = qvfmt::BuildServerListWire(Rows(3));
  const std::vector<uint8_t> goodZlib = qvfmt::ZlibCompress(goodWire);
  auto wire = [](std::vector<uint8_t> w) { return qvfmt::WithLength16(qvfmt::ZlibCompress(w)); };
  std::vector<uint8_t> badChecksum = goodZlib;
  badChecksum.back() ^= 1;
  // A 256-byte name is one byte longer than the longest name accepted.
  std::vector<uint8_t> longName = qvfmt::BuildServerListWire({{1, 1, 1, std::string(256, 'n'), 0, " "}});
  struct Case {
    const char* what;
    std::vector<uint8_t> payload;
  } cases[] = {
      {"nothing", {}},
      {"one length byte", {0x00}},
      {"length past the payload", {0x00, 0x10, 0x78, 0x9C}},
      {"zero length", {0x00, 0x00}},
      {"not zlib", qvfmt::WithLength16({1, 2, 3, 4, 5, 6})},
      {"zlib cut short", qvfmt::WithLength16(std::vector<uint8_t>(goodZlib.begin(), goodZlib.end() - 4))},
      {"zlib check value wrong", qvfmt::WithLength16(badChecksum)},
      {"empty decompressed data", wire({})},
      {"count larger than the entries", wire({3, 1, 0, 0, 0, 1, 0, 1, 'a', 0, 0})},
      {"entry cut inside the address", wire({1, 1, 0, 0})},
      {"name without its zero", wire({1, 1, 0, 0, 0, 1, 0, 1, 'a', 'b'})},
      {"gateway flag missing", wire({1, 1, 0, 0, 0, 1, 0, 1, 'a', 0})},
      {"name longer than 255 bytes", wire(longName)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("mServer2.tbl", qvfmt::BuildServerTable(3, old, 1, true));
    ServerList list;
    list.Load();
    EXPECT_FALSE(list.SetFromCompressed(c.payload.data(), c.payload.size()));
    ExpectRows(list, old);
    EXPECT_EQ(list.selected, 1);
    EXPECT_EQ(Read("mServer2.tbl"), qvfmt::BuildServerTable(3, old, 1, true));
  }
  ServerList list;
  EXPECT_FALSE(list.SetFromZlib(nullptr, 0));
  EXPECT_FALSE(list.SetFromWire(nullptr, 5));
}

// The checksum form is the count byte, then for each entry the low id byte, the address and port
// with the high byte first, and the name with its zero, without the gateway flag. An empty list is
// the single byte 0, and Checksum is zlib's crc32 of the form starting from 0.
TEST_F(ServerListTest, ChecksumFormLeavesOutTheGatewayFlags) {
  ServerList list;
  const uint8_t zero = 0;
  EXPECT_EQ(list.ChecksumForm(), std::vector<uint8_t>{0});
  EXPECT_EQ(list.Checksum(), crc32(0, &zero, 1));
  std::vector<ServerRow> rows = {{0x12, 0x01020304, 0x0A32, "ab", 1, " "}};
  std::vector<uint8_t> wire = qvfmt::BuildServerListWire(rows);
  ASSERT_TRUE(list.SetFromWire(wire.data(), wire.size()));
  // 0x312 puts only 0x12 into the form.
  list.entries[0].id = 0x312;  // only the low byte counts
  const std::vector<uint8_t> form = {1, 0x12, 1, 2, 3, 4, 0x0A, 0x32, 'a', 'b', 0};
  EXPECT_EQ(list.ChecksumForm(), form);
  EXPECT_EQ(list.Checksum(), crc32(0, form.data(), form.size()));
}

// With writes refused, the new rows are still taken in memory, Save reports failure, and the old
// file keeps its text.
TEST_F(ServerListTest, UnwritableTableIsReportedWithoutEndingTheProgram) {
  const std::string old = qvfmt::BuildServerTable(0, Rows(2), 0, true);
  Write("mServer2.tbl", old);
  BlockWrites("mServer2.tbl");
  ServerList list;
  list.Load();
  std::vector<uint8_t> wire = qvfmt::BuildServerListWire(Rows(4));
  EXPECT_TRUE(list.SetFromWire(wire.data(), wire.size()));  // taken in memory
  EXPECT_EQ(list.Count(), 4);
  EXPECT_FALSE(list.Save());
  EXPECT_EQ(Read("mServer2.tbl"), old);
}

// Splits at the first semicolon only; without one, the rest is empty.
TEST_F(ServerListTest, SplitAtSemicolon) {
  std::string copy, rest;
  SplitAtSemicolon("name;tip;more", copy, rest);
  EXPECT_EQ(copy, "name");
  EXPECT_EQ(rest, "tip;more");
  SplitAtSemicolon("plain", copy, rest);
  EXPECT_EQ(copy, "plain");
  EXPECT_EQ(rest, "");
}

}  // namespace
