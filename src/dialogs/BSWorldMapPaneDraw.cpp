// The territory world map's drawing: the background and ticks through the
// canvas, the diamond cells straight into the pane's pixels (row spans for
// fills, single pixels for edges, each clipped to the area being painted),
// the flags and the side button's frame.
#include <algorithm>
#include <cstdio>

#include "core/General2.h"
#include "dialogs/BSWorldMapPane.h"
#include "display/PixelTables.h"

namespace {

// Rect's fields run top, left, bottom, right: dv moves the box down and dh moves it right.
Rect WorldMapMoved(const Rect& r, int32_t dv, int32_t dh) {
  return Rect{r.top + dv, r.left + dh, r.bottom + dv, r.right + dh};
}

// Territories with a fixed owner (GetFixedOwner above 0) get no owner-colour fill.
bool IsFixedOwnerTerritory(int32_t id) { return BSWorldMapPane::GetFixedOwner(id) > 0; }

}  // namespace

// Later steps paint over earlier ones: fills over the background, the red region outline over
// fills, the white outlines over that, and the flags and the side button's frame last.
void BSWorldMapPane::Draw() {
  DrawPixMap(&background_, &background_.bounds, &background_.bounds, 0, 0);
  if (showFlags_) {
    const Rect to = WorldMapMoved(flagTickImage_.bounds, flagTick_.top, flagTick_.left);
    DrawPixMap(&flagTickImage_, &flagTickImage_.bounds, &to, 1, 0);
  }
  if (showColours_) {
    const Rect to = WorldMapMoved(colourTickImage_.bounds, colourTick_.top, colourTick_.left);
    DrawPixMap(&colourTickImage_, &colourTickImage_.bounds, &to, 1, 0);
    DrawTerritoryFills();
  }
  DrawReachableOutline();
  const uint16_t white = DisplayMakePixel()(255, 255, 255);
  // The current territory is left out here, so its white outline shows only while the blink phase
  // is 1.
  if (hovered_ > 0 && hovered_ != current_) DrawTerritory(hovered_, 0, 1, white, kEdgeThick);
  if (current_ > 0 && blink_ == 1) DrawTerritory(current_, 0, 1, white, kEdgeThick);
  if (showFlags_) DrawFlags();
  // hoveredSideButton_ runs 1 to 4 against sideButtons_[0..3]; -1 means none.
  if (hoveredSideButton_ >= 1 && hoveredSideButton_ <= kSideButtons) {
    SetForeColorIndex(255);
    FrameRect(&sideButtons_[hoveredSideButton_ - 1]);
  }
}

void BSWorldMapPane::DrawCell(int32_t x, int32_t y, uint16_t fill, int32_t edges, uint16_t edgeColour) {
  Rect clip;
  // Every pixel below is checked against this surface clip, and nothing is drawn when it is empty.
  GetClipRectOnSurface(&clip);
  if (clip.IsEmpty()) return;
  // The pane's own coordinates moved to the surface the pixels belong to.
  const Point origin = GetOrigin();
  const Rect cell = WorldMapMoved(GetCellRect(x, y), origin.v, origin.h);
  const int32_t left = cell.left, top = cell.top;
  int32_t pitch = 0;
  // The pitch is in bytes, so row() steps through a byte pointer; the Unlock at the end pairs with
  // this call.
  uint16_t* base = GetPixels(&pitch);
  if (!base || pitch <= 0) return;
  const auto row = [base, pitch](int32_t v) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(base) + static_cast<size_t>(v) * pitch);
  };

  if (fill != 0) {
    Rect area;
    IntersectRect(cell, clip, &area);
    for (int32_t r = 0; r < kCellRows; ++r) {
      const int32_t v = top + r;
      if (v < area.top || v >= area.bottom) continue;
      // Row r of the 27 spans a diamond: r = 0 covers columns 26 to 29, r = 13 covers all 56, r =
      // 14 starts at 2 with 52, and r = 26 again covers 26 to 29.
      const int32_t start = r <= 13 ? left + 26 - 2 * r : left + 2 * r - 26;
      const int32_t width = r <= 13 ? 4 * (r + 1) : 4 * (27 - r);
      const int32_t from = std::max(start, area.left), to = std::min(start + width, area.right);
      if (from < to) std::fill(row(v) + from, row(v) + to, fill);
    }
  }

  const auto put = [&clip, &row, edgeColour](int32_t v, int32_t h) {
    if (v >= clip.top && v < clip.bottom && h >= clip.left && h < clip.right) row(v)[h] = edgeColour;
  };
  // One edge: 14 rows from (firstRow, column), moving step columns a row,
  // each row the column and its neighbour on the side given.
  const auto line = [&put](int32_t firstRow, int32_t column, int32_t step, int32_t side) {
    for (int32_t k = 0; k < 14; ++k) {
      const int32_t h = column + step * k;
      put(firstRow + k, h);
      put(firstRow + k, h + side);
    }
  };
  const bool thick = (edges & kEdgeThick) != 0;
  if (edges & kEdgeUpperLeft) {
    // The upper-left edge runs from columns 27/26 in row 0 to columns 1/0 in row 13; the other
    // three edges mirror it.
    line(top, left + 27, -2, -1);
    if (thick) line(top, left + 29, -2, -1);
  }
  if (edges & kEdgeLowerRight) {
    line(top + 13, cell.right - 1, -2, -1);
    if (thick) line(top + 13, cell.right - 3, -2, -1);
  }
  if (edges & kEdgeUpperRight) {
    line(top, left + 28, 2, 1);
    if (thick) line(top, left + 26, 2, 1);
  }
  if (edges & kEdgeLowerLeft) {
    line(top + 13, left, 2, 1);
    if (thick) line(top + 13, left + 2, 2, 1);
  }
  Unlock();
}

void BSWorldMapPane::DrawTerritoryEdges(int32_t id, uint16_t fill, uint8_t withEdges, uint16_t edgeColour,
                                        int32_t extraFlags, bool byMask) {
  const TerritoryRecord* record = territories_.Find(id);
  if (!record) return;
  for (const TerritoryCell& c : record->cells) {
    // Without edges, extraFlags alone picks which edges are drawn, in pixel value 0.
    if (!withEdges) {
      DrawCell(c.x, c.y, fill, extraFlags, 0);
      continue;
    }
    int32_t flags = 0;
    const auto value = [this, byMask](int32_t x, int32_t y) {
      return byMask ? territories_.GetReachableAt(x, y) : territories_.GetTerritoryAt(x, y);
    };
    // In mask mode the cell's own value is its reachable value, and a cell with value 0 gets only
    // extraFlags. An edge goes wherever the neighbour's value differs from the cell's own.
    const int32_t own = byMask ? territories_.GetReachableAt(c.x, c.y) : id;
    if (!byMask || own != 0) {
      if (value(c.x - 1, c.y) != own) flags |= kEdgeUpperLeft;
      if (value(c.x + 1, c.y) != own) flags |= kEdgeLowerRight;
      if (value(c.x, c.y - 1) != own) flags |= kEdgeUpperRight;
      if (value(c.x, c.y + 1) != own) flags |= kEdgeLowerLeft;
    }
    DrawCell(c.x, c.y, fill, flags | extraFlags, edgeColour);
  }
}

void BSWorldMapPane::DrawTerritory(int32_t id, uint16_t fill, uint8_t withEdges, uint16_t edgeColour,
                                   int32_t extraFlags) {
  DrawTerritoryEdges(id, fill, withEdges, edgeColour, extraFlags, false);
}

void BSWorldMapPane::DrawTerritoryByMask(int32_t id, uint16_t fill, uint8_t withEdges, uint16_t edgeColour,
                                         int32_t extraFlags) {
  DrawTerritoryEdges(id, fill, withEdges, edgeColour, extraFlags, true);
}

void BSWorldMapPane::DrawReachableOutline() {
  const uint16_t red = DisplayMakePixel()(255, 0, 0);
  // Drawing every territory by the reachable mask puts the thick red line wherever the reachable
  // value changes, which outlines the region.
  for (const auto& [id, record] : territories_.Table())
    if (!record.cells.empty()) DrawTerritoryByMask(id, 0, 1, red, kEdgeThick);
}

void BSWorldMapPane::DrawTerritoryFills() {
  for (const auto& [id, record] : territories_.Table()) {
    if (id < 1 || record.cells.empty()) continue;
    const uint16_t colour = OwnerColour(record.owner);
    // Fills are skipped for colour 0, for fixed-owner territories, and, when a filter is above 0,
    // for other owners. Borders between territories come out in pixel value 0.
    if (colour == 0 || IsFixedOwnerTerritory(id) || (ownerFilter_ > 0 && ownerFilter_ != record.owner)) continue;
    DrawTerritory(id, colour, 1, 0, 0);
  }
}

void BSWorldMapPane::DrawFlags() {
  for (const auto& [id, record] : territories_.Table()) {
    if (record.owner < 1 || record.owner > 4 || record.cells.empty()) continue;
    // Each owner has four frames. For owner 2 with flagFrame -1, the frame is ((-1 % 4) + 4) % 4 =
    // 3, so the image is 7.
    const PixMap& image = flagImages_[(record.owner - 1) * 4 + ((record.flagFrame % 4) + 4) % 4];
    if (!image.pBaseAddr || (ownerFilter_ >= 1 && ownerFilter_ != record.owner)) continue;
    const Rect first = GetCellRect(record.cells[0].x, record.cells[0].y);
    // The flag image is placed at the first cell's box, shifted by flagImageRect_'s offset from
    // flagPosRect_.
    const Rect to = WorldMapMoved(image.bounds, first.top + flagImageRect_.top - flagPosRect_.top,
                                  first.left + flagImageRect_.left - flagPosRect_.left);
    DrawPixMap(&image, &image.bounds, &to, 1, 0);
  }
}

void BSWorldMapPane::DrawTerritoryNumbers() {
  SetForeColorIndex(31);
  SetBackColorIndex(255);
  for (const auto& [id, record] : territories_.Table()) {
    if (record.cells.empty()) continue;
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d", static_cast<int>(id));
    const Rect cell = GetCellRect(record.cells[0].x, record.cells[0].y);
    // The pen moves 3 pixels left per digit from the cell box's centre and sits 6 below it.
    MovePenTo((cell.left + cell.right) / 2 - 3 * n, (cell.top + cell.bottom) / 2 + 6);
    DrawText(text, n, 0, 0);
  }
}
