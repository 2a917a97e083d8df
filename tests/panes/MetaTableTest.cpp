// The server data tables' rows and fields, the body and 0x6F readers, the
// 0x7B requests, the cache names and a bounded mutation run of the readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panes/MetaTable.h"
#include "panes/MetaTableCache.h"
#include "panes/MetaTablePacket.h"
#include "support/FuzzMutations.h"
#include "support/FuzzSeeds.h"
#include "support/MetaTableFuzz.h"
#include "support/formats/MetaTableWriter.h"
#include "support/formats/ServerListWriter.h"

namespace {

// Three rows go in and two come back out: the middle row has an empty key, so the parser reads
// past it and drops it. The last row's empty middle field must survive the round trip as an empty
// string.
std::vector<uint8_t> MetaGoldenBody() {
  return qvfmt::BuildMetaTableBody({{"12", {"dusk"}}, {"", {"skipped", "too"}}, {"dusk_1", {"0", "", "20"}}});
}

// Builds each part from an explicit pointer and length, so embedded zeros are kept. A null row
// prints as "null", so a missing row shows up as a readable mismatch instead of a crash.
std::string MetaRowText(const MetaRow* row) {
  if (!row) return "null";
  std::string s = std::string(row->GetKey(), static_cast<size_t>(row->GetKeyLength())) + ":";
  for (int32_t f = 0; f < row->GetFieldCount(); ++f)
    s += (f ? "," : "") + std::string(row->GetField(f), static_cast<size_t>(row->GetFieldLength(f)));
  return s;
}

// A field keeps a terminating zero one past its length, even when the bytes before it contain a
// zero. Setting a field past the end grows the row, and reading out of range gives null with
// length 0. SetFieldCount both shrinks and grows the row, and any field it adds is empty.
TEST(MetaRows, FieldsKeepTheirZeroAndIndexesOutOfRangeGiveNothing) {
  MetaField field("abc", 3);
  EXPECT_EQ(field.Length(), 3);
  EXPECT_STREQ(field.Data(), "abc");
  field.Assign("xyz", -4);  // a negative length counts as 0
  EXPECT_EQ(field.Length(), 0);
  EXPECT_STREQ(field.Data(), "");
  field.Assign(nullptr, 0);
  EXPECT_STREQ(field.Data(), "");
  const uint8_t inner[] = {'a', 0, 'b'};
  field.Assign(inner, 3);
  // The copy keeps all three bytes, including the zero in the middle, and still ends in a
  // terminator.
  MetaField copy = field;
  EXPECT_EQ(copy.Length(), 3);
  EXPECT_EQ(copy.Data()[2], 'b');
  EXPECT_EQ(copy.Data()[3], '\0');

  MetaRow row("key", 3);
  EXPECT_STREQ(row.GetKey(), "key");
  EXPECT_EQ(row.GetKeyLength(), 3);
  EXPECT_EQ(row.SetField(2, "two", 3), 2u);  // grows to three fields, the new ones empty
  ASSERT_EQ(row.GetFieldCount(), 3);
  EXPECT_STREQ(row.GetField(0), "");
  EXPECT_STREQ(row.GetField(2), "two");
  // -1 and INT32_MIN probe the negative side, and 3 is one past the last field. INT32_MIN also
  // catches a check that negates the index.
  for (int32_t i : {-1, 3, 1000, INT32_MIN}) {
    EXPECT_EQ(row.GetField(i), nullptr) << i;
    EXPECT_EQ(row.GetFieldLength(i), 0) << i;
  }
  row.SetFieldCount(1);
  EXPECT_EQ(row.GetFieldCount(), 1);
  EXPECT_EQ(row.GetField(2), nullptr);
  row.SetFieldCount(4);
  EXPECT_EQ(row.GetFieldCount(), 4);
  EXPECT_STREQ(row.GetField(3), "");
  row.SetField(MetaRow::kMaxFields, "x", 1);  // beyond what a body can carry: nothing
  EXPECT_EQ(row.GetFieldCount(), 4);
}

// On an empty table, FirstRow reports false and still resets the cursor from 7 to 0. NextRow skips
// null slots and leaves the cursor one past the row it returned: "a" sits in slot 1, so the cursor
// becomes 2. Once the rows run out, the cursor equals the slot count, 6.
TEST(MetaRows, NextRowPassesOverEmptySlots) {
  MetaTable table;
  uint32_t cursor = 7;
  EXPECT_FALSE(table.FirstRow(cursor));
  EXPECT_EQ(cursor, 0u);
  EXPECT_EQ(table.NextRow(cursor), nullptr);
  table.AppendRow(nullptr);
  table.AppendRow(std::make_unique<MetaRow>("a", 1));
  table.AppendRow(nullptr);
  table.AppendRow(nullptr);
  table.AppendRow(std::make_unique<MetaRow>("b", 1));
  table.AppendRow(nullptr);
  EXPECT_EQ(table.GetRowCount(), 6u);
  // A null slot reads as nullptr, the same as an index outside 0..5.
  EXPECT_EQ(table.GetRow(0), nullptr);
  EXPECT_EQ(table.GetRow(-1), nullptr);
  EXPECT_EQ(table.GetRow(6), nullptr);
  ASSERT_TRUE(table.FirstRow(cursor));
  EXPECT_EQ(MetaRowText(table.NextRow(cursor)), "a:");
  EXPECT_EQ(cursor, 2u);
  EXPECT_EQ(MetaRowText(table.NextRow(cursor)), "b:");
  EXPECT_EQ(table.NextRow(cursor), nullptr);
  EXPECT_EQ(cursor, 6u);
}

// A body with zero rows still parses to a real, empty table rather than to null.
TEST(MetaTableBody, ARowWithAnEmptyKeyIsReadOverAndDropped) {
  const std::vector<uint8_t> body = MetaGoldenBody();
  auto table = ParseMetaTableBody(body.data(), body.size());
  ASSERT_TRUE(table);
  ASSERT_EQ(table->GetRowCount(), 2u);
  EXPECT_EQ(MetaRowText(table->GetRow(0)), "12:dusk");
  EXPECT_EQ(MetaRowText(table->GetRow(1)), "dusk_1:0,,20");
  const std::vector<uint8_t> none = qvfmt::BuildMetaTableBody({});
  auto empty = ParseMetaTableBody(none.data(), none.size());
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetRowCount(), 0u);
}

// Every strict prefix, down to nothing passed as nullptr, must be refused. Each lie sets a count
// or length to all 0xFF bytes, so it claims 255 or 65535 whatever the byte order, far more than
// the bytes that follow.
TEST(MetaTableBody, EveryPrefixAndEveryLyingCountIsRefused) {
  const std::vector<uint8_t> body = MetaGoldenBody();
  for (size_t n = 0; n < body.size(); ++n) {
    std::vector<uint8_t> cut(body.begin(), body.begin() + static_cast<long>(n));
    EXPECT_EQ(ParseMetaTableBody(cut.empty() ? nullptr : cut.data(), cut.size()), nullptr) << n;
  }
  struct Lie {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
  };
  // Offsets into the golden body: u16 R at 0; row 0: K at 2, key at 3, F at 5,
  // field 0's M at 7.
  const Lie lies[] = {
      {"row count", 0, {0xFF, 0xFF}},
      {"key length", 2, {0xFF}},
      {"field count", 5, {0xFF, 0xFF}},
      {"field length", 7, {0xFF, 0xFF}},
  };
  for (const Lie& lie : lies) {
    std::vector<uint8_t> bad = body;
    // Patches a copy, so each lie is tested alone against an otherwise intact body.
    for (size_t i = 0; i < lie.bytes.size(); ++i) bad[lie.at + i] = lie.bytes[i];
    EXPECT_EQ(ParseMetaTableBody(bad.data(), bad.size()), nullptr) << lie.what;
  }
}

// A table packet yields its name, the CRC of the uncompressed body and the body still compressed.
// A directory keeps an empty name and a full 32-bit CRC.
TEST(MetaTablePacketReader, ReadsTablesAndDirectoriesAndRefusesEveryPrefix) {
  const std::vector<uint8_t> body = MetaGoldenBody();
  const std::vector<uint8_t> table = qvfmt::BuildMetaTablePacket("Light", body);
  meta_packet::Packet p;
  ASSERT_EQ(meta_packet::Read(table.data(), table.size(), &p), meta_packet::Kind::Table);
  EXPECT_EQ(p.name, "Light");
  EXPECT_EQ(p.crc, qvfmt::MetaBodyCrc(body));
  EXPECT_EQ(p.body, qvfmt::ZlibCompress(body));

  const std::vector<uint8_t> dir = qvfmt::BuildMetaDirectoryPacket({{"Light", 5}, {"", 6}, {"SItemDes", 0xDEADBEEF}});
  ASSERT_EQ(meta_packet::Read(dir.data(), dir.size(), &p), meta_packet::Kind::Directory);
  ASSERT_EQ(p.directory.size(), 3u);
  EXPECT_EQ(p.directory[0].name, "Light");
  EXPECT_EQ(p.directory[1].name, "");
  EXPECT_EQ(p.directory[1].crc, 6u);
  EXPECT_EQ(p.directory[2].crc, 0xDEADBEEFu);

  // The prefixes start at one byte, because an empty input is covered below as Other. Each refusal
  // must leave name, body and directory empty, even though the earlier successful reads had filled
  // them.
  for (const auto* golden : {&table, &dir}) {
    for (size_t n = 1; n < golden->size(); ++n) {
      std::vector<uint8_t> cut(golden->begin(), golden->begin() + static_cast<long>(n));
      EXPECT_EQ(meta_packet::Read(cut.data(), cut.size(), &p), meta_packet::Kind::Refused) << n;
      EXPECT_TRUE(p.name.empty() && p.body.empty() && p.directory.empty());
    }
  }
  std::vector<uint8_t> lyingCount = dir;
  lyingCount[3] = 4;  // four lines announced, three sent
  EXPECT_EQ(meta_packet::Read(lyingCount.data(), lyingCount.size(), &p), meta_packet::Kind::Refused);
  std::vector<uint8_t> lyingLength = table;
  // 7 + 5 steps past the five-byte name "Light".
  lyingLength[7 + 5] = 0xFF;  // N's high byte
  EXPECT_EQ(meta_packet::Read(lyingLength.data(), lyingLength.size(), &p), meta_packet::Kind::Refused);

  // An empty table name has its own result, distinct from a refused packet. An unknown kind byte,
  // a different opcode and a null input all give Other rather than Refused.
  const std::vector<uint8_t> noName = {0x6F, 0, 0};
  EXPECT_EQ(meta_packet::Read(noName.data(), noName.size(), &p), meta_packet::Kind::EmptyName);
  const std::vector<uint8_t> otherKind = {0x6F, 2, 1, 2, 3};
  EXPECT_EQ(meta_packet::Read(otherKind.data(), otherKind.size(), &p), meta_packet::Kind::Other);
  const std::vector<uint8_t> otherOpcode = {0x6E, 0, 1, 'x'};
  EXPECT_EQ(meta_packet::Read(otherOpcode.data(), otherOpcode.size(), &p), meta_packet::Kind::Other);
  EXPECT_EQ(meta_packet::Read(nullptr, 0, &p), meta_packet::Kind::Other);
}

// Output of exactly kInflateLimit bytes succeeds, while one byte more fails and leaves out empty.
// A stream cut short by three bytes also fails. The digits check that Crc32 gives the standard
// CRC-32 check value for "123456789".
TEST(MetaTablePacketReader, InflatesOnlyIntoTheLimit) {
  std::vector<uint8_t> buffer(meta_packet::kInflateLimit);
  std::vector<uint8_t> out;
  const std::vector<uint8_t> full(meta_packet::kInflateLimit, 'a');
  const std::vector<uint8_t> packedFull = qvfmt::ZlibCompress(full);
  ASSERT_TRUE(meta_packet::Inflate(packedFull.data(), packedFull.size(), buffer.data(), buffer.size(), &out));
  EXPECT_EQ(out, full);
  const std::vector<uint8_t> packedOver = qvfmt::ZlibCompress(std::vector<uint8_t>(full.size() + 1, 'a'));
  EXPECT_FALSE(meta_packet::Inflate(packedOver.data(), packedOver.size(), buffer.data(), buffer.size(), &out));
  EXPECT_TRUE(out.empty());
  std::vector<uint8_t> damaged = qvfmt::ZlibCompress(MetaGoldenBody());
  damaged.resize(damaged.size() - 3);
  EXPECT_FALSE(meta_packet::Inflate(damaged.data(), damaged.size(), buffer.data(), buffer.size(), &out));
  const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(meta_packet::Crc32(digits, sizeof digits), 0xCBF43926u);
}

// A table request is 0x7B, 0, a one-byte length and the name, so a 255-byte name gives 3 + 255 =
// 258 bytes. A 256-byte name would store 0 in that byte, and an empty name has nothing to ask for;
// both give an empty request.
TEST(MetaTablePacketReader, RequestsCarryTheNameOrNothing) {
  EXPECT_EQ(meta_packet::TableRequest("Light"), (std::vector<uint8_t>{0x7B, 0, 5, 'L', 'i', 'g', 'h', 't'}));
  EXPECT_EQ(meta_packet::DirectoryRequest(), (std::vector<uint8_t>{0x7B, 1}));
  const std::vector<uint8_t> longest = meta_packet::TableRequest(std::string(255, 'n'));
  ASSERT_EQ(longest.size(), 258u);
  EXPECT_EQ(longest[2], 255);
  // Its length byte would keep 0 of 256: never sent.
  EXPECT_TRUE(meta_packet::TableRequest(std::string(256, 'n')).empty());
  EXPECT_TRUE(meta_packet::TableRequest("").empty());
}

// A name is accepted only when it is 1 to 255 bytes long. It is refused if it is "." or "..", or
// contains "..", either slash, a colon, NUL, a newline or DEL. The NUL case uses the
// three-argument constructor so the zero stays inside the string.
TEST(MetaTableCacheNames, OnlyOnePlainPathComponentReachesTheDisk) {
  struct Case {
    std::string name;
    bool safe;
  };
  const Case cases[] = {
      {"Light", true},        {"daz12.mbl", true},     {"SClass3", true},      {std::string(255, 'a'), true},
      {"", false},            {std::string(256, 'a'), false}, {"..", false},    {".", false},
      {"../x", false},        {"a/b", false},          {"a\\b", false},        {"C:x", false},
      {"x..y", false},        {std::string("a\0b", 3), false}, {"a\nb", false}, {"a\x7F", false},
  };
  for (const Case& c : cases) EXPECT_EQ(meta_cache::IsDiskSafeName(c.name), c.safe) << c.name;
}

// 3000 mutations keep the run bounded, so the test always does the same amount of work.
TEST(MetaTableFuzz, BoundedMutationsOfTheGoldenPackets) {
  fuzzseeds::RunMutations(fuzzseeds::MetaTablePackets(), FuzzMetaTableInput, 3000);
}

}  // namespace
