/*
 * Tests FastFile, which opens an archive from memory, from a host path or by name in the program
 * folder. It looks entries up by name ignoring ASCII case and hands out a limited table of handles
 * for reading, seeking and direct access to an entry's bytes. qvfmt::BuildArchive makes the test
 * archives in two layouts. In the plain layout a count word is followed by 17-byte records, each a
 * 4-byte offset and a 13-byte name, ending with a closing record. In the scrambled layout the
 * directory is stored in blocks that are expanded on open. The tests check lookup, listing order,
 * handle limits, bounds on reads and seeks, refusal of damaged archives with a reason, the miss
 * observer, and the start-up opening of the game's archives.
 */
#include "core/FastFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Error.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "CoreFuzz.h"
#include "support/formats/ArchiveWriter.h"
#include "support/FuzzMutations.h"
#include "support/FuzzSeeds.h"
#include "support/TempDir.h"

using qvfmt::ArchiveEntry;
using qvfmt::ArchiveLayout;

namespace {
// Copies the characters without a terminator, so entry sizes equal string lengths.
std::vector<uint8_t> FastFileBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// perBlock sets how many directory records share a block; a failed build is reported and the
// partial bytes are returned.
std::vector<uint8_t> Build(const std::vector<ArchiveEntry>& entries, ArchiveLayout layout, size_t perBlock = 64) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(qvfmt::BuildArchive(entries, layout, out, &error, perBlock)) << error;
  return out;
}

std::string ReadEntry(FastFile& f, const char* name) {
  FastFileHandle* h = f.OpenEntry(name);
  if (!h) return "<none>";
  std::string s(FastFile::GetSize(h), '\0');
  EXPECT_EQ(f.Read(h, s.data(), -1), 1);
  EXPECT_EQ(FastFile::CloseEntry(h), 1);
  return s;
}

// clang-format off
const std::vector<ArchiveEntry> kEntries = {
    {"Skill.tbl", FastFileBytes("skills")},  {"abc", FastFileBytes("1")},    {"ABD", FastFileBytes("22")},
    {"a_b", FastFileBytes("333")},           {"empty", {}},                  {"twelve_chars", FastFileBytes("12")},
    {"Z", FastFileBytes("last")},            {"\xB0\xA1.txt", FastFileBytes("dbcs")},
};
// clang-format on

class ArchiveLayouts : public testing::TestWithParam<ArchiveLayout> {};
}  // namespace

TEST_P(ArchiveLayouts, LookupIgnoresAsciiCaseOnly) {
  // Two entries per block exercises records spread over several blocks.
  std::vector<uint8_t> bytes = Build(kEntries, GetParam(), 2);
  FastFile f;
  ASSERT_EQ(f.OpenMemory(bytes.data(), bytes.size()), 1) << f.LastError();
  EXPECT_EQ(f.IsScrambled(), GetParam() == ArchiveLayout::Scrambled);
  EXPECT_EQ(f.EntryCount(), kEntries.size());
  struct Case {
    const char* name;
    const char* want;
  } cases[] = {
      {"Skill.tbl", "skills"}, {"SKILL.TBL", "skills"}, {"skill.tbl", "skills"}, {"abd", "22"},
      {"A_B", "333"},          {"empty", ""},           {"TWELVE_CHARS", "12"},  {"z", "last"},
      {"\xB0\xA1.TXT", "dbcs"},
      {"Skill.tb", "<none>"},  {"Skill.tbl2", "<none>"}, {"Skill.tbl ", "<none>"},
      {"twelve_chars_", "<none>"},  // 13 bytes never match
      {"a^b", "<none>"},            // '^' is not '_' in any case
      {"\xB0\xC1.txt", "<none>"},   // bytes above 127 are never folded
      {"", "<none>"},
  };
  // Matching ignores case only for ASCII letters, and the whole name must match, so a prefix, an
  // extra character or a trailing space finds nothing.
  for (const Case& c : cases) EXPECT_EQ(ReadEntry(f, c.name), c.want) << c.name;
  // A null name is refused without a lookup.
  EXPECT_EQ(f.OpenEntry(nullptr), nullptr);
}

TEST_P(ArchiveLayouts, RoundTripOfManyEntriesThroughAFile) {
  std::vector<ArchiveEntry> entries;
  // 7919 shares no factor with 300, so (i * 7919) % 300 visits each number below 300 exactly once.
  // The names are therefore unique and arrive out of order; for example i = 1 gives e00119.EPF.
  for (int i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "e%05d.%s", (i * 7919) % 300, i % 2 ? "EPF" : "pal");
    // Sizes run from 0 to 16 bytes, each entry filled with its own index truncated to a byte.
    entries.push_back({name, std::vector<uint8_t>(static_cast<size_t>(i % 17), static_cast<uint8_t>(i))});
  }
  TempDir dir;
  std::vector<uint8_t> bytes = Build(entries, GetParam());
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("SEO.DAT"), bytes.data(), bytes.size()));
  // Open resolves a bare name in the program folder, which is set back to "." right after.
  plat::SetProgramFolder(dir.Path());
  FastFile f;
  ASSERT_EQ(f.Open("seo.dat"), 1) << f.LastError();  // found without regard to case
  plat::SetProgramFolder(".");
  for (const ArchiveEntry& e : entries) {
    FastFileHandle* h = f.OpenEntry(e.name.c_str());
    ASSERT_NE(h, nullptr) << e.name;
    ASSERT_EQ(FastFile::GetSize(h), static_cast<int32_t>(e.data.size()));
    EXPECT_EQ(std::vector<uint8_t>(f.GetData(h), f.GetData(h) + e.data.size()), e.data);
    FastFile::CloseEntry(h);
  }
  // The listing is in the archive's name order.
  for (size_t i = 1; i < f.EntryCount(); ++i) EXPECT_LT(FastFile::CompareNames(f.EntryName(i - 1), f.EntryName(i)), 0);
}

// The test names get a readable suffix per layout instead of a numeric index.
INSTANTIATE_TEST_SUITE_P(BothLayouts, ArchiveLayouts, testing::Values(ArchiveLayout::Plain, ArchiveLayout::Scrambled),
                         [](const testing::TestParamInfo<ArchiveLayout>& info) {
                           return std::string(info.param == ArchiveLayout::Plain ? "Plain" : "Scrambled");
                         });

TEST(FastFile, TwentyHandlesThenNone) {
  std::vector<uint8_t> bytes = Build(kEntries, ArchiveLayout::Plain);
  FastFile f;
  ASSERT_EQ(f.OpenMemory(bytes.data(), bytes.size(), FastFile::kSlotCount), 1);
  std::vector<FastFileHandle*> open;
  for (int i = 0; i < 20; ++i) open.push_back(f.OpenEntry("abc"));
  for (FastFileHandle* h : open) ASSERT_NE(h, nullptr);
  // Twenty open handles fill the table, so the next open fails even though the entry exists.
  EXPECT_EQ(f.OpenEntry("abc"), nullptr);
  EXPECT_EQ(FastFile::CloseEntry(open[7]), 1);
  EXPECT_EQ(FastFile::CloseEntry(open[7]), 0);  // twice: the second fails
  EXPECT_EQ(FastFile::CloseEntry(nullptr), 0);
  // The next open, of any entry, takes the slot that was just freed.
  EXPECT_EQ(f.OpenEntry("Skill.tbl"), open[7]);  // the freed slot
  EXPECT_EQ(f.OpenEntry("abc"), nullptr);
  // Handles outlive Close as closed slots, never as dangling reads.
  f.Close();
  EXPECT_EQ(FastFile::GetSize(open[0]), -1);
  EXPECT_EQ(f.GetData(open[0]), nullptr);
  EXPECT_EQ(FastFile::CloseEntry(open[0]), 0);
}

namespace {
std::vector<std::string> g_fastFileMisses;
// Records each miss as the archive label and the name that was not found.
void RecordFastFileMiss(const FastFile& archive, const char* name) {
  g_fastFileMisses.push_back(archive.Label() + ":" + name);
}
}  // namespace

TEST(FastFile, LookupsThatFindNothingAreReportedWithTheArchive) {
  TempDir dir;
  std::vector<uint8_t> bytes = Build(kEntries, ArchiveLayout::Scrambled);
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("seo.dat"), bytes.data(), bytes.size()));
  FastFile f;
  g_fastFileMisses.clear();
  FastFile::SetMissObserver(&RecordFastFileMiss);
  // A closed archive has no directory to search, so the miss observer is not called.
  EXPECT_EQ(f.OpenEntry("abc"), nullptr);  // not open yet: nothing to report
  ASSERT_EQ(f.OpenHostPath(dir.File("seo.dat")), 1);
  // The label is the file name of the host path, without its folder.
  EXPECT_EQ(f.Label(), "seo.dat");
  std::vector<FastFileHandle*> open;
  // The last open fails for lack of a free slot, which is not reported as a miss.
  for (int i = 0; i < FastFile::kSlotCount + 1; ++i) open.push_back(f.OpenEntry("SKILL.TBL"));
  EXPECT_EQ(open.back(), nullptr);  // out of handles, but the entry is there
  EXPECT_EQ(f.OpenEntry("missing.txt"), nullptr);
  // A 13-character name cannot fit in a 13-byte name field with its terminator, so it is reported
  // as a miss.
  EXPECT_EQ(f.OpenEntry("thirteen_char"), nullptr);
  EXPECT_EQ(f.OpenEntry(""), nullptr);
  // FindEntryData accepts a null size pointer; finding z reports nothing, while missing y is
  // reported.
  EXPECT_NE(f.FindEntryData("z", nullptr), nullptr);
  EXPECT_EQ(f.FindEntryData("y", nullptr), nullptr);
  // Without an observer, misses go unreported, so "unseen" is absent from the list below.
  FastFile::SetMissObserver(nullptr);
  EXPECT_EQ(f.OpenEntry("unseen"), nullptr);
  EXPECT_EQ(g_fastFileMisses, (std::vector<std::string>{"seo.dat:missing.txt", "seo.dat:thirteen_char", "seo.dat:",
                                                         "seo.dat:y"}));
}

TEST(FastFile, ReadsAndSeeksStayInsideTheEntry) {
  std::vector<uint8_t> bytes =
      Build({{"a", FastFileBytes("0123456789")}, {"b", FastFileBytes("XYZ")}}, ArchiveLayout::Plain);
  FastFile f;
  ASSERT_EQ(f.OpenMemory(bytes.data(), bytes.size()), 1);
  FastFileHandle* h = f.OpenEntry("a");
  ASSERT_NE(h, nullptr);
  char buf[32] = {};
  int32_t got = -1;

  // The origins are 0 for the start, 1 for the current position and 2 for the end.
  EXPECT_EQ(f.Seek(h, 6, 0), 1);
  EXPECT_EQ(f.Read(h, buf, 10), 0);  // 4 left: refused, position kept
  EXPECT_EQ(f.Tell(h), 6);
  EXPECT_EQ(f.Read(h, buf, -1), 0);  // whole entry only from the start
  // ReadCounted reads what is left and reports the count: 4 bytes from position 6 of 10.
  EXPECT_EQ(f.ReadCounted(h, buf, 10, &got), 1);
  EXPECT_EQ(got, 4);
  EXPECT_EQ(std::string(buf, 4), "6789");
  EXPECT_EQ(f.Tell(h), 10);

  EXPECT_EQ(f.Seek(h, 10, 0), 0);  // offset equal to the size
  EXPECT_EQ(f.Seek(h, -1, 0), 0);
  EXPECT_EQ(f.Seek(h, 0, 3), 0);   // unknown origin
  // From the end, offset 0 lands on the end of the entry.
  EXPECT_EQ(f.Seek(h, 0, 2), 1);   // the end is reached only from the end
  EXPECT_EQ(f.ReadCounted(h, buf, 5, &got), 1);
  EXPECT_EQ(got, 0);
  // From position 10, -3 gives 7.
  EXPECT_EQ(f.SeekTell(h, -3, 1), 7);
  // 7 - 8 is below 0, so the call gives -1 and the position stays 7.
  EXPECT_EQ(f.SeekTell(h, -8, 1), -1);  // before the start
  // 7 + 3 reaches the end, which only origin 2 may do.
  EXPECT_EQ(f.SeekTell(h, 3, 1), -1);   // the end, from the position
  EXPECT_EQ(f.Tell(h), 7);
  EXPECT_EQ(*f.GetData(h), '7');
  // From the end a positive offset moves back: 10 - 2 gives 8.
  EXPECT_EQ(f.SeekTell(h, 2, 2), 8);
  EXPECT_EQ(f.Read(h, buf, 2), 1);
  EXPECT_EQ(std::string(buf, 2), "89");
  // After "89" the position is 10; "XYZ" follows in the archive but lies outside entry a.
  EXPECT_EQ(f.Read(h, buf, 1), 0);  // never into the next entry

  // A handle of another archive is not this archive's.
  FastFile other;
  ASSERT_EQ(other.OpenMemory(bytes.data(), bytes.size()), 1);
  FastFileHandle* foreign = other.OpenEntry("b");
  EXPECT_EQ(f.Read(foreign, buf, 1), 0);
  EXPECT_EQ(f.GetData(foreign), nullptr);
}

TEST(FastFile, UnsortedDirectoryIsStillServed) {
  std::vector<uint8_t> bytes =
      Build({{"aa", FastFileBytes("1")}, {"bb", FastFileBytes("2")}, {"cc", FastFileBytes("3")}}, ArchiveLayout::Plain);
  // Swap the names of the first and last entry (same sizes keep it valid).
  std::swap_ranges(bytes.begin() + 8, bytes.begin() + 8 + 13, bytes.begin() + 8 + 2 * 17);
  FastFile f;
  ASSERT_EQ(f.OpenMemory(bytes.data(), bytes.size()), 1);
  // The record now named cc still points at the first data, "1".
  EXPECT_EQ(ReadEntry(f, "CC"), "1");
  EXPECT_EQ(ReadEntry(f, "aa"), "3");
  EXPECT_EQ(ReadEntry(f, "bb"), "2");
}

namespace {
// Writes v in little-endian order, the byte order the tests use for the archive's words.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t{b[at + i]} << (8 * i);
  return v;
}

// A plain archive of entries "a" (3 bytes) and "b" (2 bytes): 4 + 3 * 17
// bytes of directory, then "AAA" "BB".
std::vector<uint8_t> PlainTwo() {
  // Two entries, so the directory holds three records including the closing one.
  return Build({{"a", FastFileBytes("AAA")}, {"b", FastFileBytes("BB")}}, ArchiveLayout::Plain);
}
}  // namespace

TEST(FastFile, MalformedArchivesAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  auto plain = [&](const char* what, auto change) {
    std::vector<uint8_t> b = PlainTwo();
    change(b);
    cases.push_back({what, b});
  };
  // Each change damages one field of a fresh copy of the same valid archive.
  plain("shorter than a word", [](auto& b) { b.resize(3); });
  plain("no closing record", [](auto& b) { PutU32(b, 0, 0); });
  plain("count too large", [](auto& b) { PutU32(b, 0, 4); });
  plain("count near 2^32", [](auto& b) { PutU32(b, 0, 0xFFFFFFFE); });
  plain("directory cut short", [](auto& b) { b.resize(4 + 2 * 17 + 5); });
  plain("name not terminated", [](auto& b) { std::memset(b.data() + 4 + 17 + 4, 'x', 13); });
  // The second record's offset becomes the data start and the first's becomes two bytes later, so
  // the offsets go down.
  plain("offsets descending", [](auto& b) { PutU32(b, 4 + 17, 4 + 3 * 17 - 0); PutU32(b, 4, 4 + 3 * 17 + 2); });
  plain("closing offset past the end", [](auto& b) { PutU32(b, 4 + 2 * 17, static_cast<uint32_t>(b.size() + 1)); });
  // Offset 8 points back into the count word and the first record.
  plain("offset inside the directory", [](auto& b) { PutU32(b, 4, 8); });
  plain("data cut short", [](auto& b) { b.resize(b.size() - 1); });

  std::vector<uint8_t> good =
      Build({{"a", FastFileBytes("AAA")}, {"b", FastFileBytes("BB")}}, ArchiveLayout::Scrambled);
  auto scrambled = [&](const char* what, auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    cases.push_back({what, b});
  };
  scrambled("scrambled: header cut short", [](auto& b) { b.resize(10); });
  scrambled("scrambled: no closing record", [](auto& b) { PutU32(b, 4, 0); });
  scrambled("scrambled: count larger than the records", [](auto& b) { PutU32(b, 4, 4); });
  scrambled("scrambled: count smaller than the records", [](auto& b) { PutU32(b, 4, 2); });
  scrambled("scrambled: block count too large", [](auto& b) { PutU32(b, 8, 0x10000); });
  scrambled("scrambled: block past the end", [](auto& b) { PutU32(b, 16, 0x7FFFFFFF); });
  scrambled("scrambled: raw size wrong", [](auto& b) { PutU32(b, 20, 1 + b[20]); });
  scrambled("scrambled: raw size huge", [](auto& b) { PutU32(b, 20, 0xFFFFFFF0); });
  // One bit of header byte 12 is flipped while everything else stays the same.
  scrambled("scrambled: wrong key", [](auto& b) { b[12] ^= 1; });
  scrambled("scrambled: data cut short", [](auto& b) { b.resize(b.size() - 1); });

  for (const Case& c : cases) {
    FastFile f;
    // Each refusal must leave the archive closed, with a reason and with no entries to open.
    EXPECT_EQ(f.OpenMemory(c.bytes.data(), c.bytes.size()), 0) << c.what;
    EXPECT_FALSE(f.IsOpen()) << c.what;
    EXPECT_FALSE(f.LastError().empty()) << c.what;
    EXPECT_EQ(f.OpenEntry("a"), nullptr) << c.what;
  }
}

// A directory block's raw size is checked against what its stored bytes
// can expand to and what the records still to come can fill, before the
// block is expanded; a claim within both bounds fails in the expansion.
TEST(FastFile, DirectoryBlockClaimingMoreThanItCanHoldIsRefusedUnexpanded) {
  const std::vector<uint8_t> good =
      Build({{"a", FastFileBytes("AAA")}, {"b", FastFileBytes("BB")}}, ArchiveLayout::Scrambled);
  // The stored size of the first directory block, read from header byte 16; the raw size lives at
  // byte 20.
  const uint32_t stored = GetU32(good, 16);
  struct Case {
    const char* what;
    uint32_t count, rawSize;
    std::string error;
  };
  // The accepted raw size is bounded by both stored * 1032 and 17 bytes per record still to come;
  // claims exactly at a bound pass the checks and then fail in the expansion.
  const Case cases[] = {
      {"16 MiB", 3, 1u << 24, "more than its " + std::to_string(stored) + " stored bytes expand to"},
      {"three records of 17 bytes", 3, 3 * 17, "does not expand"},
      {"a byte more than three records", 3, 3 * 17 + 1, "more than the 3 records left can fill"},
      {"the most the stored bytes give", 10000, stored * 1032, "does not expand"},
      {"a byte more than that", 10000, stored * 1032 + 1, "stored bytes expand to"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = good;
    PutU32(b, 4, c.count);
    PutU32(b, 20, c.rawSize);
    FastFile f;
    EXPECT_EQ(f.OpenMemory(b.data(), b.size()), 0) << c.what;
    EXPECT_NE(f.LastError().find(c.error), std::string::npos) << c.what << ": " << f.LastError();
  }
  FastFile f;
  // The unchanged archive still opens, so the failures above come from the changed header fields
  // alone.
  ASSERT_EQ(f.OpenMemory(good.data(), good.size()), 1) << f.LastError();
  EXPECT_EQ(ReadEntry(f, "b"), "BB");
}

TEST(FastFile, EveryCorruptedByteIsRefusedOrReadSafely) {
  for (ArchiveLayout layout : {ArchiveLayout::Plain, ArchiveLayout::Scrambled}) {
    // Three records per block gives several directory blocks, so a flipped byte can land in any of
    // them.
    std::vector<uint8_t> good = Build(kEntries, layout, 3);
    for (size_t i = 0; i < good.size(); ++i) {
      for (uint8_t flip : {0x01, 0x80, 0xFF}) {
        std::vector<uint8_t> b = good;
        b[i] ^= flip;
        FastFile f;
        // Refusing the damaged archive is acceptable; an archive that opens must serve only bytes
        // inside the buffer.
        if (!f.OpenMemory(b.data(), b.size())) continue;
        for (size_t e = 0; e < f.EntryCount(); ++e) {
          uint32_t size = 0;
          const uint8_t* p = f.FindEntryData(f.EntryName(e), &size);
          ASSERT_NE(p, nullptr);
          ASSERT_LE(p + size, b.data() + b.size());
          volatile uint8_t sum = 0;
          // The volatile sum makes every byte of the entry actually read.
          for (uint32_t k = 0; k < size; ++k) sum = sum + p[k];  // ASan watches every byte
        }
      }
    }
  }
}

TEST(FastFile, StartUpOpensTheTenArchivesOrSaysWhichIsMissing) {
  TempDir dir;
  plat::SetProgramFolder(dir.Path());
  std::vector<uint8_t> bytes = Build({{"msg.tbl", FastFileBytes("hello\n")}}, ArchiveLayout::Plain);
  auto put = [&](const char* name) { ASSERT_TRUE(plat::AtomicWriteFile(dir.File(name), bytes.data(), bytes.size())); };
  // OpenArchives throws a GeneralError pointer that the catcher must delete; DeleteArchives runs
  // in every case, so each attempt starts with nothing open.
  auto startUpError = [&]() -> std::string {
    std::string text;
    try {
      OpenArchives();
    } catch (GeneralError* e) {
      text = e->GetText();
      delete e;
    }
    DeleteArchives();
    return text;
  };
  // The main archive is checked first, then seo.dat, then the other archives in a fixed order.
  EXPECT_EQ(startUpError(), "main data file not found");
  put("Harrowen.dat");  // the fallback name of the main archive
  EXPECT_EQ(startUpError(), "seo.dat not found");
  for (const char* n : {"seo.dat", "khan.dat", "setoa.dat", "national.dat", "ia.dat", "hades.dat", "roh.dat"}) put(n);
  EXPECT_EQ(startUpError(), "Adv.dat not found");
  // The file is found whatever the case of its name.
  put("ADV.DAT");
  EXPECT_EQ(startUpError(), "AdvG.dat not found");
  put("advg.dat");
  EXPECT_EQ(startUpError(), "");
  // A damaged archive is not reported as missing: it is named with the reason.
  std::vector<uint8_t> damaged = bytes;
  // These bytes make the little-endian count word read 1000, far more records than the file holds.
  damaged[0] = 0xE8;
  damaged[1] = 0x03;
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("seo.dat"), damaged.data(), damaged.size()));
  EXPECT_EQ(startUpError(), "seo.dat cannot be used: record count 1000 runs past the end of the file");
  // Three bytes are too few for the count word.
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("Harrowen.dat"), damaged.data(), 3));
  EXPECT_EQ(startUpError(), "Harrowen.dat cannot be used: truncated header");
  put("Harrowen.dat");
  put("seo.dat");
  OpenArchives();
  // Each call returns the same archive object.
  EXPECT_EQ(GetNationalArchive(), GetNationalArchive());
  // Every archive was written from the same bytes, so the national archive holds msg.tbl too.
  EXPECT_EQ(ReadEntry(*GetNationalArchive(), "MSG.TBL"), "hello\n");
  EXPECT_TRUE(GetAdvGArchive()->IsOpen());
  DeleteArchives();
  plat::SetProgramFolder(".");
}

namespace {

// The bounded run of the libFuzzer target's entry, from the same seeds.
TEST(FastFile, FuzzBounded) { fuzzseeds::RunMutations(fuzzseeds::Archive(), FuzzArchive, 3000); }

}  // namespace
