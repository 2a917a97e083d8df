#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/PlantedFifo.h"
#include "support/TempDir.h"

namespace {

std::set<std::string> FolderEntries(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(path, bytes)) return "<unreadable>";
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(CodePage, NarrowLiteralsAreCp949) {
  const char* s = "한글";
  ASSERT_EQ(std::string(s), std::string("\xC7\xD1\xB1\xDB"));
  EXPECT_EQ(plat::ToUtf8(s, plat::kCodePageKorean), std::string(reinterpret_cast<const char*>(u8"한글")));
  EXPECT_EQ(plat::FromUtf8(reinterpret_cast<const char*>(u8"한글"), plat::kCodePageKorean), s);
}

TEST(CodePage, ACodeTheConverterTakesWholeBeforeRefusingIsReplacedOnce) {
  // The C library's CP949 converter consumes both bytes of 0xA2E8 and then
  // reports it invalid: nothing may be read past the text's end.
  EXPECT_EQ(plat::ToUtf8("\xA2\xE8", plat::kCodePageKorean), "?");
  const std::string followed = std::string("\xA2\xE8") + "\xB0\xA1";
  EXPECT_EQ(plat::ToUtf8(followed, plat::kCodePageKorean).substr(0, 1), "?");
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

TEST(Path, NamesWithANulByteAreRefused) {
  using namespace std::string_literals;
  TempDir dir;
  plat::MakeFolder(dir.File("inner"));
  plat::SetProgramFolder(dir.File("inner"));
  for (const std::string& name : {"..\0"s, "..\0\\x"s, "a\0b"s, ".\\x\0"s}) {
    SCOPED_TRACE(testing::PrintToString(name));
    EXPECT_EQ(plat::NormalizePath(name), "");
    EXPECT_FALSE(plat::FindFile(name));  // "..\0" reached the parent folder
    EXPECT_EQ(plat::PathForWrite(name), "");
  }
  plat::SetProgramFolder(".");
}

TEST(Path, BackslashTrailByteOnlyInTheJapaneseCodePage) {
  plat::SetActiveCodePage(plat::kCodePageJapanese);
  EXPECT_EQ(plat::NormalizePath("a\\\x83\x5C.txt"), "a/\x83\x5C.txt");
  EXPECT_EQ(plat::NormalizePath("a\\\x83/b"), "a/\x83/b");  // '/' is never a trail byte
  plat::SetActiveCodePage(plat::kCodePageKorean);
  EXPECT_EQ(plat::NormalizePath("a\\\x83\x5C.txt"), "a/\x83/.txt");
  EXPECT_EQ(plat::NormalizePath("\xB0\xA1\\b"), "\xB0\xA1/b");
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

namespace {
// UTF-8 bytes from a u8 literal (a narrow literal is code-page bytes).
std::string PathUtf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
}  // namespace

TEST(Path, NamesFromGameTextAreUtf8OnTheHostAndOldCodePageNamesAreFound) {
  TempDir dir;
  plat::SetProgramFolder(dir.Path());
  const std::string hero = "홍길동";  // code-page bytes, as the game holds the name
  const std::string heroUtf8 = PathUtf8(u8"홍길동");
  ASSERT_NE(hero, heroUtf8);

  // A new name is made in UTF-8, and every later look-up finds that one.
  EXPECT_EQ(plat::PathForWrite(".\\" + hero + "\\album.dat"), dir.File(heroUtf8 + "/album.dat"));
  EXPECT_EQ(FolderEntries(dir.Path()), std::set<std::string>{heroUtf8});
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File(heroUtf8 + "/album.dat"), "new"));
  EXPECT_EQ(plat::FindFile(hero + "\\ALBUM.DAT"), dir.File(heroUtf8 + "/album.dat"));

  // An older build's folder in code-page bytes is found, read and written
  // into, and no twin in UTF-8 is made beside it.
  const std::string old = "빨간 물약";
  plat::MakeFolder(dir.File(old));
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File(old + "/album.dat"), "old"));
  EXPECT_EQ(plat::FindFile(".\\" + old + "\\album.dat"), dir.File(old + "/album.dat"));
  EXPECT_EQ(plat::PathForWrite(old + "\\album.bad"), dir.File(old + "/album.bad"));
  EXPECT_EQ(FolderEntries(dir.Path()), (std::set<std::string>{heroUtf8, old}));

  // With both spellings present the UTF-8 one wins.
  plat::MakeFolder(dir.File(hero));
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File(hero + "/album.dat"), "older"));
  EXPECT_EQ(ReadText(*plat::FindFile(hero + "\\album.dat")), "new");

  // Bytes the code page cannot read stay as they are: two such names must
  // not become one replacement character.
  EXPECT_EQ(plat::PathForWrite("x\x80.txt"), dir.File("x\x80.txt"));

  // The Japanese code page's trail byte 0x5C is part of the name, not a
  // separator, and leaves no backslash in the host's name.
  plat::SetActiveCodePage(plat::kCodePageJapanese);
  EXPECT_EQ(plat::PathForWrite("\x83\x5C.txt"), dir.File(PathUtf8(u8"ソ.txt")));
  plat::SetActiveCodePage(plat::kCodePageKorean);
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
  EXPECT_EQ(FolderEntries(dir.Path()), (std::set<std::string>{"a.cfg"}));
}

// What is already in the folder under a temporary name is neither followed
// nor reused: a planted link at the old fixed name, a file left by a crash.
TEST(File, AtomicWriteIgnoresPlantedLinksAndLeftovers) {
  TempDir dir;
  plat::MakeFolder(dir.File("in"));
  plat::MakeFolder(dir.File("out"));
  ASSERT_EQ(symlink(dir.File("out/victim").c_str(), dir.File("in/a.cfg.tmp").c_str()), 0);
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("out/kept"), "outside"));
  ASSERT_EQ(symlink(dir.File("out/kept").c_str(), dir.File("in/b.cfg.tmp").c_str()), 0);
  std::ofstream(dir.File("in/c.cfg.tmp")) << "left by a crash";

  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("in/a.cfg"), "a"));
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("in/b.cfg"), "b", 1, plat::FileAccess::OwnerOnly));
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("in/c.cfg"), "c"));

  EXPECT_FALSE(plat::FileExists(dir.File("out/victim")));
  EXPECT_EQ(ReadText(dir.File("out/kept")), "outside");
  EXPECT_EQ(ReadText(dir.File("in/c.cfg.tmp")), "left by a crash");
  for (const char* name : {"a", "b", "c"}) {
    const std::string path = dir.File(std::string("in/") + name + ".cfg");
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0) << name;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
    EXPECT_EQ(ReadText(path), name);
    if (*name == 'b') {
      EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
  }
  EXPECT_EQ(FolderEntries(dir.File("in")),
            (std::set<std::string>{"a.cfg", "a.cfg.tmp", "b.cfg", "b.cfg.tmp", "c.cfg", "c.cfg.tmp"}));
  EXPECT_FALSE(plat::AtomicWriteFile(std::string("in\0x", 4), "x"));
}

// Only the atomic writers' own leftovers go, whatever file they were for:
// their exact pattern, regular files only.
TEST(File, TheSweepTakesOnlyTheWritersOwnFiles) {
  TempDir dir;
  struct Case {
    const char* name;
    bool removed;
  };
  const Case cases[] = {
      {"save.dat.0badf00d.tmp", true},   {"save.dat.12345678.tmp", true},  {"save.dat", false},
      {"save.dat.tmp", false},           {"save.dat.0BADF00D.tmp", false}, {"save.dat.1234567.tmp", false},
      {"save.dat.123456789.tmp", false}, {"save.dat.1234567g.tmp", false}, {"other.dat.12345678.tmp", true},
      {"xsave.dat.12345678.tmp", true},  {"save.dat.12345678.tmpx", false},
  };
  for (const Case& c : cases) ASSERT_TRUE(plat::AtomicWriteFile(dir.File(c.name), c.name)) << c.name;
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("target"), "kept"));
  ASSERT_EQ(symlink(dir.File("target").c_str(), dir.File("save.dat.aaaaaaaa.tmp").c_str()), 0);
  ASSERT_TRUE(plat::MakeFolder(dir.File("save.dat.bbbbbbbb.tmp")));

  EXPECT_EQ(plat::RemoveStaleTemporariesUnder(dir.Path()), 4u);
  std::set<std::string> left{"target", "save.dat.aaaaaaaa.tmp", "save.dat.bbbbbbbb.tmp"};
  for (const Case& c : cases)
    if (!c.removed) left.insert(c.name);
  EXPECT_EQ(FolderEntries(dir.Path()), left);
  EXPECT_EQ(ReadText(dir.File("target")), "kept");
}

// The start-up sweep: every writer's leftovers in the folder and the folders
// below it, whatever the written file's name; nothing that only looks like
// one (a link, a folder, another pattern) and nothing outside the folder,
// even through a link that leads there.
TEST(File, TheStartUpSweepTakesEveryWritersLeftoversInsideTheFolderOnly) {
  TempDir dir;
  const std::string root = dir.File("program");
  for (const char* folder :
       {"program", "program/a", "program/a/b", "program/a/b/c", "program/x.12345678.tmp", "outside"})
    ASSERT_TRUE(plat::MakeFolder(dir.File(folder)));
  struct Case {
    const char* name;  // below program/
    bool removed;
  };
  const Case cases[] = {
      {"Adv.cfg.0badf00d.tmp", true},
      {"a/macro.txt.12345678.tmp", true},
      {"a/b/c/album.dat.ffffffff.tmp", true},
      {"x.12345678.tmp/list.txt.00000000.tmp", true},
      {"a/b/save.dat.abcdef01.tmp", true},
      {"Adv.cfg", false},
      {"a/.12345678.tmp", false},
      {"a/list.txt.1234567.tmp", false},
      {"a/list.txt.1234567G.tmp", false},
      {"a/list.txt.ABCDEF01.tmp", false},
      {"a/list.txt.12345678.tmpx", false},
      {"a/list.txt.12345678tmp", false},
  };
  for (const Case& c : cases) ASSERT_TRUE(plat::AtomicWriteFile(root + "/" + c.name, c.name)) << c.name;
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("outside/kept.txt.12345678.tmp"), "outside"));
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("outside.dat.12345678.tmp"), "beside"));
  ASSERT_EQ(symlink(dir.File("outside").c_str(), (root + "/a/link").c_str()), 0);
  ASSERT_EQ(symlink(dir.File("outside/kept.txt.12345678.tmp").c_str(), (root + "/b.dat.87654321.tmp").c_str()), 0);

  EXPECT_EQ(plat::RemoveStaleTemporariesUnder(root), 5u);
  for (const Case& c : cases) EXPECT_EQ(plat::FileExists(root + "/" + c.name), !c.removed) << c.name;
  EXPECT_TRUE(plat::FileExists(root + "/x.12345678.tmp"));
  EXPECT_TRUE(plat::FileExists(root + "/b.dat.87654321.tmp"));
  EXPECT_EQ(ReadText(dir.File("outside/kept.txt.12345678.tmp")), "outside");
  EXPECT_EQ(ReadText(dir.File("outside.dat.12345678.tmp")), "beside");
  EXPECT_EQ(plat::RemoveStaleTemporariesUnder(dir.File("missing")), 0u);

  // A tree deeper than the walk goes keeps what is below its bound.
  std::string deep = root;
  for (int level = 0; level <= plat::kStaleTemporaryDepth; ++level) {
    deep += "/d";
    ASSERT_TRUE(plat::MakeFolder(deep));
  }
  ASSERT_TRUE(plat::AtomicWriteFile(deep + "/f.12345678.tmp", "deep"));
  EXPECT_EQ(plat::RemoveStaleTemporariesUnder(root), 0u);
  ASSERT_TRUE(plat::AtomicWriteFile(deep.substr(0, deep.rfind('/')) + "/f.12345678.tmp", "within"));
  EXPECT_EQ(plat::RemoveStaleTemporariesUnder(root), 1u);
}

TEST(File, ReadFileUpToRefusesLargerFilesBeforeReading) {
  TempDir dir;
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("five"), "12345"));
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("empty"), ""));
  std::vector<uint8_t> bytes = {9};
  ASSERT_TRUE(plat::ReadFileUpTo(dir.File("five"), 5, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "12345");
  EXPECT_FALSE(plat::ReadFileUpTo(dir.File("five"), 4, bytes));
  EXPECT_TRUE(bytes.empty());
  ASSERT_TRUE(plat::ReadFileUpTo(dir.File("empty"), 4, bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(plat::ReadFileUpTo(dir.File("none"), 4, bytes));
  EXPECT_FALSE(plat::ReadFileUpTo(dir.Path(), 1 << 20, bytes));  // a folder
}

// Files the program did not write: a FIFO would hold a blocking open for
// ever (the test would hang), a sparse file claims a size nothing should
// read whole.
TEST(File, SpecialAndHugeFilesAreRefusedWithoutWaitingOrReading) {
  TempDir dir;
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("small"), "abc"));
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  {
    std::ofstream huge(dir.File("huge"));
  }
  ASSERT_EQ(truncate(dir.File("huge").c_str(), static_cast<off_t>(plat::kReadWholeFileMax) + 1), 0);
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("limit"), ""));
  ASSERT_EQ(truncate(dir.File("limit").c_str(), static_cast<off_t>(plat::kReadWholeFileMax)), 0);
  struct Case {
    const char* name;
    bool read;
    plat::ReadRefusal why;
  } cases[] = {
      {"small", true, plat::ReadRefusal::None},
      {"limit", true, plat::ReadRefusal::None},
      {"fifo", false, plat::ReadRefusal::NotRegular},
      {"huge", false, plat::ReadRefusal::TooLarge},
      {"none", false, plat::ReadRefusal::Missing},
      {"", false, plat::ReadRefusal::NotRegular},  // the folder itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = {9};
    plat::ReadRefusal why = plat::ReadRefusal::Failed;
    testing::internal::CaptureStderr();
    EXPECT_EQ(plat::ReadWholeFile(dir.File(c.name), bytes, &why), c.read);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(why, c.why);
    if (!c.read) {
      EXPECT_TRUE(bytes.empty());
    }
    if (c.why == plat::ReadRefusal::NotRegular || c.why == plat::ReadRefusal::TooLarge) {
      EXPECT_NE(said.find(dir.File(c.name) + " is not read: "), std::string::npos) << said;
    } else {
      EXPECT_EQ(said, "");
    }
  }
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(dir.File("small"), bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
  EXPECT_FALSE(plat::ReadFilePrefix(dir.File("fifo"), 16, bytes));
  plat::MappedFile m;
  EXPECT_FALSE(m.Open(dir.File("fifo")));
}

// The readers by pieces: a regular file is read, sought and told like a
// stream; a FIFO, a folder or a missing file is refused, and a FIFO where
// the chat record goes is not written into (PlantedFifo's other end would
// let a waiting open through).
TEST(File, PieceByPieceFilesTakeRegularFilesOnly) {
  TempDir dir;
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("abc"), "abcdef"));
  plat::ReadableFile in;
  ASSERT_TRUE(in.Open(dir.File("abc")));
  char buf[8] = {};
  EXPECT_EQ(in.Read(buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "abcd");
  EXPECT_EQ(in.Seek(-1, plat::ReadableFile::From::End), 5);
  EXPECT_EQ(in.Read(buf, 8), 1u);
  EXPECT_EQ(buf[0], 'f');
  EXPECT_EQ(in.Seek(-9, plat::ReadableFile::From::Position), -1);
  EXPECT_EQ(in.Position(), 6);
  EXPECT_EQ(in.Seek(1, plat::ReadableFile::From::Start), 1);
  EXPECT_EQ(in.Read(buf, 1), 1u);
  EXPECT_EQ(buf[0], 'b');

  plat::ReadRefusal why = plat::ReadRefusal::None;
  EXPECT_FALSE(in.Open(dir.File("none"), &why));
  EXPECT_EQ(why, plat::ReadRefusal::Missing);
  EXPECT_FALSE(in.IsOpen());
  EXPECT_FALSE(in.Open(dir.Path(), &why));
  EXPECT_EQ(why, plat::ReadRefusal::NotRegular);
  {
    PlantedFifo fifo(dir.File("fifo"), "abcdef");
    ASSERT_TRUE(fifo.Planted());
    EXPECT_FALSE(in.Open(dir.File("fifo"), &why));
    EXPECT_EQ(why, plat::ReadRefusal::NotRegular);
    EXPECT_FALSE(plat::CanReadFile(dir.File("fifo")));
  }

  plat::WritableFile out;
  ASSERT_TRUE(out.Open(dir.File("abc")));  // emptied
  EXPECT_TRUE(out.Write("xy", 2));
  EXPECT_TRUE(out.Write("z", 1));
  out.Close();
  EXPECT_EQ(ReadText(dir.File("abc")), "xyz");
  EXPECT_FALSE(out.Write("z", 1));
  EXPECT_FALSE(out.Open(dir.Path()));
  {
    PlantedFifo fifo(dir.File("fifo"), "", PlantedFifo::End::Reader);
    ASSERT_TRUE(fifo.Planted());
    EXPECT_FALSE(out.Open(dir.File("fifo")));
  }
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
