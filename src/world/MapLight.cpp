// The map view's light: table tint, retries and the light map.
#include "world/MapLight.h"

#include <cstdio>

#include "core/Seams.h"
#include "display/DirectDrawCanvas.h"
#include "world/MapViewState.h"
#include "world/WorldLog.h"

namespace {
// Not owned: Install only stores the pointer, and nothing here deletes it.
MapLightTables*& InstalledLightTables() {
  static MapLightTables* tables = nullptr;
  return tables;
}
}  // namespace

MapLightTables::~MapLightTables() {
  // Clears the slot only when this object is the one installed, so Current stops returning it once
  // it is destroyed.
  if (InstalledLightTables() == this) InstalledLightTables() = nullptr;
}

MapLightTables* MapLightTables::Current() { return InstalledLightTables(); }

void MapLightTables::Install(MapLightTables* tables) { InstalledLightTables() = tables; }

MapLight::Result MapLight::Update(Canvas& canvas, uint16_t mapNumber, uint8_t hour, FastFile* archive) {
  MapLightTables* tables = MapLightTables::Current();
  // Any status other than kTableReady is handled like having no table at all.
  if (!tables || tables->Status() != MapLightTables::kTableReady) {
    // Level 32 is "no tint": level 0 would black the view until the table
    // arrives or the retries give up.
    canvas.SetTint(0, 0, 0, kNoTint);
    return Result::Retry;
  }
  MapLightEntry entry;
  bool wanted = true;
  if (tables->Find(mapNumber, LightHourSlot(hour), &entry)) {
    canvas.SetTint(entry.red, entry.green, entry.blue, entry.level);
    // Flag bit 0x01 means the map takes no light map.
    wanted = (entry.flags & MapLightEntry::kNoLightMap) == 0;
  } else {
    canvas.SetTint(0, 0, 0, kNoTint);
  }
  if (!wanted) {
    // The canvas would otherwise keep shading with the previous map's light.
    lightMap_.Unload();
    canvas.ClearLightMap();
    return Result::Tinted;
  }
  char name[16];
  // Example: map 12 gives "000012.hea".
  std::snprintf(name, sizeof name, "%06u.hea", static_cast<unsigned>(mapNumber));
  // A missing archive and a failed load both end with no light map on the canvas.
  if (!archive || !lightMap_.Load(name, archive)) {
    WorldLog(WorldLogLevel::Trace, "no light map %s", name);
    lightMap_.Unload();
    canvas.ClearLightMap();
    return Result::Tinted;
  }
  return Result::LightMap;
}

void MapLight::GiveUp(Canvas& canvas) { canvas.SetTint(0, 0, 0, kNoTint); }

// Shifts bounds by the difference between the cell's light-map pixel and its canvas point.
// Example: pixel {100, 200} and canvas point {40, 60} move the rectangle 60 rows down and 140
// columns right.
bool MapLight::Place(Canvas& canvas, const Rect& bounds, Point canvasPoint, int32_t x, int32_t y) {
  if (!lightMap_.IsLoaded()) return false;
  const Point pixel = lightMap_.CellToPixel(x, y);
  const int32_t dv = pixel.v - canvasPoint.v;
  const int32_t dh = pixel.h - canvasPoint.h;
  const Rect under{bounds.top + dv, bounds.left + dh, bounds.bottom + dv, bounds.right + dh};
  if (!lightMap_.BuildRows(under)) return false;
  canvas.SetLightMap(lightMap_.GetRows(), under.Height(), lightMap_.GetColumnOffset());
  return true;
}

// The seam reports whether a table source is installed.
QV_SEAM("MapLightTables", [] { return InstalledLightTables() != nullptr; });
