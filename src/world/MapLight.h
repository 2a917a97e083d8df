#pragma once
// The light of the map view: the colour and level of the server's "Light"
// table for the map and hour, and the map's light map ("%06d.hea" in
// "seo.dat"). The table is reached through MapLightTables, which the
// program leaves unset until the table manager exists (every request then
// takes the no-table path: retries, then the default) and tests install.
#include <cstdint>

#include "core/Geometry.h"
#include "display/HalfEncodedAlpha.h"

class Canvas;
class FastFile;

struct MapLightEntry {
  static constexpr uint8_t kNoLightMap = 0x01;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t level = 0;
  uint8_t flags = 0;
};

class MapLightTables {
 public:
  static constexpr int32_t kTableReady = 0;

  MapLightTables() = default;
  virtual ~MapLightTables();
  MapLightTables(const MapLightTables&) = delete;
  MapLightTables& operator=(const MapLightTables&) = delete;

  // 0 once the "Light" table is there; any other value: no table.
  virtual int32_t Status() = 0;
  // The entry of a map and hour slot; false when the table has none.
  virtual bool Find(uint16_t mapNumber, int32_t hourSlot, MapLightEntry* out) = 0;

  // Null while no table source is installed.
  static MapLightTables* Current();
  static void Install(MapLightTables* tables);
};

class MapLight {
 public:
  static constexpr uint32_t kRetryInterval = 1000;
  // The canvas tint level that leaves the colours as they are.
  static constexpr uint8_t kNoTint = 32;

  enum class Result {
    Retry,     // no table yet: tint removed, ask again later
    Tinted,    // tinted; no light map
    LightMap,  // tinted and the map's light map is loaded
  };

  // Tints the canvas from the table and loads or drops the light map.
  Result Update(Canvas& canvas, uint16_t mapNumber, uint8_t hour, FastFile* archive);
  // The default after the last retry: no tint.
  static void GiveUp(Canvas& canvas);
  // Hands the light map's rows under the canvas to it, the cell's canvas
  // point matched with the cell's light-map pixel; false when nothing fits.
  bool Place(Canvas& canvas, const Rect& bounds, Point canvasPoint, int32_t x, int32_t y);

  bool IsLoaded() const { return lightMap_.IsLoaded(); }
  HEASession& GetLightMap() { return lightMap_; }

 private:
  HEASession lightMap_;
};
