#include <gtest/gtest.h>

#include <fstream>

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/TempDir.h"

TEST(CodePage, NarrowLiteralsAreCp949) {
  const char* s = "한글";
  ASSERT_EQ(std::string(s), std::string("\xC7\xD1\xB1\xDB"));
  EXPECT_EQ(plat::ToUtf8(s, plat::kCodePageKorean), std::string(reinterpret_cast<const char*>(u8"한글")));
  EXPECT_EQ(plat::FromUtf8(reinterpret_cast<const char*>(u8"한글"), plat::kCodePageKorean), s);
}

TEST(CodePage, LeadBytesByCodePage) {
  struct Case { int cp; uint8_t b; bool lead; } cases[] = {
      {949, 0x80, false}, {949, 0x81, true}, {949, 0xFE, true}, {949, 0xFF, false}, {949, 'A', false},
      {932, 0x81, true},  {932, 0x9F, true}, {932, 0xA0, false}, {932, 0xDF, false}, {932, 0xE0, true},
      {932, 0xFC, true},  {932, 0xFD, false},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::IsLeadByte(c.cp, c.b), c.lead) << c.cp << " " << int(c.b);
}

TEST(CodePage, CharLengthNeverSplitsOrRunsPastTheEnd) {
  plat::SetActiveCodePage(949);
  std::string t = "A\xC7\xD1";
  EXPECT_EQ(plat::CharLength(t, 0), 1u);
  EXPECT_EQ(plat::CharLength(t, 1), 2u);
  EXPECT_EQ(plat::CharLength(std::string_view("\xC7", 1), 0), 1u);  // lone lead byte
  EXPECT_EQ(plat::CharLength(t, 3), 0u);
}

TEST(Clock, FakeClockWrapsAndSleepAdvancesIt) {
  plat::UseFakeClock(0xFFFFFFF0u);
  uint32_t t0 = plat::TickCount();
  plat::Sleep(0x20);
  uint32_t t1 = plat::TickCount();
  EXPECT_EQ(t1, 0x10u);
  EXPECT_EQ(plat::TimeDiff(t0, t1), 0x20);
  EXPECT_EQ(plat::TimeDiff(t1, t0), -0x20);
  plat::UseFakeClock(0);
}

TEST(Path, NormalizeRefusesEscapes) {
  EXPECT_EQ(plat::NormalizePath(".\\adventure\\save.dat"), "adventure/save.dat");
  EXPECT_EQ(plat::NormalizePath("a\\.\\b"), "a/b");
  EXPECT_EQ(plat::NormalizePath("..\\x"), "");
  EXPECT_EQ(plat::NormalizePath("a\\..\\..\\x"), "");
  EXPECT_EQ(plat::NormalizePath("/etc/passwd"), "");
  EXPECT_EQ(plat::NormalizePath("C:\\x"), "");
  EXPECT_EQ(plat::NormalizePath(""), "");
}

TEST(Path, FindsFilesWithoutRegardToCase) {
  TempDir dir;
  plat::MakeFolder(dir.File("Adventure"));
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("Adventure/Save.DAT"), "x"));
  plat::SetProgramFolder(dir.Path());
  auto found = plat::FindFile(".\\adventure\\save.dat");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, dir.File("Adventure/Save.DAT"));
  EXPECT_FALSE(plat::FindFile("adventure\\missing.dat"));
  EXPECT_FALSE(plat::FindFile("..\\adventure\\save.dat"));
  EXPECT_EQ(plat::PathForWrite("ADVENTURE\\new\\f.txt"), dir.File("Adventure/new/f.txt"));
  EXPECT_TRUE(plat::FileExists(dir.File("Adventure/new")));
  EXPECT_EQ(plat::PathForWrite("..\\f.txt"), "");
  plat::SetProgramFolder(".");
}

TEST(File, AtomicWriteReplacesWholeOrKeepsOld) {
  TempDir dir;
  std::string path = dir.File("a.cfg");
  ASSERT_TRUE(plat::AtomicWriteFile(path, "old"));
  ASSERT_TRUE(plat::AtomicWriteFile(path, "new contents"));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(path, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new contents");
  EXPECT_FALSE(plat::FileExists(path + ".tmp"));
  // A write into a folder that does not exist fails and leaves nothing.
  EXPECT_FALSE(plat::AtomicWriteFile(dir.File("nofolder/a.cfg"), "x"));
}

TEST(File, MappedFileMapsWholeFile) {
  TempDir dir;
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("m.dat"), "abcdef"));
  plat::MappedFile m;
  ASSERT_TRUE(m.Open(dir.File("m.dat")));
  ASSERT_EQ(m.Size(), 6u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Data()), 6), "abcdef");
  EXPECT_FALSE(m.Open(dir.File("none")));
}
