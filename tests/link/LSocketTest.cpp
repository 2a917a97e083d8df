// The network link against the scripted loopback peer: command order, a
// session both ways in frames, armour and raw text, a reconnection, the
// retry loop over the server list, the regional fallback with the lookup
// file, the log-in steps of the editions and the partner editions' failure
// branches.
#include "link/LSocket.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/EventMan.h"
#include "link/LinkScreens.h"
#include "link/PartnerBackend.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "link/LSocketBench.h"
#include "platform/SerialPort.h"
#include "support/LoopbackPeer.h"
#include "support/PeerCodec.h"
#include "support/TempDir.h"
#include "support/WorldTime.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A partner backend whose every call answers as the test says.
class LSocketFakeBackend : public PartnerBackend {
 public:
  // Only a gateway value of 0 makes a real connect, to the address and port given with a 2 s
  // limit; any other value, or none, is returned with the socket untouched.
  std::optional<int32_t> GatewayConnect(const uint8_t address[4], uint16_t port, plat::TcpSocket& socket) override {
    if (gateway && *gateway == 0) socket.Connect(address, port, 2000);
    return gateway;
  }
  // Keeps the name and password it was handed, which the edition 3 case checks, and returns the
  // case's result.
  std::optional<int32_t> SendEncryptedData(const std::string& name, const std::string& password,
                                           plat::TcpSocket&) override {
    seenName = name;
    seenPassword = password;
    return result;
  }
  // The lookup, the connector key and the encrypted send all return the same result field, so one
  // number drives whichever call an edition makes.
  std::optional<int32_t> LookupUser(plat::TcpSocket&, const std::string&, const std::string&) override {
    return result;
  }
  std::optional<int32_t> ConnectorKey(plat::TcpSocket&) override { return result; }
  // Returns the case's component result whatever number the link passes.
  std::optional<ComponentResult> ComponentLogIn(plat::TcpSocket&, uint32_t) override { return component; }

  // An empty optional is returned as it is; the partner cases below show how the link answers to
  // each value.
  std::optional<int32_t> gateway;
  std::optional<int32_t> result;
  std::optional<ComponentResult> component;
  std::string seenName, seenPassword;
};

// The kind's integer value picks the name from the table, and the form name(title|text) is what
// the log-in cases compare against.
std::string LSocketReportLine(const LinkReport& r) {
  static const char* const kNames[] = {"terminal", "alert", "show",   "box",
                                       "end",      "fatal", "failed", "endpoint", "saved"};
  return std::string(kNames[static_cast<int>(r.kind)]) + "(" + r.title + "|" + r.text + ")";
}

}  // namespace

TEST(LSocketCommands, TheQueryAnswersAfterEveryEarlierCommandAndTransferModeHoldsPacketsBack) {
  // Counts the reconnect alerts that the lost connection at the end of the session should open
  // exactly once.
  int alerts = 0;
  link_screens::Hooks screens;
  screens.openReconnectAlert = [&alerts] { ++alerts; };
  link_screens::SetHooks(std::move(screens));
  LoopbackPeer peer;
  // The peer takes two frames and then closes, which drives the closed notice below.
  peer.Accept().ExpectFrame().ExpectFrame().Close();
  peer.Start();
  LSocketBench bench;
  // Raw delivery off and server mode off make sends go out as binary frames, which the peer
  // expects.
  bench.link->DoGetRawBytes(false);
  bench.link->SetServerMode(false);
  bench.OpenTo(peer, 1);
  // The open is only queued; the answer waits for it.
  EXPECT_TRUE(bench.Connected());

  // In transfer mode a 0x06 packet is held back, returning 6, while 0x10 goes out with 0; the
  // peer's first record being 0x10 shows the 0x06 never left.
  bench.link->SetIsTransferServer(true);
  const Bytes blocked = {0x06, 0x01};
  EXPECT_EQ(bench.link->SendPacket(blocked.data(), 2), 6);
  const Bytes transfer = {0x10, 0x02};
  EXPECT_EQ(bench.link->SendPacket(transfer.data(), 2), 0);
  bench.link->SetIsTransferServer(false);
  // With transfer mode off again, 0x06 leaves normally and becomes the peer's second record.
  bench.SendPacket({0x06, 0x03});
  ASSERT_TRUE(peer.Finish());
  const auto& rec = peer.Records();
  // Only two records: the held-back packet is not sent later.
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec[0].bytes, (Bytes{0x10, 0x02, 0x00})) << "the counted 0 travels with the packet";
  EXPECT_EQ(rec[1].bytes[0], 0x06);

  // The peer's close comes to the main thread as a notice; the link is then
  // closed there.
  ASSERT_TRUE(bench.PumpUntil([&] { return !bench.recorder.notices.empty(); }));
  EXPECT_EQ(bench.recorder.notices.back(), LSocket::kNoticeClosed);
  EXPECT_FALSE(bench.Connected());
  EXPECT_EQ(alerts, 1) << "the lost link opens the reconnect alert";
  link_screens::ResetHooks();

  // A serial port that does not exist stays closed and takes sends quietly.
  plat::SerialPort::SetDevicePathForTests(2, "/nonexistent/ttyQ2");
  // Port 2's device path points nowhere, so the open fails.
  bench.link->OpenPort(2, 9600);
  bench.SendPacket({0x06, 0x04});
  bench.link->SendByte('x');
  EXPECT_FALSE(bench.Connected());
  EXPECT_FALSE(bench.link->SerialOpen());
  // An empty path sets port 2's device back for later tests.
  plat::SerialPort::SetDevicePathForTests(2, "");
  bench.link.reset();
  // Every buffer taken from the counting pool came back once the link was gone.
  EXPECT_EQ(bench.counts.taken, bench.counts.given);
}

// The worker reads and writes serial port 1 on a pseudo-terminal: raw bytes
// come as a received packet, armoured frames as their payloads, and sends
// leave as text armour. An open serial port is no TCP connection.
TEST(LSocketSession, ASerialPortCarriesRawBytesAndArmour) {
  // The link opens the pseudo-terminal's slave as serial port 1 while the test reads and writes
  // the master end.
  int master = -1, slave = -1;
  char name[128] = {};
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  plat::SerialPort::SetDevicePathForTests(1, name);
  {
    LSocketBench bench;
    bench.link->ResetConnection();
    bench.link->OpenPort(1, 38400);
    // Connected answers only for a TCP connection, so it is false even with the port open.
    EXPECT_FALSE(bench.Connected());
    EXPECT_TRUE(bench.link->SerialOpen());
    // Raw delivery is still on here, so the bytes arrive as one packet as they came.
    ASSERT_EQ(::write(master, "abc", 3), 3);
    ASSERT_TRUE(bench.PumpUntil([&] { return !bench.recorder.packets.empty(); }));
    EXPECT_EQ(bench.recorder.packets[0], (Bytes{'a', 'b', 'c'}));

    // Text goes out as it is; after raw delivery is switched off the packet leaves as armour on
    // the same line.
    bench.link->SendText("AT");
    bench.link->DoGetRawBytes(false);
    bench.SendPacket({0x10, 0x02});
    bench.link->SyncWorker();
    std::string line;
    char buf[256];
    // At most 200 reads, stopping once the newline that ends the armour line has arrived.
    for (int i = 0; i < 200 && (line.empty() || line.back() != '\n'); ++i) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) line.append(buf, static_cast<size_t>(n));
    }
    ASSERT_GE(line.size(), 3u);
    EXPECT_EQ(line.substr(0, 2), "AT");
    EXPECT_EQ(line.substr(line.size() - 2), ".\n") << "one armoured line";

    // The far end answers with an armoured frame of the same form.
    int digit = 0;
    // A fresh digit of 0, as a far end that has sent no line before would use.
    const std::string armour = peer_codec::ArmourLines({0x40, 0x41}, &digit);
    ASSERT_EQ(::write(master, armour.data(), armour.size()), static_cast<ssize_t>(armour.size()));
    ASSERT_TRUE(bench.PumpUntil([&] { return bench.recorder.packets.size() >= 2; }));
    // Two payload bytes come back with a trailing 0 because armour carries whole groups of three.
    EXPECT_EQ(bench.recorder.packets[1], (Bytes{0x40, 0x41, 0x00}));
    // After the close has gone through the worker, the port reports itself shut.
    bench.link->ClosePort();
    bench.link->SyncWorker();
    EXPECT_FALSE(bench.link->SerialOpen());
  }
  // Restores port 1's default device.
  plat::SerialPort::SetDevicePathForTests(1, "");
  ::close(slave);
  ::close(master);
}

TEST(LSocketSession, GreetingPacketsArmourKeysRawTextAndTheCountedSend) {
  // The test's scrambler uses formula 3 and key "key", the values the greeting hands the link at
  // indexes 6 to 10: formula 3, key length 3, then the key.
  peer_codec::PeerScrambler keyed;
  keyed.SelectFormula(3);
  keyed.SetKey({'k', 'e', 'y'});
  const Bytes greeting = {0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x03, 0x03, 'k', 'e', 'y'};
  const Bytes reply = {0x33, 0x10, 0x20, 0x30};
  LoopbackPeer peer;
  // The peer takes the three raw bytes and answers raw text, then takes a frame and sends the
  // greeting, takes a frame and sends the scrambled reply, and finally takes armour and answers in
  // armour.
  peer.Accept()
      .ExpectBytes(3)
      .Send(std::string("\x1BS "))
      .ExpectFrame()
      .SendFrame(greeting)
      .ExpectFrame()
      .SendFrame(keyed.Scramble(reply, 200))
      .ExpectArmour()
      .SendArmour({0x40, 0x41})
      .Close();
  peer.Start();

  LSocketBench bench;
  bench.OpenTo(peer, 1);
  // Sent before any mode change, these bytes go out untouched and become the first record.
  const uint8_t wont[] = {0xFF, 0xFC, 0x00};
  bench.link->SendBytes(wont, sizeof wont);
  // Raw delivery puts the peer's bytes among the texts, not the packets.
  ASSERT_TRUE(bench.PumpUntil([&] { return !bench.recorder.texts.empty(); }));
  EXPECT_EQ(bench.recorder.texts[0], (Bytes{0x1B, 'S', ' '})) << "raw delivery as the bytes came";

  bench.link->SetServerMode(false);
  bench.link->DoGetRawBytes(false);
  bench.SendPacket({0x10, 0x07});
  ASSERT_TRUE(bench.PumpUntil([&] { return bench.recorder.packets.size() == 1; }));
  EXPECT_EQ(bench.recorder.packets[0], greeting);
  // The link takes the formula and key straight from the greeting it delivered, so its next send
  // is scrambled with them.
  bench.link->SetCryptFunc(greeting[6]);
  bench.link->SetCryptKey(greeting[7], greeting.data() + 8);
  bench.SendPacket({0x06, 0x02});
  ASSERT_TRUE(bench.PumpUntil([&] { return bench.recorder.packets.size() == 2; }));
  // The scrambled reply arrives unscrambled.
  EXPECT_EQ(bench.recorder.packets[1], reply);

  // Server mode makes the next send go out as armour, which the peer expects.
  bench.link->SetServerMode(true);
  bench.SendPacket({0x0E, 0x61, 0x62});
  ASSERT_TRUE(bench.PumpUntil([&] { return bench.recorder.packets.size() == 3; }));
  EXPECT_EQ(bench.recorder.packets[2], (Bytes{0x40, 0x41, 0x00})) << "armour carries whole groups";
  ASSERT_TRUE(peer.Finish());

  const auto& rec = peer.Records();
  ASSERT_EQ(rec.size(), 4u);
  EXPECT_EQ(rec[0].bytes, (Bytes{0xFF, 0xFC, 0x00}));
  // The 0x10 packet was sent before the key, and 0x10 is not scrambled anyway.
  EXPECT_EQ(rec[1].bytes, (Bytes{0x10, 0x07, 0x00}));
  EXPECT_EQ(keyed.Unscramble(rec[2].bytes), (Bytes{0x06, 0x02, 0x00})) << "the new table and key apply at once";
  EXPECT_TRUE(rec[3].good);
  // 4 scrambled bytes and the 0 arrive padded to 6.
  ASSERT_EQ(rec[3].bytes.size(), 6u);
  // Three payload bytes and the 0 are four, the sequence byte makes five, and armour pads to six;
  // only the first five are unscrambled.
  EXPECT_EQ(keyed.Unscramble(Bytes(rec[3].bytes.begin(), rec[3].bytes.begin() + 5)), (Bytes{0x0E, 0x61, 0x62, 0x00}));
  bench.link.reset();
  EXPECT_EQ(bench.counts.taken, bench.counts.given);
}

TEST(LSocketReconnect, TheSecondServerSeesFreshDigitsAndTheCounterGoesOn) {
  LoopbackPeer first;
  // The first peer pauses without closing, so the link is still on it when the transfer comes.
  first.Accept().ExpectArmour().Pause(200);
  first.Start();
  LoopbackPeer second;
  second.Accept().ExpectArmour().Close();
  second.Start();

  LSocketBench bench;
  // Server mode keeps its default here, and both peers expect armour.
  bench.link->DoGetRawBytes(false);
  bench.OpenTo(first, 1);
  bench.SendPacket({0x06, 0x01});
  ASSERT_TRUE(first.Finish());

  // The address travels with its first octet in the least significant byte.
  const uint32_t address = 127u | (1u << 24);
  bench.link->TransferServer(address, second.Port());
  EXPECT_EQ(bench.host.endpoint.port, second.Port()) << "stored on the main thread before the command";
  EXPECT_TRUE(bench.Connected());
  // The bench's pause hook saw exactly one pause, the settle pause.
  EXPECT_EQ(bench.pauses, (std::vector<uint32_t>{LSocket::kReconnectSettleMs}));
  // The line counter starts again at 0 for the new connection.
  EXPECT_EQ(bench.link->Codec().Sender().LineCounter(), 0);
  bench.SendPacket({0x06, 0x02});
  ASSERT_TRUE(second.Finish());

  ASSERT_EQ(first.Records().size(), 1u);
  ASSERT_EQ(second.Records().size(), 1u);
  EXPECT_TRUE(second.Records()[0].good) << "the new connection's lines start at digit 0";
  // Index 1 of each decoded record is the sequence byte: 0 on the first server, 1 on the second.
  EXPECT_EQ(first.Records()[0].bytes[1], 0);
  EXPECT_EQ(second.Records()[0].bytes[1], 1) << "the sequence counter is not reset";

  // The second peer closes; its notice ends the connection.
  ASSERT_TRUE(bench.PumpUntil([&] { return !bench.recorder.notices.empty(); }));
  EXPECT_FALSE(bench.Connected());
}

TEST(LSocketRetry, RefusedServersAreTriedInListOrderAndStopEndsTheLoop) {
  // With real pauses the bench records none; the link's pause of 10 ms runs on the fake clock,
  // which each pass moves by 5 ms.
  LSocketBench bench({}, true);
  bench.host.endpoint.edition = 0;
  // The endpoint and all three list servers are loopback ports nobody listens on.
  bench.host.endpoint.port = LSocketRefusingPort();
  for (int i = 0; i < 3; ++i) {
    LinkServerRecord record;
    std::copy(LoopbackPeer::kAddress, LoopbackPeer::kAddress + 4, record.address);
    record.port = LSocketRefusingPort();
    bench.host.endpoint.servers.push_back(record);
  }
  // Starting from index 0, each failure moves to the next server and wraps after the last: 1, 2,
  // 0, 1.
  bench.host.endpoint.serverIndex = 0;
  bench.link->ResetConnection();
  bench.link->OpenPort(LSocket::kNetworkPort, 0);
  ASSERT_TRUE(bench.PumpUntil([&] { return bench.host.Count(LinkReport::Kind::Endpoint) >= 4; }));

  std::vector<int> indexes;
  for (const LinkReport& r : bench.host.reports)
    if (r.kind == LinkReport::Kind::Endpoint) indexes.push_back(r.serverIndex);
  // The loop keeps running while it pumps, so only the first four reports are compared.
  indexes.resize(4);
  EXPECT_EQ(indexes, (std::vector<int>{1, 2, 0, 1}));
  // The host copies each endpoint report, so its port is the one of the server it was last told
  // about.
  EXPECT_EQ(bench.host.endpoint.port, bench.host.endpoint.servers[bench.host.endpoint.serverIndex].port);
  // Each retry writes one terminal line alongside its endpoint report.
  EXPECT_EQ(bench.host.Count(LinkReport::Kind::TerminalLine), bench.host.Count(LinkReport::Kind::Endpoint));
  EXPECT_EQ(bench.host.reports[0].text, LSocket::kRetryLine);
  // The destructor's stop ends the loop; a loop that never looked would keep
  // the test here for ever.
  bench.link.reset();
}

TEST(LSocketRetry, AStopEndsARealPause) {
  // The link's own pause, long enough that only a stop ends it.
  LSocketBench bench({}, true);
  bench.host.endpoint.edition = 0;
  bench.host.endpoint.port = LSocketRefusingPort();
  // 600,000 ms on a clock moved 5 ms a pass would take 120,000 passes, far past PumpUntil's 4,000,
  // so only a stop can end this pause.
  bench.host.endpoint.retryPauseMs = 600000;
  bench.link->ResetConnection();
  bench.link->OpenPort(LSocket::kNetworkPort, 0);
  ASSERT_TRUE(bench.PumpUntil([&] { return bench.host.Count(LinkReport::Kind::TerminalLine) == 1; }));
  // The count staying at 1 shows the destructor ended the pause without a second attempt.
  bench.link.reset();
  EXPECT_EQ(bench.host.Count(LinkReport::Kind::TerminalLine), 1u);
}

TEST(LSocketFallback, TheRegionalProfileLeadsToTheFallbackServerAndTheLookupFileIsWrittenOnce) {
  TempDir folder;
  const std::string oldFolder = plat::ProgramFolder();
  plat::SetProgramFolder(folder.Path());
  // The file's presence in the program folder is what the link treats as the regional profile.
  ASSERT_TRUE(plat::AtomicWriteFile(folder.File("usa.nfo"), std::string("x")));
  LoopbackPeer peer;
  // Two accepts, one for each open below.
  peer.Accept().Pause(100).Accept().Pause(100);
  peer.Start();
  {
    LSocketBench bench;
    bench.host.endpoint.edition = 1;
    // With the offset of 3 added, the primary port is a refusing one and the fallback port is the
    // peer's.
    bench.host.endpoint.port = static_cast<uint16_t>(LSocketRefusingPort() - 3);
    bench.host.endpoint.portOffset = 3;
    bench.host.endpoint.usaFallbackHost = "127.0.0.1";
    bench.host.endpoint.usaFallbackPort = static_cast<uint16_t>(peer.Port() - 3);
    bench.link->ResetConnection();
    bench.link->OpenPort(LSocket::kNetworkPort, 0);
    EXPECT_TRUE(bench.Connected()) << "the fallback's port plus the offset is the peer's";
    // Waits for the lookup report, which comes after the answer to Connected.
    ASSERT_TRUE(bench.PumpUntil([&] { return bench.host.Count(LinkReport::Kind::LookupSaved) == 1; }));
    std::vector<uint8_t> text;
    ASSERT_TRUE(plat::ReadWholeFile(folder.File("iplookup.tbl"), text));
    EXPECT_EQ(std::string(text.begin(), text.end()), "16777343 " + std::to_string(peer.Port() - 3));
    EXPECT_EQ(bench.host.endpoint.port, peer.Port() - 3);

    // A second fallback in the same run leaves the file alone.
    std::remove(folder.File("iplookup.tbl").c_str());
    bench.host.endpoint.port = static_cast<uint16_t>(LSocketRefusingPort() - 3);
    bench.link->ClosePort();
    bench.link->OpenPort(LSocket::kNetworkPort, 0);
    EXPECT_TRUE(bench.Connected());
    // One pass delivers any report the second open raised.
    bench.time.Dispatcher().RunOnce();
    EXPECT_FALSE(plat::ReadWholeFile(folder.File("iplookup.tbl"), text));
    EXPECT_EQ(bench.host.Count(LinkReport::Kind::LookupSaved), 1u);
  }
  EXPECT_TRUE(peer.Finish());
  plat::SetProgramFolder(oldFolder);
}

TEST(LSocketFallback, WithoutAProfileOrAReachableFallbackTheLinkGivesUp) {
  TempDir folder;
  const std::string oldFolder = plat::ProgramFolder();
  plat::SetProgramFolder(folder.Path());
  // The file's "isp : 0" line is the profile's content; its absence is tested by renaming it away.
  ASSERT_TRUE(plat::AtomicWriteFile(folder.File("japan.nfo"), std::string("isp : 0\n")));
  // The first round renames the profile away, the second puts it back.
  for (bool profile : {false, true}) {
    if (!profile) std::rename(folder.File("japan.nfo").c_str(), folder.File("japan.off").c_str());
    if (profile) std::rename(folder.File("japan.off").c_str(), folder.File("japan.nfo").c_str());
    LSocketBench bench;
    // Both the primary and the fallback port refuse.
    bench.host.endpoint.edition = 13;
    bench.host.endpoint.port = LSocketRefusingPort();
    bench.host.endpoint.japanFallbackHost = "127.0.0.1";
    bench.host.endpoint.japanFallbackPort = LSocketRefusingPort();
    bench.link->ResetConnection();
    bench.link->OpenPort(LSocket::kNetworkPort, 0);
    EXPECT_FALSE(bench.Connected());
    bench.time.Dispatcher().RunOnce();
    ASSERT_FALSE(bench.host.reports.empty()) << profile;
    // No profile ends the program quietly; an unreachable fallback goes back
    // to the connection screen.
    EXPECT_EQ(bench.host.reports.back().kind,
              profile ? LinkReport::Kind::ConnectFailed : LinkReport::Kind::MessageAndEnd);
    EXPECT_EQ(bench.host.reports.back().text, "");
  }
  plat::SetProgramFolder(oldFolder);
}

TEST(LSocketLogIn, TheEditionsLogInBytes) {
  struct Case {
    int8_t edition;
    std::string wire;     // what the peer receives first
    std::string answer;   // the peer's reply, if any
    bool connected;
  };
  // A 256-byte field of spaces: the token at 0, "CONNECT" at 8, and 16-byte connection fields from
  // 16, so field 1 sits at 32 and field 3 at 16 + 3 × 16 = 64, while field 2 stays blank.
  std::string haldrix(256, ' ');
  haldrix.replace(0, 6, "gwtokn");
  haldrix.replace(8, 7, "CONNECT");
  haldrix.replace(16, 16, "0123456789abcdef");  // a full field has no room for its 0
  haldrix.replace(32, 2, "w2");
  haldrix.replace(64, 2, "w4");
  // Edition 6 sends the name length 4 as two bytes, low byte first, then the name; an answer of 1
  // connects and one of all 0xFF does not.
  const Case cases[] = {
      {2, "qorvin", "", true},
      {4, "launch line", "", true},
      {6, std::string("\x04\x00", 2) + "neko", std::string("\x01\x00\x00\x00", 4), true},
      {6, std::string("\x04\x00", 2) + "neko", "\xFF\xFF\xFF\xFF", false},
      {7, "10.0.0.9\t2622\tneko\tsecret\n", "", true},
      {11, haldrix, "", true},
  };
  for (const Case& c : cases) {
    LoopbackPeer peer;
    // The peer takes exactly the expected length, so its single record holds the log-in bytes
    // whole.
    peer.Accept().ExpectBytes(c.wire.size());
    if (!c.answer.empty()) peer.Send(c.answer);
    // The pause keeps the connection up while the link answers the query.
    peer.Pause(100);
    peer.Start();
    LSocketBench bench;
    LinkEndpoint& e = bench.host.endpoint;
    e.partnerName = "neko";
    e.partnerPassword = "secret";
    e.partnerLogInText = "launch line";
    e.gatewayGameServer = "10.0.0.9";
    e.gatewayToken = "gwtokn";
    // Only the first 16 characters of the over-long field reach the wire.
    e.connectionFields[0] = "0123456789abcdefTOO LONG";
    e.connectionFields[1] = "w2";
    e.connectionFields[3] = "w4";
    bench.OpenTo(peer, c.edition);
    EXPECT_EQ(bench.Connected(), c.connected) << int{c.edition};
    ASSERT_TRUE(peer.Finish()) << int{c.edition};
    ASSERT_EQ(peer.Records().size(), 1u);
    EXPECT_EQ(std::string(peer.Records()[0].bytes.begin(), peer.Records()[0].bytes.end()), c.wire)
        << int{c.edition};
    // One pass delivers the reports the log-in raised.
    bench.time.Dispatcher().RunOnce();
    const std::vector<std::string> expected =
        c.connected ? std::vector<std::string>{}
                    : std::vector<std::string>{"end(The Qorvin Of Brumhold|이미 사용중인 아이디 입니다.)"};
    std::vector<std::string> lines;
    for (const LinkReport& r : bench.host.reports) lines.push_back(LSocketReportLine(r));
    EXPECT_EQ(lines, expected) << int{c.edition};
  }
}

TEST(LSocketLogIn, PartnerEditionsWithoutTheirLibrariesAndWithEveryAnswer) {
  using Kind = PartnerBackend::ComponentResult;
  struct Case {
    int8_t edition;
    bool fake;  // false: the default backend, which has nothing
    std::optional<int32_t> result;
    std::optional<Kind> component;
    bool connected;
    std::vector<std::string> reports;
    std::vector<uint32_t> pauses;
  };
  // Failing cases of editions 8 and 10 expect one pause each, of 3,000 and 4,000 ms, which the
  // bench records.
  const Case cases[] = {
      {3, false, {}, {}, false, {"end(Qorvin of Brumhold|게임 게이트웨이에 접속할 수 없습니다.)"}, {}},
      {3, true, 0, {}, true, {}, {}},
      {3, true, 5, {}, false, {"end(Qorvin of Brumhold|게임 게이트웨이에 접속할 수 없습니다.)"}, {}},
      {8, false, {}, {}, false, {"end(Qorvin|check point 6)"}, {}},
      {8, true, 1, {}, true, {}, {}},
      {8, true, 2, {}, false, {"alert(|Travin서버의 아이디가 없습니다.)", "end(|)"}, {3000}},
      {8, true, 3, {}, false,
       {"alert(|Travin서버의 인증에 실패하였습니다. 패스워드가 틀렸습니다.)", "end(Qorvin|check point 4)"}, {3000}},
      {8, true, 4, {}, false, {"alert(|Travin 서비스 사용 권한이 없습니다.)", "end(Qorvin|check point 5)"}, {3000}},
      {9, false, {}, {}, false, {"box(The Qorvin of Brumhold|GetProcAddress() failed. Please re-install your program)"}, {}},
      {9, true, 1, {}, true, {}, {}},
      {9, true, 0, {}, false, {}, {}},
      {10, false, {}, {}, false, {"show(The Qorvin of Brumhold|LogIn Error)"}, {4000}},
      {10, true, {}, Kind{false, 0, 1}, true, {}, {}},
      {10, true, {}, Kind{false, 1, 1}, false, {"show(The Qorvin of Brumhold|LogIn Error)"}, {4000}},
      {10, true, {}, Kind{true, 0, 1}, false, {"show(The Qorvin of Brumhold|LogIn Error)"}, {4000}},
      {10, true, {}, Kind{false, 0, 7}, false, {"show(The Qorvin of Brumhold|Incorrect Password)"}, {4000}},
      {10, true, {}, Kind{false, 0, 14}, false, {"show(The Qorvin of Brumhold|소켓이 닫혔습니다.)"}, {4000}},
      {10, true, {}, Kind{false, 0, 99}, false, {"show(The Qorvin of Brumhold|알 수 없는 오류)"}, {4000}},
      {12, false, {}, {}, false, {"end(Qorvin of Brumhold|DLL 초기화에 실패했습니다.)"}, {}},
  };
  for (const Case& c : cases) {
    LoopbackPeer peer;
    // Edition 12 with the default backend expects the link to stop before connecting, so its peer
    // gets no accept.
    if (c.edition != 12) peer.Accept().Pause(50);
    peer.Start();
    LSocketFakeBackend fake;
    fake.result = c.result;
    fake.component = c.component;
    LSocketOptions options;
    // Without the fake, the options keep their default backend.
    if (c.fake) options.backend = &fake;
    LSocketBench bench(options);
    bench.host.endpoint.partnerName = "neko";
    bench.host.endpoint.partnerPassword = "secret";
    bench.OpenTo(peer, c.edition);
    // -1 marks a result or component that the case leaves empty.
    const std::string label = std::to_string(c.edition) + (c.fake ? " fake " : " default ") +
                              std::to_string(c.result.value_or(-1)) + " " +
                              std::to_string(c.component ? c.component->code : -1);
    EXPECT_EQ(bench.Connected(), c.connected) << label;
    bench.time.Dispatcher().RunOnce();
    std::vector<std::string> lines;
    for (const LinkReport& r : bench.host.reports) lines.push_back(LSocketReportLine(r));
    EXPECT_EQ(lines, c.reports) << label;
    EXPECT_EQ(bench.pauses, c.pauses) << label;
    // Only edition 3 hands the name and password to the encrypted send.
    if (c.edition == 3 && c.fake) {
      EXPECT_EQ(fake.seenName, "neko");
      EXPECT_EQ(fake.seenPassword, "secret");
    }
    EXPECT_TRUE(peer.Finish()) << label;
  }
}

TEST(LSocketLogIn, TheGatewayEditionConnectsThroughItsGateway) {
  LoopbackPeer peer;
  peer.Accept().ExpectFrame();
  peer.Start();
  LSocketFakeBackend fake;
  // A gateway value of 0 makes the fake connect the socket itself, so the packet reaches the peer
  // through it.
  fake.gateway = 0;
  LSocketOptions options;
  options.backend = &fake;
  LSocketBench bench(options);
  bench.link->DoGetRawBytes(false);
  bench.link->SetServerMode(false);
  bench.OpenTo(peer, 12);
  EXPECT_TRUE(bench.Connected());
  bench.SendPacket({0x10, 0x01});
  EXPECT_TRUE(peer.Finish());
}

TEST(LSocketErrors, SocketErrorTextsByKind) {
  struct Case {
    plat::NetError error;
    const char* text;
  };
  const Case cases[] = {
      {plat::NetError::NoDescriptors, "networkError: No more socket descriptors are available."},
      {plat::NetError::NoBufferSpace, "networkError: No buffer space is available. The socket cannot be created."},
      {plat::NetError::FamilyNotSupported, "networkError: The specified address family is not supported."},
      {plat::NetError::ProtocolNotSupported, "networkError: The specified protocol is not supported."},
      {plat::NetError::SocketTypeNotSupported,
       "networkError: The specified socket type is not supported in this address family."},
      {plat::NetError::WrongProtocolType, "networkError: The specified protocol is the wrong type for this socket."},
      {plat::NetError::NetworkDown,
       "networkError: The network subsystem or the associated service provider has failed."},
      {plat::NetError::Refused, "networkError: undetermined."},
      {plat::NetError::Other, "networkError: undetermined."},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(LSocket::ErrorText(c.error), c.text) << plat::NetErrorName(c.error);
    // Only the kinds with a specific text count as creation errors; Refused and Other share the
    // undetermined text.
    EXPECT_EQ(LSocket::IsCreationError(c.error), std::string(c.text) != "networkError: undetermined.");
  }
}
