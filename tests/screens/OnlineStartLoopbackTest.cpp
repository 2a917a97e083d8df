// The online start end to end: the real network link against a scripted
// server on the loopback, from the greeting through the server choice, the
// terms and the log-in to the game screen.
#include <functional>
#include <memory>

#include "link/LSocket.h"
#include "link/LinkHost.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "screens/LoginDialogPane.h"
#include "screens/MainMenuRepliesFixture.h"
#include "support/LoopbackPeer.h"
#include "support/PeerCodec.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Endpoint hands the client whatever StoreServer last recorded, so a stored server is used on the
// next connect. Reports are ignored.
class OnlineStartHost : public LinkHost {
 public:
  LinkEndpoint Endpoint() override { return endpoint; }
  void StoreServer(const uint8_t address[4], uint16_t port) override {
    std::copy(address, address + 4, endpoint.address);
    endpoint.port = port;
  }
  void Carry(const LinkReport&) override {}
  LinkEndpoint endpoint;
};

class OnlineStartLoopbackTest : public MainMenuRepliesFixture {
 protected:
  void TearDown() override {
    // The fixture's own link and its pool are restored before the network object is destroyed, so
    // nothing still points at the freed LSocket.
    Socket::SetLink(&link);
    harness->Events()->SetPacketBufferPool(link.GetPool());
    network.reset();
    MainMenuRepliesFixture::TearDown();
  }
  // Main-loop passes until done holds, at most about 8 s of real time.
  bool PumpUntil(const std::function<bool()>& done) {
    // 4000 passes with a 2 ms sleep each give about 8 s. The check after the loop covers the last
    // sleep.
    for (int i = 0; i < 4000; ++i) {
      harness->RunPasses(1);
      if (done()) return true;
      plat::SleepRealTime(2);
    }
    return done();
  }

  OnlineStartHost host;
  std::unique_ptr<LSocket> network;
};

TEST_F(OnlineStartLoopbackTest, GreetingChoiceTermsAndLogInReachTheGameScreen) {
  SetEditionCode(1);
  SetList(2);
  const Bytes key{'k', 'e', 'y'};
  // The greeting carries the checksum of the configured list, so the client takes its list as
  // current. The key bytes follow the two single bytes.
  Bytes greeting = PacketWriter(0x00).U8(0).U32(config->serverList.Checksum()).U8(3).U8(3);
  greeting.insert(greeting.end(), key.begin(), key.end());
  // The peer-side scrambler uses the same formula and key, scrambling the server's frames and
  // unscrambling the client's.
  peer_codec::PeerScrambler keyed;
  keyed.SelectFormula(3);
  keyed.SetKey(key);
  LoopbackPeer peer;
  // The peer follows this script in order, so the client's frames must arrive in the sequence
  // noted.
  peer.Accept()
      .SendFrame(greeting)
      .ExpectFrame()  // the server choice
      .SendFrame(keyed.Scramble(Terms1(Zip("Play fair.")), 1))
      .ExpectFrame()  // the portal address request
      .ExpectFrame()  // the log-in
      .SendFrame(keyed.Scramble(PacketWriter(0x02).U8(0), 2))
      .Pause(300);
  peer.Start();

  // Events posted by the network thread are dispatched against this thread as the main one.
  harness->Dispatcher()->SetMainThreadId(plat::CurrentThreadId());
  std::copy(LoopbackPeer::kAddress, LoopbackPeer::kAddress + 4, host.endpoint.address);
  host.endpoint.edition = 1;
  host.endpoint.port = peer.Port();
  // A short retry pause and a 2 s connect timeout keep the test well inside PumpUntil's limit.
  host.endpoint.retryPauseMs = 10;
  host.endpoint.connectTimeoutMs = 2000;
  network = std::make_unique<LSocket>(harness->Events(), &host);
  harness->Events()->SetPacketBufferPool(network->GetPool());
  Socket::SetLink(network.get());
  network->DoGetRawBytes(false);
  network->SetServerMode(false);
  network->ResetConnection();
  network->OpenPort(LSocket::kNetworkPort, 0);

  // The greeting opens the selection without asking for the list.
  ServerSelectDialogPane* selection = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    const auto open = Panes<ServerSelectDialogPane>();
    selection = open.empty() ? nullptr : open[0];
    return selection != nullptr;
  }));
  Event pick;
  pick.kind = kLeftDoubleClick;
  // A double click 2 pixels inside row 1 picks the second server, whose terms arrive below.
  pick.v = selection->Rows().rects[1].top + 2;
  pick.h = selection->Rows().rects[1].left + 2;
  selection->OnMouseEvent(pick);
  EXPECT_EQ(menu->IsAwaitingServer(), 1u);

  // The terms arrive, are stored and shown; OK closes them.
  ASSERT_TRUE(PumpUntil([&] { return AgreementDialogPane::GetInstance() != nullptr; }));
  // Stored in entry 1, the server picked above, and the wait for the server has ended.
  EXPECT_EQ(config->serverList.entries[1].description, "Play fair.");
  EXPECT_EQ(menu->IsAwaitingServer(), 0u);
  // Enter (13) presses OK on the terms.
  harness->Key(13);
  harness->RunPasses(1);

  menu->Menu()->OpenLogin();
  auto logins = Panes<LoginDialogPane>();
  ASSERT_EQ(logins.size(), 1u);
  // The name is typed directly into the editor. Enter moves on, then "pw" and Enter submit.
  dynamic_cast<TextEditControlPane*>(logins[0]->GetControl(LoginDialogPane::kName))->Editor()->InsertText("hero");
  harness->Key(13);
  for (char c : std::string("pw\r")) harness->Key(static_cast<uint8_t>(c));
  ASSERT_TRUE(PumpUntil([&] { return builds == 1; }));
  EXPECT_EQ(menu->WaitPane(), nullptr);
  ASSERT_TRUE(peer.Finish());

  const auto& rec = peer.Records();
  ASSERT_EQ(rec.size(), 3u);
  // The three client frames arrive in script order: the server choice, the portal address request,
  // then the log-in, which carries the name and password each behind a length byte (4 "hero", 2
  // "pw").
  EXPECT_EQ(keyed.Unscramble(rec[0].bytes), (Bytes{0x57, 0x00, 11, 0x00, 0x00}));
  EXPECT_EQ(keyed.Unscramble(rec[1].bytes), (Bytes{0x68, 0x01, 0x00}));
  EXPECT_EQ(keyed.Unscramble(rec[2].bytes), (Bytes{0x03, 4, 'h', 'e', 'r', 'o', 2, 'p', 'w', 0x01, 0x00}));
}

}  // namespace
