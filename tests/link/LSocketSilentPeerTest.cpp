// The network link against peers that never answer: the log-in's wait for
// the name reply, a connect nobody takes up, the component log-in's pause
// and the settle pause after a reconnection. Each wait is the worker's, on
// the program's clock; the main thread asks, keeps running its passes and
// hears the answer as an event once the fake clock has passed the wait,
// never before, and WaitReply gives up after one poll meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/LSocketBench.h"
#include "link/LinkLog.h"
#include "platform/Clock.h"
#include "platform/Net.h"
#include "support/LoopbackPeer.h"

namespace {

// A listener whose queue of connections is full: a further connect gets
// no answer at all.
class SilentListener {
 public:
  SilentListener() {
    EXPECT_EQ(listener_.ListenLoopback(), plat::NetError::None);
    for (int i = 0; i < 64; ++i) {
      plat::TcpSocket s;
      if (s.Connect(LoopbackPeer::kAddress, listener_.Port(), 300) != plat::NetError::None) return;
      held_.push_back(std::move(s));
    }
    ADD_FAILURE() << "the listener's queue never filled";
  }
  uint16_t Port() const { return listener_.Port(); }

 private:
  plat::TcpListener listener_;
  std::vector<plat::TcpSocket> held_;
};

struct SilentCase {
  const char* name;
  int8_t edition;
  bool realPause;     // the link's own pause, on the program's clock
  bool silentListen;  // a connect nobody takes up, instead of the peer
  bool transfer;      // a reconnection instead of the first open
  uint32_t waitMs;    // the wait the worker is in
  bool connected;     // the answer once it is over
  const char* logLine;
};

}  // namespace

TEST(LSocketSilentPeer, TheMainLoopRunsOnAndHearsTheAnswerWhenTheWaitIsOver) {
  const SilentCase cases[] = {
      {"the name reply of edition 6", 6, false, false, false, LSocket::kReplyWaitMs, false, "no answer to the name"},
      {"an unanswered connect", 1, false, true, false, 5000, false, "no server to fall back to"},
      {"the component log-in's pause", 10, true, false, false, 4000, false, nullptr},
      {"the settle pause after a reconnection", 1, true, false, true, LSocket::kReconnectSettleMs, true, nullptr},
  };
  for (const SilentCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::mutex logLock;
    std::vector<std::string> log;
    LinkLogSink previous = SetLinkLogSink([&](const std::string& text) {
      std::lock_guard<std::mutex> g(logLock);
      log.push_back(text);
    });
    const auto logged = [&](const char* part) {
      std::lock_guard<std::mutex> g(logLock);
      for (const std::string& line : log)
        if (line.find(part) != std::string::npos) return true;
      return false;
    };
    std::optional<SilentListener> silent;
    if (c.silentListen) silent.emplace();
    LoopbackPeer peer;
    if (!c.silentListen) {
      if (c.edition == 6) {
        peer.Accept().ExpectBytes(6).Stall();
      } else {
        peer.Accept().Stall();
      }
      peer.Start();
    }
    {
      LSocketBench bench({}, c.realPause);
      bench.host.endpoint.partnerName = "neko";
      bench.host.endpoint.connectTimeoutMs = c.waitMs;
      if (c.transfer) {
        bench.host.endpoint.edition = c.edition;
        bench.link->ResetConnection();
        bench.link->TransferServer(127u | (1u << 24), peer.Port());
      } else if (c.silentListen) {
        bench.host.endpoint.edition = c.edition;
        bench.host.endpoint.port = silent->Port();
        bench.link->ResetConnection();
        bench.link->OpenPort(LSocket::kNetworkPort, 0);
      } else {
        bench.OpenTo(peer, c.edition);
      }
      // Kept past the bench: an answer never reaches a finished test.
      auto answer = std::make_shared<std::optional<bool>>();
      bench.link->AskConnected([answer](bool connected) { *answer = connected; });
      EXPECT_FALSE(answer->has_value()) << "the network link answers from a main-loop pass";

      // Passes go on while the worker waits (each moves the fake clock a
      // little), and WaitReply gives up after one poll.
      for (int i = 0; i < 20; ++i) {
        bench.time.Dispatcher().RunOnce();
        plat::SleepRealTime(5);
      }
      bool flag = true;
      EXPECT_EQ(bench.link->WaitReply(bench.link->IsConnected(&flag)), 0u);
      EXPECT_TRUE(flag) << "a flag the link did not answer is left alone";
      EXPECT_FALSE(answer->has_value()) << "the wait is not over on the program's clock";

      plat::AdvanceFakeClock(c.waitMs);
      ASSERT_TRUE(bench.PumpUntil([&] { return answer->has_value(); }));
      EXPECT_EQ(**answer, c.connected);
      if (c.logLine) {
        EXPECT_TRUE(logged(c.logLine));
      }
      bench.link.reset();
    }
    SetLinkLogSink(previous);
    if (!c.silentListen) {
      EXPECT_TRUE(peer.Finish());
    }
  }
}
