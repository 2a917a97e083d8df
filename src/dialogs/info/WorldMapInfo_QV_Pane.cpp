// The numbered field-map page: reading the layout, paging and drawing.
#include "dialogs/info/WorldMapInfo_QV_Pane.h"

#include <cstdio>

#include "core/Event.h"
#include "core/FastFile.h"
#include "dialogs/info/InfoRect.h"
#include "display/ImageLib.h"
#include "display/PaletteMan.h"
#include "panes/GUI.h"

const ClassInfo WorldMapInfo_QV_Pane::classInfo(nullptr, &WorldMapInfoPane::classInfo);

namespace {
// Taken on the first field map shown and kept for the whole run.
int32_t g_fieldMapPaletteId = -1;
}  // namespace

// Stays -1 until a SetMap call finds a palette manager.
int32_t WorldMapInfo_QV_Pane::PaletteId() { return g_fieldMapPaletteId; }

WorldMapInfo_QV_Pane::WorldMapInfo_QV_Pane() {
  // When the layout does not load, the background stays empty and the map origin stays (0, 0).
  // Field map 0 is still requested.
  if (GUI* gui = GUI::GetInstance(); gui && gui->LoadLayout(kLayout)) {
    gui->LoadControlImage(0, &background_, "Noname");
    Rect map;
    gui->GetControlRect(&map, "Map");
    mapTop_ = map.top;
    mapLeft_ = map.left;
  }
  SetMap(0);
}

bool WorldMapInfo_QV_Pane::SetMap(int32_t n) {
  // The id is allocated once and shared by every page of this kind. Without a palette manager it
  // stays -1 and is tried again on the next call.
  if (g_fieldMapPaletteId == -1)
    if (PaletteMan* palettes = PaletteMan::GetInstance()) g_fieldMapPaletteId = palettes->AllocPaletteId();
  char name[32];
  // Pads to at least three digits: 7 gives "field007.epf", while 1000 gives four digits.
  std::snprintf(name, sizeof name, "field%03d.epf", static_cast<int>(n));
  ImageLib::GetGuiImage(name, 0, &fieldImage_);
  // Returns before mapNumber_ is set, so a failed step forward leaves the old number for the wrap
  // to 0.
  if (!fieldImage_.pBaseAddr) return false;
  std::snprintf(name, sizeof name, "field%03d.pal", static_cast<int>(n));
  uint32_t size = 0;
  FastFile* setoa = GetSetoaArchive();
  const uint8_t* colours = setoa ? setoa->FindEntryData(name, &size) : nullptr;
  // A short entry is no palette: the colours stay as they were.
  if (colours && size >= kPaletteBytes && g_fieldMapPaletteId != -1) SetPaletteColours(g_fieldMapPaletteId, colours);
  fieldImage_.paletteId = g_fieldMapPaletteId;
  mapNumber_ = n;
  Invalidate(nullptr);
  return true;
}

bool WorldMapInfo_QV_Pane::OnMouseEvent(Event& event) {
  if (!InfoRectHolds(*BoundsRect(), event.v, event.h)) return false;
  // A left press tries the next number and wraps to 0 when that has no picture. With field000 to
  // field004 present, a press on 4 tries 5, fails and shows 0.
  if (event.kind == kLeftDown && !SetMap(mapNumber_ + 1)) SetMap(0);
  return true;
}

void WorldMapInfo_QV_Pane::Draw() {
  if (background_.pBaseAddr) DrawPixMap(&background_, &background_.bounds, &background_.bounds, 0, 0);
  if (!fieldImage_.pBaseAddr) return;
  const Rect& f = fieldImage_.bounds;
  const Rect at{f.top + mapTop_, f.left + mapLeft_, f.bottom + mapTop_, f.right + mapLeft_};
  DrawPixMap(&fieldImage_, &fieldImage_.bounds, &at, 0, 0);
}
