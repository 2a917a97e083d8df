// The background picture panes: the description reader, the mapping of the
// map's pixel range onto the picture's scroll range, and the two kinds'
// loading and painting.
#include "world/MapBackImagePane.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/FastFile.h"
#include "core/General2.h"
#include "core/GeneralTextFile.h"
#include "display/pcxutil.h"
#include "panes/BlackHole.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "world/WorldLog.h"

const ClassInfo MapBackImagePane::classInfo(nullptr, &Pane::classInfo);
const ClassInfo MapBackImagePaneSegmented::classInfo(nullptr, &MapBackImagePane::classInfo);
const ClassInfo MapBackImagePaneComposed::classInfo(nullptr, &MapBackImagePane::classInfo);

namespace {

// Narrows a 64-bit result into the int32 range, so the casts that follow cannot wrap.
int32_t MapBackClamp(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Maps a map pixel coordinate onto the window centre's range; an empty map
// range gives the range's minimum.
int32_t MapBackCentre(int64_t at, int32_t minMap, int32_t maxMap, int32_t minCentre, int32_t maxCentre) {
  if (maxMap <= minMap) return minMap;
  // The mapping is linear: at 100, map range 0..200 and centre range 300..500 give 100*200/200+300
  // = 400. A point outside the map range runs past the centre range; it is clamped only to int32.
  return MapBackClamp((at - minMap) * (int64_t{maxCentre} - minCentre) / (int64_t{maxMap} - minMap) + minCentre);
}

// Null is ignored. A pane goes to the black hole when one exists, or is destroyed at once.
void MapBackDestroy(MapBackImagePane* pane) {
  if (!pane) return;
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(pane);
  else
    BlackHole::DestroyPaneNow(pane);
}

}  // namespace

// ---- The base ----

MapBackImagePane::MapBackImagePane() : Pane(0, 0) {}

MapBackImagePane::~MapBackImagePane() = default;

MapBackImagePane* MapBackImagePane::Create(const char* entryName, FastFile* archive) {
  // A null name or archive returns null before anything is read.
  if (!entryName || !archive) return nullptr;
  GeneralTextFile text = GeneralTextFile::FromArchiveEntry(entryName, archive);
  return CreateFromText(text);
}

// The description must begin with the token Type and then a one-letter kind: S makes the segmented
// pane, C the composed one. Any other kind returns null with nothing allocated, and the chosen
// kind's Load reads the rest.
MapBackImagePane* MapBackImagePane::CreateFromText(GeneralTextFile& text) {
  char token[kNameLength + 1];
  if (text.ReadToken(token, kNameLength) == GeneralTextFile::kNoToken || std::strcmp(token, "Type") != 0)
    return nullptr;
  if (text.ReadToken(token, kNameLength) == GeneralTextFile::kNoToken || std::strlen(token) != 1) return nullptr;
  MapBackImagePane* pane = nullptr;
  if (token[0] == 'S')
    pane = new MapBackImagePaneSegmented;
  else if (token[0] == 'C')
    pane = new MapBackImagePaneComposed;
  else
    return nullptr;
  // A refused Load logs a warning, and the partly filled pane is thrown away rather than returned.
  if (!pane->Load(text)) {
    WorldLog(WorldLogLevel::Warning, "background picture: the description is refused");
    MapBackDestroy(pane);
    return nullptr;
  }
  return pane;
}

// The sign may only be a token of its own, so "- 12" reads -12 while "-12" fails on the non-digit.
// The value is refused as soon as it passes INT32_MAX, so -2147483648 fails. On any failure *out
// is left as it was.
bool MapBackImagePane::ReadNumber(GeneralTextFile& text, int32_t* out) {
  char token[kNumberLength + 1];
  if (text.ReadToken(token, kNumberLength) == GeneralTextFile::kNoToken) return false;
  bool negative = false;
  if ((token[0] == '-' || token[0] == '+') && token[1] == '\0') {
    negative = token[0] == '-';
    if (text.ReadToken(token, kNumberLength) == GeneralTextFile::kNoToken) return false;
  }
  if (token[0] == '\0') return false;
  int64_t value = 0;
  for (const char* p = token; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + (*p - '0');
    if (value > std::numeric_limits<int32_t>::max()) return false;
  }
  *out = static_cast<int32_t>(negative ? -value : value);
  return true;
}

bool MapBackImagePane::ReadName(GeneralTextFile& text, char (&name)[kNameLength + 1]) {
  return text.ReadToken(name, kNameLength) != GeneralTextFile::kNoToken;
}

// The file is found, read up to kPictureFileLimit bytes and decoded at two bytes per pixel
// (rowBytes is 2*width). A decoded picture with no area has its pixels freed through a temporary
// PixMap, and the call fails. On success *out is overwritten whole, so the caller frees any
// earlier picture first.
bool MapBackImagePane::LoadPicture(const char* name, PixMap* out) {
  const auto path = plat::FindFile(name ? name : "");
  std::vector<uint8_t> bytes;
  if (!path || !plat::ReadFileUpTo(*path, kPictureFileLimit, bytes) || bytes.empty()) return false;
  uint16_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  if (DecodePcx16(bytes.data(), bytes.size(), &pixels, &width, &height, -1, nullptr, nullptr) < 0) return false;
  if (width < 1 || height < 1) {
    PixMap none;
    none.pBaseAddr = reinterpret_cast<uint8_t*>(pixels);
    none.Free();
    return false;
  }
  *out = PixMap{};
  out->pBaseAddr = reinterpret_cast<uint8_t*>(pixels);
  out->rowBytes = 2 * width;
  out->bounds = Rect{0, 0, height, width};
  out->paletteId = -1;
  return true;
}

// With sum = width+height, the map spans 0..28*sum-56 in x and 0..14*sum-28 in y. A 10 by 10 map
// gives maxMapX 504, maxMapY 252 and offsetY 126. The picture size is set only once the divisor is
// positive.
void MapBackImagePane::SetMapSize(int32_t width, int32_t height) {
  mapWidth_ = width;
  mapHeight_ = height;
  const int64_t sum = int64_t{width} + height;
  if (divisor_ > 0)
    SetPictureSize(MapBackClamp((28 * sum - 56) / divisor_ + 616), MapBackClamp((14 * sum - 28) / divisor_ + 308));
  minMapY_ = 0;
  minMapX_ = 0;
  maxMapY_ = MapBackClamp(14 * sum - 28);
  maxMapX_ = MapBackClamp(28 * sum - 56);
  offsetY_ = MapBackClamp(14 * int64_t{height} - 14);
  offsetX_ = 0;
}

// The centre ranges keep the whole window inside the picture. A picture smaller than the window
// collapses each range to its minimum.
void MapBackImagePane::SetPictureSize(int32_t width, int32_t height) {
  pictureWidth_ = width;
  pictureHeight_ = height;
  minCentreY_ = kWindowAbove;
  minCentreX_ = kWindowSide;
  maxCentreY_ = std::max(height - kWindowBelow, kWindowAbove);
  maxCentreX_ = std::max(width - kWindowSide, kWindowSide);
}

// The picture size is rebuilt from the stored map size, so SetDivisor and SetMapSize give the same
// result in either order.
void MapBackImagePane::SetDivisor(int32_t divisor) {
  divisor_ = divisor;
  SetMapSize(mapWidth_, mapHeight_);
}

// A cell becomes map pixels as x = 28*(cellX-cellY+mapHeight-1) and y = 14*(cellX+cellY)+offsetY.
// On a map of height 10, cell 0,0 gives x = 252. Each coordinate is mapped to a window centre, and
// the window spans kWindowAbove above and kWindowBelow below the centre, and kWindowSide on each
// side.
Rect MapBackImagePane::GetViewRect(int32_t cellY, int32_t cellX, int32_t offsetY, int32_t offsetX) const {
  const int64_t x = 28 * (int64_t{cellX} - cellY + mapHeight_ - 1);
  const int64_t y = 14 * (int64_t{cellX} + cellY) + offsetY;
  const int32_t cx = MapBackCentre(x + offsetX, minMapX_, maxMapX_, minCentreX_, maxCentreX_);
  const int32_t cy = MapBackCentre(y, minMapY_, maxMapY_, minCentreY_, maxCentreY_);
  return Rect{MapBackClamp(int64_t{cy} - kWindowAbove), MapBackClamp(int64_t{cx} - kWindowSide),
              MapBackClamp(int64_t{cy} + kWindowBelow), MapBackClamp(int64_t{cx} + kWindowSide)};
}

void MapBackImagePane::SetView(int32_t cellY, int32_t cellX, int32_t offsetY, int32_t offsetX) {
  SetViewRect(GetViewRect(cellY, cellX, offsetY, offsetX));
}

void MapBackImagePane::SetViewRect(const Rect& window) {
  // The window is compared with the last one drawn, not the pending one. A pending window that was
  // never drawn is simply replaced.
  if (window.IsEmpty() && lastDrawn_.IsEmpty()) return;
  if (window == lastDrawn_) return;
  windowToDraw_ = window;
  Invalidate(nullptr);
}

void MapBackImagePane::Draw() {
  DrawPicture(windowToDraw_);
  // Records the window that was drawn, so SetViewRect can skip repaints that would show the same
  // window.
  lastDrawn_ = windowToDraw_;
}

// ---- Segmented ----

MapBackImagePaneSegmented::~MapBackImagePaneSegmented() { picture_.Free(); }

// The old picture is freed first. A missing or unreadable picture fails the Load, which makes
// CreateFromText throw the pane away.
bool MapBackImagePaneSegmented::Load(GeneralTextFile& text) {
  picture_.Free();
  picture_ = PixMap{};
  picture_.paletteId = -1;
  char name[kNameLength + 1];
  if (!ReadName(text, name)) return false;
  if (!LoadPicture(name, &picture_)) return false;
  SetDivisor(kDivisor);
  return true;
}

// Tiles the picture so that the window's top-left corner lands on the pane's top-left. Copies
// repeat every w and h pixels until they pass the pane's right and bottom edges.
void MapBackImagePaneSegmented::DrawPicture(const Rect& window) {
  const int32_t w = picture_.bounds.right;
  const int32_t h = picture_.bounds.bottom;
  if (!picture_.pBaseAddr || w < 1 || h < 1) return;
  const Rect pane = *BoundsRect();
  int64_t x0 = int64_t{pane.left} - window.left;
  int64_t y0 = int64_t{pane.top} - window.top;
  // The first copy moves right and down by whole pictures until it reaches
  // into the pane; one left of or above the pane's edge is never moved back.
  if (x0 + w <= pane.left) x0 += ((pane.left - x0 - w) / w + 1) * w;
  // Rows are handled like columns. For example, pane left 0, window left 1000 and width 300 give
  // x0 = -1000, then x0 += ((0+1000-300)/300+1)*300 = 900, so x0 = -100 and the first copy covers
  // -100..200.
  if (y0 + h <= pane.top) y0 += ((pane.top - y0 - h) / h + 1) * h;
  const Rect whole{0, 0, h, w};
  for (int64_t y = y0; y < pane.bottom; y += h) {
    for (int64_t x = x0; x < pane.right; x += w) {
      const Rect target{static_cast<int32_t>(y), static_cast<int32_t>(x), static_cast<int32_t>(y + h),
                        static_cast<int32_t>(x + w)};
      DrawPixMap(&picture_, &whole, &target, 0, 0);
    }
  }
}

// ---- Composed ----

MapBackImagePaneComposed::~MapBackImagePaneComposed() { FreeParts(); }

// Frees each part's pixels before emptying the list, so no part is freed twice.
void MapBackImagePaneComposed::FreeParts() {
  for (PixMap& part : parts_) part.Free();
  parts_.clear();
}

// The description reads cell width, cell height, background red, green and blue, and the part
// count. Then come the part names, the placement count, and a part index, x and y for each
// placement.
bool MapBackImagePaneComposed::Load(GeneralTextFile& text) {
  FreeParts();
  placements_.clear();
  int32_t cellWidth = 0, cellHeight = 0, partCount = 0;
  if (!ReadNumber(text, &cellWidth) || !ReadNumber(text, &cellHeight) || !ReadNumber(text, &red_) ||
      !ReadNumber(text, &green_) || !ReadNumber(text, &blue_) || !ReadNumber(text, &partCount))
    return false;
  // The drawing divides by the cell's size and walks the counts.
  if (cellWidth < 1 || cellHeight < 1 || cellWidth > kMaxCellSize || cellHeight > kMaxCellSize) return false;
  if (partCount < 0 || partCount > kMaxParts) return false;
  cell_ = Rect{0, 0, cellHeight, cellWidth};
  // The parts start out as empty PixMaps, so a Load that stops midway leaves parts that FreeParts
  // can free.
  parts_.assign(static_cast<size_t>(partCount), PixMap{});
  for (PixMap& part : parts_) {
    part.paletteId = -1;
    char name[kNameLength + 1];
    if (!ReadName(text, name)) return false;
    // A part that cannot be read stays empty and is never drawn.
    LoadPicture(name, &part);
  }
  int32_t placementCount = 0;
  if (!ReadNumber(text, &placementCount) || placementCount < 0 || placementCount > kMaxPlacements) return false;
  // cells is the most cells a view-sized window can span. Multiplied by the placement count, it
  // bounds the part tests of one paint.
  const int64_t cells = (int64_t{2 * kWindowSide} / cellWidth + 2) * ((kWindowAbove + kWindowBelow) / cellHeight + 2);
  if (cells * placementCount > kMaxPartTests) return false;
  placements_.resize(static_cast<size_t>(placementCount));
  for (Placement& p : placements_) {
    if (!ReadNumber(text, &p.part) || !ReadNumber(text, &p.x) || !ReadNumber(text, &p.y)) return false;
    // Only negative indexes are refused. An index at or past the part count passes here and is
    // skipped when drawing.
    if (p.part < 0) return false;
  }
  SetDivisor(kDivisor);
  return true;
}

// Fills the pane with the background colour. Then, for each cell the window covers, it draws each
// placement's part at that offset inside the cell wherever the part meets the window. Each part
// drawn is recorded with its pane rectangle.
void MapBackImagePaneComposed::DrawPicture(const Rect& window) {
  drawn_.clear();
  const Rect pane = *BoundsRect();
  SetForeColorRGB(static_cast<uint8_t>(red_), static_cast<uint8_t>(green_), static_cast<uint8_t>(blue_));
  FillRect(&pane);
  const int32_t cw = cell_.right, ch = cell_.bottom;
  if (cw >= 1 && ch >= 1 && !placements_.empty()) {
    // For example, window top 250 and bottom 550 with a cell height of 100 give rows 2 to 5.
    const int32_t firstRow = window.top / ch, lastRow = window.bottom / ch;
    const int32_t firstCol = window.left / cw, lastCol = window.right / cw;
    // A window far larger than the view would repaint without end.
    const int64_t cellCount = (int64_t{lastRow} - firstRow + 1) * (int64_t{lastCol} - firstCol + 1);
    // The limit is four times the one Load checks. Past it, only the background fill is painted.
    if (cellCount * static_cast<int64_t>(placements_.size()) <= kMaxPartTests * 4) {
      for (int64_t row = firstRow; row <= lastRow; ++row) {
        for (int64_t col = firstCol; col <= lastCol; ++col) {
          for (const Placement& p : placements_) {
            if (p.part >= static_cast<int32_t>(parts_.size())) continue;
            const PixMap& part = parts_[static_cast<size_t>(p.part)];
            if (!part.pBaseAddr) continue;
            // For example, row 3, a cell height of 100 and p.y 20 put the part's top at 320.
            const int64_t top = row * ch + p.y, left = col * cw + p.x;
            const Rect at{MapBackClamp(top), MapBackClamp(left), MapBackClamp(top + part.bounds.bottom),
                          MapBackClamp(left + part.bounds.right)};
            if (!IntersectRect(at, window, nullptr)) continue;
            // Moves the part from picture coordinates into the pane by subtracting the window's
            // origin and adding the pane's.
            const Rect target{at.top - window.top + pane.top, at.left - window.left + pane.left,
                              at.bottom - window.top + pane.top, at.right - window.left + pane.left};
            const Rect whole{0, 0, part.bounds.bottom, part.bounds.right};
            DrawPixMap(&part, &whole, &target, 1, 0);
            // drawn_ is cleared at the start of every paint, so it holds only the parts of the
            // latest one.
            drawn_.push_back({p.part, target});
          }
        }
      }
    }
  }
}
