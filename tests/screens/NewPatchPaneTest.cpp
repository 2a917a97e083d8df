// The patch notice: the hand-over record byte for byte, the patcher's start
// and the program's end, the disk error, and a greeting whose list runs past
// its bytes.
#include "screens/NewPatchPane.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Headless.h"
#include "platform/Process.h"
#include "screens/StartScreensFixture.h"
#include "support/formats/PacketWriter.h"

namespace {

// The record as laid out field by field at its fixed offsets.
std::vector<uint8_t> Golden(uint16_t client, uint16_t server, const std::vector<std::string>& texts,
                            const std::string& commandLine, const std::string& program) {
  // The record is 67078 zero-filled bytes: 0–1 client version, 2–3 server version, 4 text count,
  // then 256 text slots of 256 bytes from 5 (5 + 256 × 256 = 65541), a 1024-byte command line, a
  // 256-byte program name at 66565 and the data file name at 66821. Zero fill supplies every
  // terminator and unused slot.
  std::vector<uint8_t> r(67078, 0);
  // Little-endian: 0x0741 gives r[0] = 0x41 and r[1] = 0x07.
  r[0] = static_cast<uint8_t>(client);
  r[1] = static_cast<uint8_t>(client >> 8);
  r[2] = static_cast<uint8_t>(server);
  r[3] = static_cast<uint8_t>(server >> 8);
  r[4] = static_cast<uint8_t>(texts.size());
  // Text i starts at 5 + i × 256, so the second text starts at 261. A 255-character text leaves
  // its slot's last byte zero.
  for (size_t i = 0; i < texts.size(); ++i) std::memcpy(&r[5 + i * 256], texts[i].data(), texts[i].size());
  // The whole string is copied, so callers pass at most 1023 characters to keep the field's last
  // byte zero.
  std::memcpy(&r[65541], commandLine.data(), commandLine.size());
  // The case table pairs edition 0 with Qorvin.exe and edition 1 with Harrowen.exe.
  std::memcpy(&r[66565], program.data(), program.size());
  // The same name goes into every record, twelve bytes with no terminator of its own.
  std::memcpy(&r[66821], "Harrowen.dat", 12);
  return r;
}

// Builds the greeting as the pane receives it: the first byte of the writer's output is dropped,
// so the tail starts at the two-byte server version.
std::vector<uint8_t> Tail(uint16_t server, const std::vector<std::string>& texts) {
  PacketWriter w(0);
  // The count is written as one byte.
  w.U16(server).U8(static_cast<uint32_t>(texts.size()));
  for (const std::string& t : texts) w.Str8(t);
  const std::vector<uint8_t>& b = w.Bytes();
  return std::vector<uint8_t>(b.begin() + 1, b.end());
}

TEST(PatchRecord, MatchesTheFixedLayoutForEachCase) {
  struct Case {
    std::vector<std::string> texts;
    int32_t edition;
    const char* program;
  };
  // The cases are an empty list, a 255-character text that fills its slot up to the terminator,
  // and edition 1, which switches the program name.
  const Case cases[] = {
      {{}, 0, "Qorvin.exe"},
      {{"patch0001.pak", std::string(255, 'x')}, 0, "Qorvin.exe"},
      {{"a"}, 1, "Harrowen.exe"},
  };
  for (const Case& c : cases) {
    NewPatchPane::Greeting g;
    g.serverVersion = 0x0203;
    g.texts = c.texts;
    const std::vector<uint8_t> record = NewPatchPane::BuildRecord(0x0741, g, "\"/opt/game/harrowen\" -x", c.edition);
    EXPECT_EQ(record, Golden(0x0741, 0x0203, c.texts, "\"/opt/game/harrowen\" -x", c.program)) << c.program;
  }
  NewPatchPane::Greeting g;
  // A 2000-character command line is cut to 1023 characters, so byte 1023 of the field stays zero.
  const std::vector<uint8_t> record = NewPatchPane::BuildRecord(1, g, std::string(2000, 'c'), 0);
  EXPECT_EQ(record[65541 + 1022], 'c');
  EXPECT_EQ(record[65541 + 1023], 0) << "the command line stays terminated";
}

TEST(PatchRecord, TheGreetingListMustLieInsideItsBytes) {
  const std::vector<uint8_t> tail = Tail(0x0102, {"one", "two"});
  auto g = NewPatchPane::ReadGreeting(tail.data(), tail.size());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->serverVersion, 0x0102);
  EXPECT_EQ(g->texts, (std::vector<std::string>{"one", "two"}));
  // Every strictly shorter prefix is refused, including cut 0 and cuts inside the version, the
  // count or a text.
  for (size_t cut = 0; cut < tail.size(); ++cut) EXPECT_FALSE(NewPatchPane::ReadGreeting(tail.data(), cut)) << cut;
}

class NewPatchPaneTest : public StartScreensFixture {
 protected:
  void SetUp() override {
    StartScreensFixture::SetUp();
    // ReportedVersion is shared state, and TearDown puts it back so other tests see the old value.
    oldVersion = ReportedVersion;
    // From here process starts and program ends are recorded for the checks below rather than
    // carried out.
    plat::HeadlessRecordProcesses();
    // The content is irrelevant; the file only has to exist so that FindFile locates the patcher.
    std::ofstream(Host("Patcher.exe")) << "#";
  }
  void TearDown() override {
    plat::ClearHeadlessProcesses();
    ReportedVersion = oldVersion;
    harness->Bin()->Purge();
    StartScreensFixture::TearDown();
  }
  // Paths such as Patch/Info are resolved inside the harness folder.
  std::string Host(const std::string& name) const { return harness->Folder() + "/" + name; }
  int32_t oldVersion = 0;
};

TEST_F(NewPatchPaneTest, WritesTheRecordStartsThePatcherAndEnds) {
  ReportedVersion = 0x0741;
  const std::vector<uint8_t> tail = Tail(0x0800, {"p1"});
  // Construction alone parses the tail, writes the record, starts the patcher and ends the
  // program.
  auto* pane = new NewPatchPane(tail.data(), tail.size());
  EXPECT_TRUE(pane->HandedOver());
  std::vector<uint8_t> record;
  ASSERT_TRUE(plat::ReadWholeFile(Host("Patch/Info"), record));
  // The expected command line is the process's own, cut to 1023 characters as BuildRecord does.
  // The default edition gives Qorvin.exe.
  EXPECT_EQ(record, Golden(0x0741, 0x0800, {"p1"}, plat::CommandLine().substr(0, 1023), "Qorvin.exe"));
  EXPECT_EQ(std::filesystem::status(Host("Patch/Info")).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);
  ASSERT_EQ(plat::HeadlessStartedProcesses().size(), 1u);
  // The patcher is started with its found path as the only argument.
  EXPECT_EQ(plat::HeadlessStartedProcesses()[0], (std::vector<std::string>{*plat::FindFile("Patcher.exe")}));
  EXPECT_EQ(plat::HeadlessProgramEnds(), (std::vector<int>{0}));
  EXPECT_EQ(quits, 1);
}

TEST_F(NewPatchPaneTest, AnUnwritableFolderShowsTheDiskErrorAndEndsAllTheSame) {
  // The path is given in backslash form and mapped by PathForWrite, which is the path the pane
  // writes to.
  plat::RefuseWritesForTests(plat::PathForWrite("Patch\\Info"));
  const std::vector<uint8_t> tail = Tail(1, {});
  auto* pane = new NewPatchPane(tail.data(), tail.size());
  EXPECT_FALSE(pane->HandedOver());
  ASSERT_EQ(plat::HeadlessMessageBoxes().size(), 1u);
  const std::string expected = std::string(NewPatchPane::kBoxTitle) + "|" + NewPatchPane::kDiskError + "\n";
  // Only the part up to and including the newline is compared; whatever follows it is not checked.
  EXPECT_EQ(plat::HeadlessMessageBoxes()[0].substr(0, expected.size()), expected);
  EXPECT_TRUE(plat::HeadlessStartedProcesses().empty());
  // Even on the disk error the program end is requested, with code 0, but no patcher is started.
  EXPECT_EQ(plat::HeadlessProgramEnds(), (std::vector<int>{0}));
  plat::AllowAllWritesForTests();
}

TEST_F(NewPatchPaneTest, AGreetingThatRunsShortHandsNothingOver) {
  const std::vector<uint8_t> tail = Tail(1, {"abc"});
  // Dropping one byte cuts the last text short, so the greeting is unreadable.
  auto* pane = new NewPatchPane(tail.data(), tail.size() - 1);
  EXPECT_FALSE(pane->HandedOver());
  EXPECT_FALSE(std::filesystem::exists(Host("Patch/Info")));
  // An unreadable greeting produces neither a file, nor an end, nor a quit.
  EXPECT_TRUE(plat::HeadlessProgramEnds().empty());
  EXPECT_EQ(quits, 0);
}

}  // namespace
