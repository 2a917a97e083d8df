// The patch download dialog on the test clock and a recording link: blocks
// in any order, damaged and duplicated, the one completion request, the
// give-up after nine requests, the resume question, the progress, the
// hand-over to the external downloader, and what it refuses.
#include "screens/PatchPane.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "link/LinkLog.h"
#include "panes/ProgressBarControlPane.h"
#include "platform/Headless.h"
#include "screens/StartScreensFixture.h"
#include "support/formats/PatchPacketWriter.h"

namespace {

using patch_writer::Block;
using patch_writer::Header;

// Each case gets a fresh PatchPane and a 2 * 8192 + 100 = 16484-byte source file that the header
// announces as three blocks. It also gets placeholder copies of the two programs the pane may
// start and a sink that collects link log lines. TearDown restores the sink and the process
// recording before destroying the pane.
class PatchPaneTest : public StartScreensFixture {
 protected:
  void SetUp() override {
    StartScreensFixture::SetUp();
    // Port 1 keeps the pane on the block-by-block download over the link; the network case
    // switches to 5 to reach the external downloader.
    config->connectionPort = 1;
    // Started processes are recorded instead of run, so cases can read back each program path and
    // its arguments.
    plat::HeadlessRecordProcesses();
    // The tick counters are reset through a static call, so every case counts ticks from zero; the
    // give-up case relies on reaching its fiftieth tick.
    PatchPane::ResetTickCounters();
    // The programs only need to exist, so one "#" byte is enough content.
    for (const char* program : {"Update.exe", "Download.exe"}) std::ofstream(Host(program)) << "#";
    file.resize(2 * 8192 + 100);
    // Adding the block number i / 8192 makes equal offsets in different blocks differ: byte 0 is
    // 0, while byte 8192 is (57344 + 1) mod 256 = 1. A block stored at the wrong place therefore
    // changes the assembled file.
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 7 + i / 8192);
    patch = new PatchPane;
    // The previous sink is kept so TearDown can put it back.
    oldSink = SetLinkLogSink([this](const std::string& text) { logged.push_back(text); });
  }
  void TearDown() override {
    SetLinkLogSink(oldSink);
    plat::ClearHeadlessProcesses();
    // Cases that let the bin free the pane set patch to null beforehand, so it is not destroyed
    // twice.
    BlackHole::DestroyPaneNow(patch);
    StartScreensFixture::TearDown();
  }

  std::string Host(const std::string& name) const { return harness->Folder() + "/" + name; }
  // Posts the packet as if received and runs one pass, so the pane has handled it before the case
  // checks anything.
  void Feed(const std::vector<uint8_t>& packet) {
    harness->Events()->PostReceivedPacket(packet.data(), static_cast<int32_t>(packet.size()));
    harness->RunPasses(1);
  }
  // Each pass advances the test clock by one tick interval, so n passes are n ticks of the pane.
  void Ticks(int n) { harness->RunPasses(n, PatchPane::kTickMs); }
  // Returns block i of the source: bytes i * 8192 up to the next block or the end of the file. For
  // the 16484-byte file, Part(2) is its last 100 bytes.
  std::vector<uint8_t> Part(uint16_t i) const {
    const size_t at = size_t{i} * 8192;
    return std::vector<uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(at),
                                file.begin() + static_cast<std::ptrdiff_t>(std::min(file.size(), at + 8192)));
  }
  void StartFile() { Feed(Header("game.pak", static_cast<uint32_t>(file.size()), 3)); }
  // Returns the first alert in the pane tree of type T, or null when none is open.
  template <class T>
  T* Find() const {
    std::vector<Pane*> alerts;
    CollectAlerts(harness->Tree(), alerts);
    for (Pane* p : alerts)
      if (auto* a = dynamic_cast<T*>(p)) return a;
    return nullptr;
  }
  int16_t Progress() const { return static_cast<ProgressBarControlPaneEx*>(patch->GetControl(PatchPane::kProgress))->value; }
  // Counts sent packets whose hex text equals the argument exactly, so a longer packet with the
  // same start does not count.
  size_t SentCount(const std::string& hex) const {
    size_t n = 0;
    for (const std::string& s : SentHex()) n += s == hex;
    return n;
  }

  PatchPane* patch = nullptr;
  std::vector<uint8_t> file;
  std::vector<std::string> logged;
  LinkLogSink oldSink;
};

// Blocks arrive in the order 2, 0, a damaged copy of 0, then 1, after the first three ticks have
// asked for all three.
TEST_F(PatchPaneTest, BlocksInAnyOrderAssembleAndTheEndIsAskedForOnce) {
  StartFile();
  ASSERT_TRUE(patch->IsDownloading());
  Rect frame;
  patch->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{160, 180, 337, 460}));
  // One request goes out per tick, in block order, and the byte pair after 48 is the block index.
  Ticks(3);
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"48 00 00", "48 00 01", "48 00 02"}));
  // A block's status text replaces the pane's status line, even when the block comes out of order.
  Feed(Block(2, Part(2), false, "almost"));
  EXPECT_EQ(patch->StatusText(), "almost");
  Feed(Block(0, Part(0)));
  Feed(Block(0, Part(0), true));  // a damaged copy of a received block
  Feed(Block(1, Part(1)));
  // Once every block is stored, five more ticks send the end request 48 ff ff only once, and
  // exactly one more packet follows it.
  Ticks(5);
  EXPECT_EQ(SentCount("48 ff ff"), 1u);
  EXPECT_EQ(SentHex().back(), "0b");
  EXPECT_EQ(SentHex()[SentHex().size() - 2], "48 ff ff");
  // The assembled file matches the source byte for byte, despite the order and the damaged copy.
  std::ifstream in(Host("game.pak"), std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {}), file);
  // On completion the update program is started once, with no arguments, and the download ends.
  ASSERT_EQ(plat::HeadlessStartedProcesses().size(), 1u);
  EXPECT_EQ(std::filesystem::path(plat::HeadlessStartedProcesses()[0][0]).filename(), "Update.exe");
  EXPECT_EQ(plat::HeadlessStartedProcesses()[0].size(), 1u) << "no argument";
  EXPECT_FALSE(patch->IsDownloading());
}

// Four full blocks make each stored block worth a quarter, so progress reads 0 before any block
// and then 25, 50, 75 and 100.
TEST_F(PatchPaneTest, ProgressGoesFromZeroToAHundredInWholeSteps) {
  file.resize(4 * 8192);
  Feed(Header("game.pak", static_cast<uint32_t>(file.size()), 4));
  std::vector<int16_t> seen{Progress()};
  for (uint16_t i = 0; i < 4; ++i) {
    Feed(Block(i, Part(i)));
    seen.push_back(Progress());
  }
  EXPECT_EQ(seen, (std::vector<int16_t>{0, 25, 50, 75, 100}));
}

// Block 1 is stored, while block 0 arrives damaged twelve times with a tick after each.
TEST_F(PatchPaneTest, ABlockNineTimesDamagedStopsTheDownloadAndKeepsTheRest) {
  StartFile();
  Ticks(3);
  Feed(Block(1, Part(1)));
  for (int i = 0; i < 12; ++i) {
    Feed(Block(0, Part(0), true));
    Ticks(1);
  }
  // The first request and eight repeats after damaged copies make nine, and further damage brings
  // no more requests.
  EXPECT_EQ(SentCount("48 00 00"), 9u) << "never a tenth request";
  // The give-up is only looked for on one tick: 3 + 12 ticks have run so far, and 35 more reach
  // tick 50.
  EXPECT_EQ(Find<DownloadStoppedAlert>(), nullptr);
  Ticks(35);  // the fiftieth tick looks for a block given up
  ASSERT_NE(Find<DownloadStoppedAlert>(), nullptr);
  // Fifty further ticks open no second alert while the first is still open.
  Ticks(50);
  std::vector<Pane*> alerts;
  CollectAlerts(harness->Tree(), alerts);
  EXPECT_EQ(alerts.size(), 1u) << "one question while the first waits";
  std::vector<uint8_t> resume;
  // The resume file takes the target's name plus ".VPF" and holds a 6-byte head, six bytes per
  // block and the whole buffer: 6 + 18 + 16484 bytes. The offsets read here put block 0's state at
  // 6 + 6 and block 1's state two bytes later.
  ASSERT_TRUE(plat::ReadWholeFile(Host("game.pak.VPF"), resume));
  ASSERT_EQ(resume.size(), 6u + 3 * 6 + file.size());
  EXPECT_EQ(resume[6 + 6 + 2], PatchTransfer::kReceived) << "block 1 kept";
  EXPECT_EQ(resume[6 + 6], 0) << "block 0 cleared";

  // Answering the stopped alert quits and ends the download; purging the bin frees the pane, so
  // patch is cleared to keep TearDown from destroying it again.
  Find<DownloadStoppedAlert>()->OnControlEvent(0, 7);
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(patch->IsDownloading());
  harness->Bin()->Purge();
  patch = nullptr;
}

// Each round writes a resume file from a transfer that stored block 0 under the same header, then
// starts a fresh pane. Yes keeps block 0, so only blocks 1 and 2 are requested; no starts over and
// requests block 0 as well.
TEST_F(PatchPaneTest, AMatchingResumeFileAsksAndTheAnswerDecidesWhatIsAskedFor) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    PatchHeader header;
    header.fileName = "game.pak";
    header.fileSize = static_cast<uint32_t>(file.size());
    header.blockCount = 3;
    PatchTransfer earlier;
    earlier.Start(header);
    const std::vector<uint8_t> first = Block(0, Part(0));
    PatchBlock b;
    ASSERT_TRUE(patch_packet::ReadBlock(first.data(), first.size(), &b));
    earlier.Receive(b);
    const std::vector<uint8_t> bytes = earlier.ResumeBytes();
    ASSERT_TRUE(plat::AtomicWriteFile(Host("game.pak.VPF"), bytes.data(), bytes.size()));

    // Sent packets are cleared so each round counts only its own requests.
    link.sent.clear();
    BlackHole::DestroyPaneNow(patch);
    patch = new PatchPane;
    StartFile();
    // With a matching resume file, the header opens a question instead of starting the download.
    AskResumeAlert* ask = Find<AskResumeAlert>();
    ASSERT_NE(ask, nullptr);
    EXPECT_FALSE(patch->IsDownloading());
    // Control 0 answers yes and control 2 answers no.
    ask->OnControlEvent(yes ? 0 : 2, 7);
    EXPECT_FALSE(std::filesystem::exists(Host("game.pak.VPF"))) << "deleted either way";
    Ticks(3);
    EXPECT_EQ(SentCount("48 00 00"), yes ? 0u : 1u);
    EXPECT_EQ(SentCount("48 00 01"), 1u);
    harness->Bin()->Purge();
  }
}

// Forty 0x01 bytes do not describe this header, so the file is removed and the download starts
// without a question.
TEST_F(PatchPaneTest, AResumeFileOfAnotherFileStartsAfreshWithoutAsking) {
  std::ofstream(Host("game.pak.VPF"), std::ios::binary) << std::string(40, '\x01');
  StartFile();
  EXPECT_EQ(Find<AskResumeAlert>(), nullptr);
  EXPECT_TRUE(patch->IsDownloading());
  EXPECT_FALSE(std::filesystem::exists(Host("game.pak.VPF")));
}

// With port 5 and a location in the header, the pane starts Download.exe with the location joined
// to the file name and Update.exe as its second argument, then quits instead of downloading
// itself.
TEST_F(PatchPaneTest, OnTheNetworkTheDownloaderTakesOverWithTwoArguments) {
  config->connectionPort = 5;
  Feed(Header("game.pak", 10, 1, "https://files.example/patch"));
  ASSERT_EQ(plat::HeadlessStartedProcesses().size(), 1u);
  const std::vector<std::string>& call = plat::HeadlessStartedProcesses()[0];
  ASSERT_EQ(call.size(), 3u);
  EXPECT_EQ(std::filesystem::path(call[0]).filename(), "Download.exe");
  EXPECT_EQ(call[1], "https://files.example/patch/game.pak");
  EXPECT_EQ(call[2], "Update.exe");
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(patch->IsDownloading());

  BlackHole::DestroyPaneNow(patch);
  patch = new PatchPane;
  // A file location is refused: no second process starts, the stopped alert opens and the quit
  // count stays at one.
  Feed(Header("game.pak", 10, 1, "file:///tmp"));
  EXPECT_EQ(plat::HeadlessStartedProcesses().size(), 1u);
  EXPECT_NE(Find<DownloadStoppedAlert>(), nullptr);
  EXPECT_EQ(quits, 1);
}

// Refused headers: a parent reference, a folder separator, the program's own file name, zero
// blocks, 9000 bytes in one block of at most 8192, and a size one byte past 64 << 20. Each opens
// the stopped alert, which is closed before the next header.
TEST_F(PatchPaneTest, RefusedHeadersAndBlocksWriteNothingAndReplaceNoProgramFile) {
  std::ofstream(Host("Qorvin.exe")) << "program";
  const std::vector<std::string> before = harness->WrittenFiles();
  for (const std::vector<uint8_t>& header :
       {Header("../x", 10, 1), Header("a/b", 10, 1), Header("Qorvin.exe", 10, 1), Header("p", 10, 0),
        Header("p", 9000, 1), Header("p", (64u << 20) + 1, 8193)}) {
    Feed(header);
    EXPECT_FALSE(patch->IsDownloading());
    EXPECT_NE(Find<DownloadStoppedAlert>(), nullptr);
    DestroyAlerts(harness->Tree());
  }
  // Blocks: before any header, past the end, an index too high.
  Feed(Block(0, std::vector<uint8_t>(10, 1)));
  // The 200-byte block 2 overruns the 100 bytes that remain, and index 3 lies past the three
  // blocks, so block 2's state stays 0.
  StartFile();
  Feed(Block(2, std::vector<uint8_t>(200, 1)));
  Feed(Block(3, std::vector<uint8_t>(10, 1)));
  EXPECT_EQ(patch->Transfer().State(2), 0);
  EXPECT_TRUE(link.sent.empty()) << "a dropped block asks for nothing";
  // After Reset, no file has been written beyond those present at the start, and the program file
  // keeps its content.
  patch->Reset();
  EXPECT_EQ(harness->WrittenFiles(), before);
  std::ifstream in(Host("Qorvin.exe"));
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "program");
}

// A fixed seed makes the 400 rounds repeat exactly. Each round edits a copy of a header or block
// seed one to four times, by overwriting a byte, cutting the packet after it or inserting a byte.
TEST_F(PatchPaneTest, MutatedBlockPacketsNeverLeaveTheFileOrTheFolder) {
  const std::vector<std::string> before = harness->WrittenFiles();
  StartFile();
  const std::vector<std::vector<uint8_t>> seeds = {Header("game.pak", 10, 1, "x"), Block(1, Part(1), false, "s"),
                                                   Block(2, Part(2))};
  std::mt19937 random(1234);
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> p = seeds[random() % seeds.size()];
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      const size_t at = random() % p.size();
      switch (random() % 3) {
        case 0: p[at] = static_cast<uint8_t>(random()); break;
        case 1: p.resize(at + 1); break;
        default: p.insert(p.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(random()));
      }
    }
    // The edits may change or shift the first byte, so it is set back to the same value in every
    // round.
    p[0] = 0x40;
    Feed(p);
  }
  // Every written file either existed before or has a name that begins with game.pak (rfind from
  // position 0 is a prefix test).
  for (const std::string& name : harness->WrittenFiles())
    EXPECT_TRUE(std::find(before.begin(), before.end(), name) != before.end() || name.rfind("game.pak", 0) == 0)
        << name;
  // Refused packets leave lines in the link log.
  EXPECT_FALSE(logged.empty());
}

}  // namespace
