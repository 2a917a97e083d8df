#pragma once
// The cells of each map that carry a lasting effect, from the server table
// "SEffect" (row key: map number; fields: x, y, effect number + 1), the grids
// of the current map (effect per cell, and whether a pane stands there), and
// the 50 ms clock on which every static effect steps.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "core/LObject.h"
#include "core/TimerHandler.h"

class MetaTable;

class StaticEffectMap : public TimerHandler, public Singleton<StaticEffectMap> {
  DECLARE_CLASSINFO()

 public:
  static constexpr uint16_t kNoEffect = 0xFFFF;
  static constexpr uint32_t kClockTimer = 0;
  static constexpr uint32_t kTableTimer = 1;
  static constexpr uint32_t kClockInterval = 50;
  static constexpr int32_t kMinRowFields = 3;

  struct Record {
    uint8_t x = 0;
    uint8_t y = 0;
    uint16_t value = 0;  // effect number + 1
  };

  // Asks the table source, when there is one, for "SEffect".
  StaticEffectMap();
  ~StaticEffectMap() override;

  void RequestTable(const char* name);
  // Rebuilds both grids for the map; records outside width x height are
  // skipped.
  void SetMap(uint16_t map, int32_t width, int32_t height);
  void LoadTable(const MetaTable& table);
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  uint16_t GetCurrentMap() const { return currentMap_; }
  // kNoEffect outside the map.
  uint16_t GetEffectValue(int32_t x, int32_t y) const;
  bool IsPresent(int32_t x, int32_t y) const;
  // Only inside the current map; false elsewhere.
  bool SetPresent(int32_t x, int32_t y, bool present);
  const std::map<uint16_t, std::vector<Record>>& GetRecords() const { return records_; }

  // A debugging aid: the records of every map as text in kDumpFile in the
  // program's folder, replaced whole. False when it cannot be written.
  static constexpr const char* kDumpFile = "emaptest.txt";
  bool DumpToFile() const;

  // The dispatcher time of the last clock tick; every static effect steps
  // by it.
  static uint32_t GetClock();
  static void SetClock(uint32_t now);

 private:
  bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  void AddRecords(uint16_t map, const std::vector<Record>& records);

  int32_t width_ = 0;
  int32_t height_ = 0;
  uint16_t currentMap_ = 0;
  std::vector<uint16_t> effects_;
  std::vector<uint8_t> presence_;
  std::map<uint16_t, std::vector<Record>> records_;
};

// Fuzz entry for the SEffect rows: a table body as the server sends it.
bool FuzzStaticEffectRows(const uint8_t* data, size_t size);
