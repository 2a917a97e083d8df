// Round trips through the local link: the client's turn request (0x11) goes
// through LocalSocket to the in-process server as a zero-delay timer; one
// dispatcher pass lets the server turn the player, whose answer (0x11) comes
// back through DeliverServerPacket and the event manager, is parsed by the
// client's packet factory and reaches an input handler.
//
// Goal: 100 round trips in under 1 percent of a 50 ms frame (0.5 ms).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/LocalSocket.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_Map.h"
#include "BenchReporter.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlerList.h"
#include "core/EventMan.h"
#include "core/FastFile.h"
#include "packet/PacketFactory.h"
#include "platform/Clock.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/MapFileWriter.h"

namespace {

constexpr int kRoundTrips = 10000;
constexpr double kFrameMs = 50.0;

// The client's end: counts the parsed turn answers.
class TurnAnswers : public InputHandler {
 public:
  bool HandlePacket(Event& e) override {
    if (e.packet && e.buffer && e.buffer[0] == 0x11) ++count;
    return true;
  }
  bool IsVisible() const override { return true; }
  Point GetPositionInParent() const override { return {}; }
  Point GetScreenOrigin() const override { return {}; }
  int64_t count = 0;
};

struct LinkWorld {
  std::vector<uint8_t> adv;
  std::vector<uint8_t> ia;
  std::unique_ptr<EventDispatcher> dispatcher;
  std::unique_ptr<EventMan> events;
  std::unique_ptr<LocalServer> server;
  TurnAnswers answers;

  LinkWorld() {
    plat::UseFakeClock(100000);
    auto text = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
    qvfmt::BuildArchive({{"human1.txt", text(adventure_sample::HumanText())},
                         {qvfmt::MapEntryName(adventure_sample::kStartMapNumber), adventure_sample::StartMap()}},
                        qvfmt::ArchiveLayout::Plain, adv);
    qvfmt::BuildArchive({{"SOTP.DAT", adventure_sample::StaticTileFlags()}}, qvfmt::ArchiveLayout::Plain, ia);
    GetAdvArchive()->Close();
    GetAdvArchive()->OpenMemory(adv.data(), adv.size());
    GetIaArchive()->Close();
    GetIaArchive()->OpenMemory(ia.data(), ia.size());
    dispatcher = std::make_unique<EventDispatcher>();
    dispatcher->SetPacketFactory(std::make_unique<server_pck_factory>());
    dispatcher->AddHandler(&answers, nullptr, nullptr);
    EventMan::SetLinkFactory([](EventMan& owner) { return LocalSocket::MakeForEventMan(owner, true, 5, 0); });
    events = std::make_unique<EventMan>();
    Socket::GetLink()->DoGetRawBytes(false);
    server = std::make_unique<LocalServer>();
    server->SetCurrentMap(ZA_Map::GetOrLoad(adventure_sample::kStartMapNumber));
    ZA_Map* map = server->GetCurrentMap();
    map->SetViewCentre(adventure_sample::kPlayerStart.x, adventure_sample::kPlayerStart.y);
    map->AddObject(server->GetUserHuman(), adventure_sample::kPlayerStart.x, adventure_sample::kPlayerStart.y);
  }
};

LinkWorld& TheLinkWorld() {
  static LinkWorld* world = new LinkWorld();
  return *world;
}

void RoundTrips(benchmark::State& state) {
  LinkWorld& w = TheLinkWorld();
  Socket* link = Socket::GetLink();
  uint8_t turn[2] = {0x11, 0};
  for (auto _ : state) {
    const int64_t before = w.answers.count;
    for (int i = 0; i < kRoundTrips; ++i) {
      // Each request turns the other way, so that each has an answer.
      turn[1] = static_cast<uint8_t>(turn[1] == 2 ? 3 : 2);
      link->SendPacket(turn, 2);
      w.dispatcher->RunOnce();
    }
    if (w.answers.count - before != kRoundTrips) state.SkipWithError("a round trip had no answer");
  }
}

class TimeReporter : public BenchReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The fastest repetition: the machine's other work only ever adds time.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) {
        const double t = r.GetAdjustedRealTime();
        if (best < 0 || t < best) best = t;
      }
    BenchReporter::ReportRuns(runs);
  }
  double best = -1;  // microseconds per 10,000 round trips
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 0; i < 3; ++i)
    benchmark::RegisterBenchmark("local link: 10000 turn round trips", RoundTrips)->Unit(benchmark::kMicrosecond);
  TimeReporter reporter;
  const int status = RunBenchmarks(argc, argv, reporter);
  if (reporter.best >= 0) {
    const double per100Ms = reporter.best / 1000.0 * 100.0 / kRoundTrips;
    std::printf("\nLocal link: %.4f ms per 100 round trips, %.3f %% of a %.0f ms frame (goal < 1 %%)\n", per100Ms,
                100.0 * per100Ms / kFrameMs, kFrameMs);
  }
  return status;
}
