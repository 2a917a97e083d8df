#pragma once
// The network link's test bench: the main thread of the program with its
// event manager, one link, a pool that counts its buffers, a host that
// records the link's reports and a recorder of what reaches the client.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/EventMan.h"
#include "link/LSocket.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "support/LoopbackPeer.h"
#include "support/WorldTime.h"

using LSocketBytes = std::vector<uint8_t>;

// Counts the buffers taken from and given back to the link's pool.
struct LSocketPoolCounts {
  int taken = 0;
  int given = 0;
};

class LSocketCountingPool : public PacketBufferPool {
 public:
  explicit LSocketCountingPool(LSocketPoolCounts& counts) : counts_(counts) {}
  uint8_t* TakeBuffer(size_t n) override {
    std::lock_guard<std::mutex> g(lock_);
    ++counts_.taken;
    return new uint8_t[n];
  }
  void GiveBack(uint8_t* buffer) override {
    std::lock_guard<std::mutex> g(lock_);
    ++counts_.given;
    delete[] buffer;
  }

 private:
  std::mutex lock_;
  LSocketPoolCounts& counts_;
};

// The configuration's side, as the main thread sees it.
class LSocketRecordingHost : public LinkHost {
 public:
  LinkEndpoint Endpoint() override { return endpoint; }
  void StoreServer(const uint8_t address[4], uint16_t port) override {
    std::copy(address, address + 4, endpoint.address);
    endpoint.port = port;
  }
  void Carry(const LinkReport& report) override {
    reports.push_back(report);
    if (report.kind == LinkReport::Kind::Endpoint) {
      std::copy(report.address, report.address + 4, endpoint.address);
      endpoint.port = report.port;
      if (report.hasIndex) endpoint.serverIndex = report.serverIndex;
    }
  }
  size_t Count(LinkReport::Kind kind) const {
    size_t n = 0;
    for (const LinkReport& r : reports) n += r.kind == kind;
    return n;
  }

  LinkEndpoint endpoint;
  std::vector<LinkReport> reports;
};

// What reaches the client: payloads, texts and notices.
class LSocketRecorder : public InputHandler {
 public:
  bool HandlePacket(Event& e) override {
    if (!e.IsLinkData()) return false;
    if (e.notice) {
      notices.push_back(e.notice);
    } else if (e.buffer && e.length > 0) {
      LSocketBytes bytes(e.buffer, e.buffer + e.length);
      (e.isText ? texts : packets).push_back(bytes);
    }
    return false;
  }
  bool IsVisible() const override { return true; }
  Point GetPositionInParent() const override { return {}; }
  Point GetScreenOrigin() const override { return {}; }

  std::vector<LSocketBytes> packets;
  std::vector<LSocketBytes> texts;
  std::vector<uint8_t> notices;
};

// A port on which nobody listens.
inline uint16_t LSocketRefusingPort() {
  plat::TcpListener listener;
  EXPECT_EQ(listener.ListenLoopback(), plat::NetError::None);
  const uint16_t port = listener.Port();
  listener.Close();
  return port;
}

// The main thread of the program, the event manager and one link.
class LSocketBench {
 public:
  // realPause keeps the link's own pauses (real time, ended by a stop).
  explicit LSocketBench(LSocketOptions options = {}, bool realPause = false) {
    time.Dispatcher().SetMainThreadId(plat::CurrentThreadId());
    time.Dispatcher().AddHandler(&recorder, nullptr, nullptr);
    EventMan::LinkFactory previous = EventMan::SetLinkFactory(nullptr);
    events = std::make_unique<EventMan>();
    EventMan::SetLinkFactory(std::move(previous));
    std::copy(LoopbackPeer::kAddress, LoopbackPeer::kAddress + 4, host.endpoint.address);
    host.endpoint.edition = 1;
    host.endpoint.retryPauseMs = 10;
    host.endpoint.connectTimeoutMs = 2000;
    if (!realPause && !options.pause) options.pause = [this](uint32_t ms) { pauses.push_back(ms); };
    link = std::make_unique<LSocket>(events.get(), &host, std::move(options));
    auto* pool = new LSocketCountingPool(counts);
    link->SetPool(pool);
    events->SetPacketBufferPool(pool);
  }
  ~LSocketBench() {
    link.reset();
    time.Dispatcher().RemoveHandler(&recorder);
  }

  // Main-loop passes until done holds, at most about 8 s of real time. Each
  // pass moves the fake clock on by kPassMs, as a pass at rest moves the
  // real one, so that the link's pauses, measured on it, run out.
  static constexpr uint32_t kPassMs = 5;
  bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 4000; ++i) {
      plat::AdvanceFakeClock(kPassMs);
      time.Dispatcher().RunOnce();
      if (done()) return true;
      plat::SleepRealTime(2);
    }
    return done();
  }
  // IsConnected and WaitReply, asked again until the link answers within
  // the one poll WaitReply waits: every earlier command has run. No
  // main-loop pass runs meanwhile.
  bool Connected() {
    for (int i = 0; i < 400; ++i) {
      bool flag = false;
      const uint32_t handle = link->IsConnected(&flag);
      if (handle == 0) break;
      if (link->WaitReply(handle) == 1) return flag;
    }
    ADD_FAILURE() << "the link never answered";
    return false;
  }
  void SendPacket(const LSocketBytes& packet) {
    link->SendPacket(packet.data(), static_cast<int16_t>(packet.size()));
  }
  void OpenTo(const LoopbackPeer& peer, int8_t edition) {
    host.endpoint.edition = edition;
    host.endpoint.port = peer.Port();
    link->ResetConnection();
    link->OpenPort(LSocket::kNetworkPort, 0);
  }

  WorldTime time;
  LSocketRecorder recorder;
  LSocketPoolCounts counts;
  std::vector<uint32_t> pauses;  // read after a WaitReply
  std::unique_ptr<EventMan> events;
  LSocketRecordingHost host;
  std::unique_ptr<LSocket> link;
};

