#pragma once
// The territory world map's test stage: the pane harness with the sample
// territory file, layout and pictures in "setoa.dat" (entries replaced by
// name when a test brings its own), the layout manager, a recording link,
// and lists built from the sample's recorded packet or by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/FastFile.h"
#include "core/SpecialServerFlag.h"
#include "dialogs/BSWorldMapPane.h"
#include "packet/PacketFactory.h"
#include "packet/SFieldMap.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/ScreenPane.h"
#include "support/FakeLink.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"
#include "support/formats/TerritorySampleData.h"

namespace worldmap_test {

// One entry of a hand-made list.
struct ListEntry {
  int32_t id;
  uint8_t side = 0;
  uint8_t held = 1;
  uint16_t v1 = 0, v2 = 0, v3 = 0, v4 = 0;
};

inline BSWorldMapList MakeList(std::initializer_list<ListEntry> entries, int16_t current, uint8_t travelMode) {
  BSWorldMapList list;
  list.name = "World";
  for (const ListEntry& e : entries) {
    list.ids.push_back({0, static_cast<uint32_t>(e.id)});
    list.texts.emplace_back("t");
    list.travel1.push_back(e.v1);
    list.travel2.push_back(e.v2);
    list.travel43.push_back({e.v4, e.v3});
    list.sides.push_back(e.side);
    list.held.push_back(e.held);
  }
  list.count = static_cast<int16_t>(entries.size());
  list.currentIndex = current;
  list.travelMode = travelMode;
  return list;
}

inline const std::vector<qvfmt::ArchiveEntry>& SampleSetoa() {
  static const std::vector<qvfmt::ArchiveEntry> entries = territory_sample::Entries("setoa.dat");
  return entries;
}

inline std::vector<qvfmt::ArchiveEntry> SetoaWith(std::vector<qvfmt::ArchiveEntry> replaced) {
  std::vector<qvfmt::ArchiveEntry> all = SampleSetoa();
  for (auto& e : replaced) {
    all.erase(std::remove_if(all.begin(), all.end(), [&e](const auto& a) { return a.name == e.name; }), all.end());
    all.push_back(std::move(e));
  }
  return all;
}

// The centre of cell (x, y) on the pane with the sample's "TOPPOS".
inline Point CellCentre(int32_t x, int32_t y) {
  return Point{territory_sample::kCellOrigin.top + 13 + (x + y) * 14,
               territory_sample::kCellOrigin.left + 28 + (x - y) * 28};
}

class WorldMapStage {
 public:
  explicit WorldMapStage(std::vector<qvfmt::ArchiveEntry> replaced = {}, PaneHarness::Options options = {})
      : h(std::move(options)), setoa(GetSetoaArchive(), SetoaWith(std::move(replaced))) {
    Socket::SetLink(&link);
    BSWorldMapPane::ResetRememberedToggles();
    PlayerSideNumber = territory_sample::kPlayerSide;
  }
  ~WorldMapStage() {
    BSWorldMapPane::ResetRememberedToggles();
    PlayerSideNumber = 0;
    Socket::SetLink(nullptr);
    delete gui;
  }
  WorldMapStage(const WorldMapStage&) = delete;
  WorldMapStage& operator=(const WorldMapStage&) = delete;

  // The sample's recorded packet as the world view reads it with the
  // special-server flag set.
  static BSWorldMapList SampleList(uint8_t travelMode) {
    const std::vector<uint8_t> bytes = territory_sample::FieldMapPacket();
    server_pck_factory factory;
    SpecialServerFlag = 1;
    auto* p = dynamic_cast<SFieldMap*>(factory.Create(bytes[0], bytes.data(), static_cast<uint32_t>(bytes.size())));
    SpecialServerFlag = 0;
    EXPECT_NE(p, nullptr);
    BSWorldMapList list = p ? BSWorldMapList::FromFieldMap(*p, travelMode) : BSWorldMapList{};
    if (p) factory.Release(p);
    return list;
  }

  BSWorldMapPane* Open(const BSWorldMapList& list) {
    BSWorldMapPane* pane = BSWorldMapPane::Open(list);
    h.RunFrame();
    return pane;
  }

  void Press(const Point& p) {
    h.MouseMove(p.v, p.h);
    h.MouseDown(p.v, p.h);
  }
  void Release(const Point& p) {
    h.MouseMove(p.v, p.h);
    h.MouseUp(p.v, p.h);
  }
  void Click(const Point& p) {
    Press(p);
    Release(p);
  }
  void Key(uint8_t code) {
    h.Key(code);
    h.RunPasses(1);
  }

  PaneHarness h;
  qvtest::ScopedArchive setoa;
  GUI* gui = new GUI;
  FakeLink link;
};

}  // namespace worldmap_test
