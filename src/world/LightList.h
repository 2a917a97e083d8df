#pragma once
// The day-and-night light of the maps, from the server's "Light" table: each
// map number names a light profile, each profile lists hour ranges with a
// tint and whether the map's light map is used in them. The map view reads
// it through the MapLightTables seam; until the table manager answers the
// list is not ready and the view keeps retrying.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/LObject.h"
#include "core/TimerHandler.h"
#include "world/MapLight.h"

class MetaRow;
class MetaTable;

class LightList : public TimerHandler, public Singleton<LightList>, public MapLightTables {
 public:
  // The manager's answer (a = 0 ready at index b, a = 1 not available).
  static constexpr uint32_t kAnswerTimer = 0;
  // Asks again while no table manager exists.
  static constexpr uint32_t kRequestTimer = 1;
  static constexpr uint32_t kRequestInterval = 1000;

  struct Entry {
    int32_t from = 0;
    int32_t to = 0;
    uint8_t level = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool day = false;
  };

  // Becomes the map view's table source and asks for the table at once.
  LightList();
  ~LightList() override;

  void RequestLightTable();
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // Replaces both containers with the rows of the table (null: none).
  void Parse(const MetaTable* table);
  bool IsLoaded() const { return loaded_; }
  // The first entry of the map's profile with from <= time <= to.
  bool Lookup(int32_t mapNumber, int32_t time, uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* level,
              bool* lightMap) const;

  // The map view's seam: ready once the table was answered, refused or not.
  int32_t Status() override;
  bool Find(uint16_t mapNumber, int32_t hourSlot, MapLightEntry* out) override;

  size_t MapCount() const { return maps_.size(); }
  size_t ProfileCount() const { return profiles_.size(); }

 private:
  void ParseRow(const MetaRow& row);

  bool loaded_ = false;
  std::map<int32_t, std::string> maps_;
  std::map<std::string, std::vector<Entry>> profiles_;
};

// "%d" of a table field without its faults: a missing field is 0, and a
// number beyond the i32 range stops at its end. Leading blanks and a sign
// are read; reading stops at the first non-digit.
int32_t LightFieldNumber(const char* text);
