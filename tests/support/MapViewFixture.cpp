// The map view's test stage.
#include "support/MapViewFixture.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "link/SpecialPacketManager.h"
#include "packet/Packet.h"
#include "packet/PacketFactory.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "support/formats/LightMapWriter.h"
#include "support/formats/MapFileWriter.h"
#include "support/ScopedArchive.h"
#include "world/MapGrid.h"
#include "world/MapPane.h"
#include "world/ObjectPanePools.h"

namespace {
// Sits right after the map view in the input chain. Raw bytes take precedence over a parsed
// packet, and an event with neither adds nothing to the record.
class MapViewCatchAllPane : public Pane {
 public:
  explicit MapViewCatchAllPane(MapViewPassedPackets* record) : Pane(kNeverComposed, 0), record_(record) {}
  bool HandlePacket(Event& event) override {
    if (event.buffer && event.length > 0)
      record_->opcodes.push_back(event.buffer[0]);
    else if (event.packet)
      record_->opcodes.push_back(static_cast<int32_t>(event.packet->GetOpcode()));
    // It never consumes, so what Feed returns depends on the other panes alone.
    return false;
  }

 private:
  MapViewPassedPackets* record_;
};
}  // namespace

MapViewFixture::MapViewFixture() : MapViewFixture(Options{}) {}

MapViewFixture::MapViewFixture(Options options) : harness_(std::make_unique<PaneHarness>(std::move(options.harness))) {
  // The light map is appended after the caller's own "seo.dat" entries. The archive stays in place
  // for the fixture's whole life.
  std::vector<qvfmt::ArchiveEntry> seo = std::move(options.seoEntries);
  if (options.lightMap) seo.push_back({"000001.hea", SampleLightMap()});
  seo_ = std::make_unique<qvtest::ScopedArchive>(GetSeoArchive(), std::move(seo));
  // With no entries given, the archive holds a 40 x 40 map number 1 whose floor is tile 1
  // everywhere.
  if (options.advEntries.empty()) {
    qvfmt::MapFileWriter map(kMapWidth, kMapHeight);
    map.FillFloor(1);
    options.advEntries.push_back({qvfmt::MapEntryName(kMapNumber), map.Bytes()});
  }
  adv_ = std::make_unique<qvtest::ScopedArchive>(GetAdvArchive(), std::move(options.advEntries));
  // The link, hold queue and packet factory are set up before the map view is created, so the view
  // finds them from its first pass.
  Socket::SetLink(&link_);
  SpecialPacketManager::Create();
  harness_->Dispatcher()->SetPacketFactory(std::make_unique<server_pck_factory>());

  // tables_ installed itself when it was constructed, before this body ran; installing null
  // removes it so the map view makes its own list.
  if (!options.fakeLightTables) MapLightTables::Install(nullptr);
  view_ = new MapPane(32, 32, 24, 24);
  harness_->Add(view_, MapPane::kHomeFrame);
  view_->RegisterInput(nullptr, harness_->Root());
  catchAll_ = new MapViewCatchAllPane(&passed_);
  // Registered with the view as its predecessor, so it sees only what the view passes on.
  catchAll_->RegisterInput(view_, harness_->Root());
  if (options.openHoldQueue) {
    // The first real paint opens the queue; until the drawing exists the
    // stage does.
    SpecialPacketManager::SetDirectSend(1);
    if (SpecialPacketManager* queue = SpecialPacketManager::GetInstance()) queue->Flush();
  }
}

// The view and the catch-all go first, while the harness, link and queue they use still exist.
MapViewFixture::~MapViewFixture() {
  DestroyView();
  BlackHole::DestroyPaneNow(catchAll_);
  SpecialPacketManager::Destroy();
  DeleteObjectPanePools();
  // The progress pictures point into the harness's archives.
  MapGrid::FreeProgressImages();
  harness_.reset();
  Socket::SetLink(nullptr);
  // The archives are released last, after everything that read from them is gone.
  adv_.reset();
  seo_.reset();
}

void MapViewFixture::OpenMap() {
  if (!view_) return;
  view_->GetGrid().SetSize(kMapWidth, kMapHeight);
  view_->GetGrid().LoadFromArchive(kMapNumber);
  view_->ReplaceObjectList();
}

void MapViewFixture::Run(int passes, uint32_t ms) { harness_->RunPasses(passes, ms); }

bool MapViewFixture::Feed(const std::vector<uint8_t>& bytes) {
  // A mutable copy, alive through the dispatch, for the event's buffer pointer.
  std::vector<uint8_t> copy = bytes;
  Event e;
  e.kind = kLinkData;
  e.buffer = copy.data();
  e.length = static_cast<int32_t>(copy.size());
  return harness_->Dispatcher()->Dispatch(e);
}

std::vector<std::vector<uint8_t>> MapViewFixture::Sent(uint8_t opcode) const {
  std::vector<std::vector<uint8_t>> out;
  // Empty packets are skipped because they have no opcode.
  for (const auto& p : link_.sent)
    if (!p.empty() && p[0] == opcode) out.push_back(p);
  return out;
}

void MapViewFixture::DestroyView() {
  if (!view_) return;
  // Either way the pane is destroyed before this returns, since the bin is purged at once.
  if (BlackHole* bin = harness_->Bin()) {
    bin->ThrowPane(view_);
    bin->Purge();
  } else {
    BlackHole::DestroyPaneNow(view_);
  }
  view_ = nullptr;
}

std::vector<uint8_t> MapViewFixture::SampleLightMap() {
  qvfmt::LightMap map;
  map.originX = 400;
  map.originY = 0;
  map.cellOffset = 0;
  map.width = 800;
  map.firstColumn = 0;
  map.columnCount = 1;
  // Dark all round, a lit band in the middle rows.
  for (int row = 0; row < 1000; ++row) {
    const bool lit = row >= 400 && row < 700;
    map.rows.push_back({qvfmt::AlphaRun(255, lit ? 60 : 4), qvfmt::AlphaRun(255, lit ? 60 : 4),
                        qvfmt::AlphaRun(255, lit ? 60 : 4), qvfmt::AlphaRun(35, lit ? 60 : 4)});
  }
  return qvfmt::BuildLightMap(map);
}
