#pragma once
// The stage of every map view test: the pane harness (headless display,
// dispatcher on the fake clock, bin, root pane), the map archives built in
// memory, a recording link, the hold queue, the real server packet factory,
// a fake "Light" table and the one map view attached under the root where
// the game screen puts it.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "support/formats/ArchiveWriter.h"
#include "support/FakeLink.h"
#include "support/PaneHarness.h"
#include "world/MapLight.h"

class MapPane;
class Pane;
namespace qvtest {
class ScopedArchive;
}

// Answers the map view's light requests: no table (status 1) until a test
// gives entries, then status 0 and the entries of (map, hour slot).
class FakeMapLightTables : public MapLightTables {
 public:
  FakeMapLightTables() { Install(this); }
  ~FakeMapLightTables() override { Install(nullptr); }

  int32_t Status() override {
    ++requests;
    return ready ? kTableReady : 1;
  }
  bool Find(uint16_t mapNumber, int32_t hourSlot, MapLightEntry* out) override {
    asked.push_back({mapNumber, hourSlot});
    auto it = entries.find({mapNumber, hourSlot});
    if (it == entries.end()) return false;
    *out = it->second;
    return true;
  }

  bool ready = false;
  int requests = 0;
  std::map<std::pair<uint16_t, int32_t>, MapLightEntry> entries;
  std::vector<std::pair<uint16_t, int32_t>> asked;
};

// A pane registered right after the map view: it records every server
// packet that the map view passes on and consumes none.
struct MapViewPassedPackets {
  // The raw opcode, or the parsed packet's when the event has no bytes.
  std::vector<int32_t> opcodes;
};

class MapViewFixture {
 public:
  static constexpr uint16_t kMapNumber = 1;
  static constexpr uint16_t kMapWidth = 40;
  static constexpr uint16_t kMapHeight = 40;

  struct Options {
    // Open the hold queue of early client packets after construction, as
    // the first real paint will.
    bool openHoldQueue = true;
    bool lightMap = true;  // "000001.hea" in "seo.dat"
    // The fake "Light" table; without it the map view makes its own list.
    bool fakeLightTables = true;
    std::vector<qvfmt::ArchiveEntry> seoEntries;
    // "adv.dat" in place of the plain 40 x 40 field map number 1.
    std::vector<qvfmt::ArchiveEntry> advEntries;
    PaneHarness::Options harness;
  };

  MapViewFixture();
  explicit MapViewFixture(Options options);
  ~MapViewFixture();
  MapViewFixture(const MapViewFixture&) = delete;
  MapViewFixture& operator=(const MapViewFixture&) = delete;

  PaneHarness& Harness() { return *harness_; }
  MapPane* View() const { return view_; }
  FakeLink& Link() { return link_; }
  FakeMapLightTables& Tables() { return tables_; }
  // What reached the catch-all pane after the map view.
  MapViewPassedPackets& Passed() { return passed_; }

  // Loads the sample map into the grid and starts an empty object list.
  void OpenMap();
  // Dispatcher passes, each after moving the fake clock by ms.
  void Run(int passes, uint32_t ms = 0);
  // A server packet (opcode first) parsed by the real factory and handed to
  // the panes through the dispatcher; true when a pane consumed it.
  bool Feed(const std::vector<uint8_t>& bytes);
  // The client packets sent with that opcode.
  std::vector<std::vector<uint8_t>> Sent(uint8_t opcode) const;
  // Throws the map view away and empties the bin.
  void DestroyView();

  // "000001.hea": a light map with a lit area.
  static std::vector<uint8_t> SampleLightMap();

 private:
  std::unique_ptr<PaneHarness> harness_;
  FakeLink link_;
  FakeMapLightTables tables_;
  std::unique_ptr<qvtest::ScopedArchive> seo_, adv_;
  MapPane* view_ = nullptr;
  MapViewPassedPackets passed_;
  Pane* catchAll_ = nullptr;
};
