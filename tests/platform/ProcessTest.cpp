// Starting another program: arguments arrive exactly as given, with no shell
// in between, and a program that cannot be started is reported. The
// single-instance lock tells a lock held here, one held by another copy and
// one that cannot be made at all apart.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "support/TempDir.h"

namespace {

std::string WriteScript(const TempDir& dir, const std::string& name, const std::string& body) {
  const std::string path = dir.File(name);
  EXPECT_TRUE(plat::AtomicWriteFile(path, "#!/bin/sh\n" + body));
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

std::string ProcessReadText(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(path, bytes)) return "<missing>";
  return std::string(bytes.begin(), bytes.end());
}

TEST(Process, StartsAProgramWithItsArgumentsVerbatim) {
  TempDir dir;
  const std::string out = dir.File("args.txt");
  const std::string program =
      WriteScript(dir, "echo args", "printf '%s|' \"$0\" \"$@\" > '" + out + "'\nexit 7\n");
  const std::vector<std::string> args = {"two words", "$(touch pwned)", "; rm -rf x", "\"q\"", ""};
  int64_t pid = 0;
  ASSERT_TRUE(plat::StartProcess(program, args, &pid));
  EXPECT_EQ(plat::WaitProcess(pid), 7);
  EXPECT_EQ(ProcessReadText(out), program + "|two words|$(touch pwned)|; rm -rf x|\"q\"||");
  EXPECT_FALSE(plat::FileExists(dir.File("pwned")));
}

TEST(Process, AProgramThatCannotStartIsReported) {
  TempDir dir;
  EXPECT_FALSE(plat::StartProcess(dir.File("missing"), {}));
  EXPECT_FALSE(plat::StartProcess("", {}));
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("plain"), "#!/bin/sh\n"));  // not executable
  EXPECT_FALSE(plat::StartProcess(dir.File("plain"), {}));
  EXPECT_EQ(plat::WaitProcess(0), -1);
}

TEST(Process, NicenessChangesAndComesBack) {
  const int before = plat::ProcessNice();
  const int lower = before < 19 ? before + 1 : before - 1;
  ASSERT_TRUE(plat::SetProcessNice(lower));
  EXPECT_EQ(plat::ProcessNice(), lower);
  // Back to a more favoured value needs the privilege (the suite runs as root).
  const bool restored = plat::SetProcessNice(before);
  if (!restored) GTEST_SKIP() << "no privilege to restore the niceness";
  EXPECT_EQ(plat::ProcessNice(), before);
}

TEST(Process, OnlyARegularFileCanBeReadAsOne) {
  TempDir dir;
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("f"), "x"));
  EXPECT_TRUE(plat::CanReadFile(dir.File("f")));
  EXPECT_FALSE(plat::CanReadFile(dir.File("missing")));
  EXPECT_FALSE(plat::CanReadFile(dir.Path()));  // a folder
}

TEST(Process, TheSingleInstanceLockIsHeldOnlyWhereItCanBeMade) {
  TempDir dir;
  const std::string before = plat::ProgramFolder();
  const std::string lock = dir.File("Name.lock");
  plat::SetProgramFolder(dir.Path());
  EXPECT_EQ(plat::AcquireSingleInstance("Name"), plat::InstanceLock::Held);
  EXPECT_TRUE(plat::HoldsSingleInstance());
  EXPECT_EQ(plat::AcquireSingleInstance("Name"), plat::InstanceLock::Held) << "already held";
  plat::ReleaseSingleInstance();
  EXPECT_FALSE(plat::HoldsSingleInstance());

  // Another copy's hold, as its own open file would have it.
  const int other = open(lock.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(plat::AcquireSingleInstance("Name"), plat::InstanceLock::HeldByOther);
  EXPECT_FALSE(plat::HoldsSingleInstance());
  close(other);

  // No lock can be made: a folder takes the file's name, the program's
  // folder is gone or cannot be written.
  ASSERT_TRUE(plat::RemoveFile(lock));
  ASSERT_TRUE(plat::MakeFolder(lock));
  EXPECT_EQ(plat::AcquireSingleInstance("Name"), plat::InstanceLock::Unavailable);
  EXPECT_FALSE(plat::HoldsSingleInstance());
  plat::SetProgramFolder(dir.File("missing"));
  EXPECT_EQ(plat::AcquireSingleInstance("Name"), plat::InstanceLock::Unavailable);
  EXPECT_FALSE(plat::HoldsSingleInstance());
  const std::string locked = dir.File("locked");
  ASSERT_TRUE(plat::MakeFolder(locked));
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  plat::SetProgramFolder(locked);
  // A privileged user writes there all the same: then the lock is made.
  const bool refusesWrites = !plat::AtomicWriteFile(locked + "/probe", "x");
  EXPECT_EQ(plat::AcquireSingleInstance("Name"),
            refusesWrites ? plat::InstanceLock::Unavailable : plat::InstanceLock::Held);
  EXPECT_EQ(plat::HoldsSingleInstance(), !refusesWrites);
  plat::ReleaseSingleInstance();
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
  plat::SetProgramFolder(before);
}

TEST(Process, CommandLineBeginsWithTheProgram) {
  const std::string line = plat::CommandLine();
  ASSERT_FALSE(line.empty());
  EXPECT_NE(line.find("test_platform"), std::string::npos) << line;
}

}  // namespace
