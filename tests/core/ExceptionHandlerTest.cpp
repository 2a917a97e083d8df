/*
 * Checks the crash-reporting core: how an edition code selects a letter and the Korean and
 * double-byte flags, the crash report written as LCrash.nfo, ContextDumper's formatting of stack
 * frames, exception-code names, module and section lookup for a code address, and how
 * ExceptionHandler installs its fault filter. Several tests change process-wide state, namely the
 * edition code and the platform fault filter. Each of those tests puts the state back at the end,
 * so later tests start with edition 0 and the filter that was there before. The handler chains to
 * the filter that was current when it was built and puts that filter back when it is destroyed.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "core/ContextDumper.h"
#include "core/Edition.h"
#include "core/ExceptionHandler.h"
#include "platform/File.h"
#include "support/TempDir.h"

namespace {
// Returns the file's bytes as text, or an empty string when the read fails, so a missing report
// fails the comparisons below instead of stopping the test.
std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(path, bytes)) return {};
  return std::string(bytes.begin(), bytes.end());
}
}  // namespace

TEST(Edition, CodesAndLetters) {
  struct Case {
    int32_t code;
    char letter;
    bool korean, doubleByte;
  };
  // Codes other than 1, 13, 14 and 15 get the same answers as 0, as the rows for 2 and -1 show:
  // letter K with both flags set.
  const Case cases[] = {{0, 'K', true, true},    {1, 'E', false, false}, {13, 'J', false, true},
                        {14, 'T', false, true},  {15, 'S', false, false}, {2, 'K', true, true},
                        {-1, 'K', true, true}};
  for (const Case& c : cases) {
    SetEditionCode(c.code);
    EXPECT_EQ(GetEditionLetter(), c.letter) << c.code;
    EXPECT_EQ(IsKoreanEdition(), c.korean) << c.code;
    EXPECT_EQ(IsDoubleByteEdition(), c.doubleByte) << c.code;
  }
  // Puts the default edition back so that the last row does not leak into later tests.
  SetEditionCode(0);
}

TEST(CrashReport, FirstLineCarriesTheEditionLetter) {
  for (auto [code, letter] : std::vector<std::pair<int32_t, char>>{{0, 'K'}, {1, 'E'}, {13, 'J'}, {14, 'T'}, {15, 'S'}}) {
    TempDir dir;
    SetEditionCode(code);
    // A null context is accepted, and the report still carries at least one frame line, as checked
    // below.
    ASSERT_TRUE(ExceptionHandler::WriteCrashReport(nullptr, dir.Path()));
    std::string text = ReadText(dir.File("LCrash.nfo"));
    // When there is no line break, find gives npos and npos + 1 wraps to 0, so first is empty and
    // the comparison fails instead of reading past the text.
    std::string first = text.substr(0, text.find('\n') + 1);
    EXPECT_EQ(first, std::string("560.1.R ") + letter + "\n");
    // Then at least one frame line "0000:<address>" and a final line break.
    ASSERT_GT(text.size(), first.size());
    EXPECT_EQ(text.compare(first.size(), 5, "0000:"), 0);
    EXPECT_EQ(text.back(), '\n');
  }
  SetEditionCode(0);
  // A folder that cannot be written to makes the call return false.
  EXPECT_FALSE(ExceptionHandler::WriteCrashReport(nullptr, "/nonexistent/folder"));
}

TEST(ContextDumper, OneLinePerFrameJoinedBySeparator) {
  StackContext c;
  c.frames[0] = reinterpret_cast<const void*>(0x1000);
  c.frames[1] = reinterpret_cast<const void*>(0xABCDEF12);
  c.frames[2] = reinterpret_cast<const void*>(0x7F0012345678);
  c.count = 3;
  // The dumper writes into the buffer from its constructor, so each dumper lives in its own scope
  // and the buffer is read after that scope ends.
  char out[256];
  { ContextDumper d(out, sizeof out, "\n", 0, c); }
  // Each frame is "0000:" plus uppercase hex padded to at least eight digits, so 0x1000 gives
  // 00001000 while the wider address keeps all twelve digits; the separator goes between lines and
  // not after the last one.
  EXPECT_STREQ(out, "0000:00001000\n0000:ABCDEF12\n0000:7F0012345678");
  // A dump that does not fit ends at a whole line.
  char small[30];
  { ContextDumper d(small, sizeof small, "\n", 0, c); }
  // The first two lines take 13 + 1 + 13 = 27 bytes plus the terminator; a third line would need 1
  // + 13 more bytes, which pass the 30-byte limit, so it is dropped whole.
  EXPECT_STREQ(small, "0000:00001000\n0000:ABCDEF12");
  // Unknown addresses name no module in the full mode.
  { ContextDumper d(out, sizeof out, "|", 2, c); }
  // In mode 2 " <UNKNOWN>" follows the address, giving 13 + 1 + 9 + 1 = 24 characters up to and
  // including the separator.
  EXPECT_EQ(std::string(out).substr(0, 24), "0000:00001000 <UNKNOWN>|");
}

TEST(ContextDumper, WalksTheCallingThread) {
  char out[4096];
  // With no context passed, the dumper walks the stack of the thread that builds it.
  ContextDumper d(out, sizeof out, "\n", 1);
  // Mode 1 names the symbols the system can see; the program's entry is
  // always below the test.
  EXPECT_NE(std::string(out).find(" main()+"), std::string::npos) << out;
}

TEST(ExceptionName, TableAndSystemText) {
  // Known codes come from a name table; the unlisted code below still gets non-empty text from the
  // system.
  EXPECT_STREQ(GetExceptionName(0xC0000005), "ACCESS_VIOLATION");
  EXPECT_STREQ(GetExceptionName(0xC00000FD), "STACK_OVERFLOW");
  EXPECT_STREQ(GetExceptionName(0x80000001), "GUARD_PAGE");
  EXPECT_STREQ(GetExceptionName(0xC0000008), "INVALID_HANDLE");
  EXPECT_STRNE(GetExceptionName(0xE0000001), "");
}

TEST(ModuleSection, NamesTheModuleAndTheSegmentOfACodeAddress) {
  // The function address goes through an integer to become a byte pointer, so that code + 1 below
  // is one byte further.
  const auto* code = reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(&GetExceptionName));
  char name[4096];
  int32_t section = 0;
  uintptr_t offset = 0;
  ASSERT_TRUE(FindModuleSection(code, name, sizeof name, &section, &offset));
  const std::string file = name;
  EXPECT_NE(file.find("test_core"), std::string::npos) << file;
  EXPECT_GE(section, 1);
  int32_t nextSection = 0;
  uintptr_t nextOffset = 0;
  // One byte further lies in the same section at an offset one larger, so the offset counts bytes
  // from the section start.
  ASSERT_TRUE(FindModuleSection(code + 1, name, sizeof name, &nextSection, &nextOffset));
  EXPECT_EQ(nextSection, section);
  EXPECT_EQ(nextOffset, offset + 1);

  // A five-byte buffer gets the first four characters and a terminator; the section and offset
  // outputs may be null.
  char cut[5];
  ASSERT_TRUE(FindModuleSection(code, cut, sizeof cut, nullptr, nullptr));
  EXPECT_EQ(std::string(cut), file.substr(0, 4));

  // No module holds the stack or a null address; no room, no name.
  int onStack = 0;
  EXPECT_FALSE(FindModuleSection(&onStack, name, sizeof name, &section, &offset));
  EXPECT_FALSE(FindModuleSection(nullptr, name, sizeof name, &section, &offset));
  // A zero-length buffer makes the lookup fail even for an address inside the module.
  EXPECT_FALSE(FindModuleSection(code, name, 0, &section, &offset));
}

namespace {
// Holds the signal that the chained filter last received.
int g_seen = 0;
int FakePrevious(const plat::FaultInfo& info) {
  g_seen = info.signal;
  return 7;
}
}  // namespace

// The previous filter is replaced for the length of the test and put back before the test returns.
TEST(ExceptionHandler, InstallsFilterChainsAndRestores) {
  EXPECT_EQ(ExceptionHandler::Filter(plat::FaultInfo{}), 0);  // no instance
  plat::FaultFilter before = plat::SetFaultFilter(&FakePrevious);
  {
    // Building the handler makes it the single instance and installs Filter, which remembers
    // FakePrevious as the filter to chain to.
    ExceptionHandler handler;
    EXPECT_EQ(ExceptionHandler::GetInstance(), &handler);
    EXPECT_EQ(plat::CurrentFaultFilter(), &ExceptionHandler::Filter);
    plat::FaultInfo info;
    info.signal = SIGSEGV;
    // Filter passes the fault on and returns the previous filter's answer unchanged.
    EXPECT_EQ(ExceptionHandler::Filter(info), 7);  // the previous filter's answer
    EXPECT_EQ(g_seen, SIGSEGV);
  }
  // Destruction clears the instance and puts back the filter it replaced.
  EXPECT_EQ(ExceptionHandler::GetInstance(), nullptr);
  EXPECT_EQ(plat::CurrentFaultFilter(), &FakePrevious);
  // Puts back the filter from before the test, which is null here, so the next handler has nothing
  // to chain to.
  plat::SetFaultFilter(before);
  {
    ExceptionHandler alone;
    EXPECT_EQ(ExceptionHandler::Filter(plat::FaultInfo{}), 0);  // nothing to pass on to
  }
  // The handler put back the empty filter it found.
  EXPECT_EQ(plat::CurrentFaultFilter(), nullptr);
}

TEST(ExceptionHandlerDeathTest, AFaultStillEndsTheProcess) {
  // The "threadsafe" style starts the test binary again in the child process instead of forking
  // the current state.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  // Raising SIGSEGV while the handler is installed must still end the process; the empty pattern
  // accepts any output.
  EXPECT_DEATH(
      {
        ExceptionHandler handler;
        std::raise(SIGSEGV);
      },
      "");
}
