// Starting another program: arguments arrive exactly as given, with no shell
// in between, and a program that cannot be started is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/File.h"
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

TEST(Process, CommandLineBeginsWithTheProgram) {
  const std::string line = plat::CommandLine();
  ASSERT_FALSE(line.empty());
  EXPECT_NE(line.find("test_platform"), std::string::npos) << line;
}

}  // namespace
