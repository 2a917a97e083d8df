// The overview map: the cell classes, the night's lit cells, the diamonds
// and borders, and the close and zoom keys.
#include "world/MapViewPane.h"

#include <algorithm>
#include <cstdlib>

#include "core/Event.h"
#include "panes/BlackHole.h"
#include "world/LightRadius.h"
#include "world/MapPane.h"
#include "world/ObjectPane.h"
#include "world/OverviewLights.h"

// Draws the overview map by rebuilding a grid of cell classes on every paint and drawing one
// diamond per cell, placed relative to the player's cell. Draw calls Refresh. Refresh sizes the
// grid from the map pane, capped at kMaxCells per side, records the player's cell and asks the map
// pane to classify each cell. At night, when the light source has listed its lights, Refresh turns
// every cell no light reaches into kOutside through MarkLitCells. DrawCell skips diamonds outside
// the bounds, fills the rest by class and flags, and draws border lines against the left and upper
// neighbours.
const ClassInfo MapViewPane::classInfo(nullptr, &Pane::classInfo);

// scale_ is raised to kMinScale, so CellCentre never puts every cell on the same point. The pane
// is attached under the parent before it registers for input there.
MapViewPane::MapViewPane(Pane* parent, uint8_t flags, uint8_t scale, const Rect& frame)
    : Pane(1, 0), scale_(std::max(scale, kMinScale)), flags_(flags) {
  Attach(frame, nullptr, parent);
  RegisterInput(nullptr, parent);
}

// Each teardown step runs only when its tree flag is set.
MapViewPane::~MapViewPane() {
  if (TreeFlags() & kInTree) Detach();
  if (TreeFlags() & kRegistered) UnregisterInput();
}

// The instance is cleared by its destructor, so it is never stale; the check
// refuses one already thrown away.
MapViewPane* MapViewPane::Current() {
  MapViewPane* overview = GetInstance();
  return overview && LObject::IsAlive(static_cast<InputHandler*>(overview)) ? overview : nullptr;
}

// Does nothing when no overview is open or the instance has been thrown away, so callers need no
// check of their own.
void MapViewPane::RedrawIfOpen() {
  if (MapViewPane* overview = Current()) overview->Redraw();
}

// Invalidating the whole pane (null rect) leads to the next Draw, which re-reads the map through
// Refresh.
void MapViewPane::Redraw() { Invalidate(nullptr); }

bool MapViewPane::OnKeyEvent(Event& event) {
  if (event.kind != kKeyDown) return false;
  switch (event.keyCode) {
    case kTabKey:
    case kEscapeKey:
      // With a black hole the pane is handed over for later destruction; without one it is
      // destroyed at once. Nothing after this reads a member.
      if (BlackHole* bin = BlackHole::GetInstance())
        bin->ThrowPane(this);
      else
        BlackHole::DestroyPaneNow(this);
      return true;
    case kPageUpKey:
      // One step past the largest scale would wrap to 0.
      if (!(flags_ & kZoomKeys) || scale_ >= kMaxScale) return false;
      ++scale_;
      Redraw();
      return true;
    case kPageDownKey:
      // Page Down stops at scale 1, the same floor the constructor keeps; with zoom keys off the
      // key is reported as not handled.
      if (scale_ < 2 || !(flags_ & kZoomKeys)) return false;
      --scale_;
      Redraw();
      return true;
    default:
      return false;
  }
}

// Coordinates off the map, and every coordinate while the grid is empty, answer kOutside. The grid
// is row-major: cell (3, 2) on a 10-wide map reads entry 23.
int32_t MapViewPane::CellAttribute(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= mapWidth_ || y >= mapHeight_) return kOutside;
  return attributes_[static_cast<size_t>(y) * mapWidth_ + static_cast<size_t>(x)];
}

// The player's cell sits at the pane's middle. A step in x moves the centre s down and 2s right; a
// step in y moves it s down and 2s left. Example: scale 2, player (10, 10), cell (11, 10) gives v
// = Height()/2 + 2 and h = Width()/2 + 4.
Point MapViewPane::CellCentre(int32_t x, int32_t y) const {
  const int32_t s = scale_;
  const int32_t dx = x - playerX_, dy = y - playerY_;
  return Point{Height() / 2 + s * (dx + dy), Width() / 2 + 2 * s * (dx - dy)};
}

void MapViewPane::Refresh() {
  MapPane* map = MapPane::GetInstance();
  OverviewLightSource* lights = OverviewLightSource::Current();
  const bool night = map && map->IsNightView();
  // The later IsOverviewListed check decides whether the list is used, so a light source that did
  // not list leaves every cell visible.
  if (night && lights) lights->ListLightsForOverview();
  // Each side is capped at kMaxCells. With no map pane both sides are 0, so the classifying loop
  // below, the only use of map, never runs.
  mapWidth_ = map ? static_cast<uint16_t>(std::min<int32_t>(map->GetGrid().GetWidth(), kMaxCells)) : 0;
  mapHeight_ = map ? static_cast<uint16_t>(std::min<int32_t>(map->GetGrid().GetHeight(), kMaxCells)) : 0;
  // With no player the view centres on cell (0, 0).
  playerX_ = playerY_ = 0;
  if (const ObjectPane* player = map ? map->GetPlayer() : nullptr) {
    playerX_ = static_cast<int32_t>(player->GetCellX());
    playerY_ = static_cast<int32_t>(player->GetCellY());
  }
  attributes_.assign(static_cast<size_t>(mapWidth_) * mapHeight_, kFree);
  for (int32_t y = 0; y < mapHeight_; ++y)
    for (int32_t x = 0; x < mapWidth_; ++x)
      attributes_[static_cast<size_t>(y) * mapWidth_ + static_cast<size_t>(x)] =
          map->ClassifyCell(static_cast<int16_t>(x), static_cast<int16_t>(y));
  // Unlit cells become kOutside, which DrawCell neither fills nor borders against.
  if (night && lights && lights->IsOverviewListed()) {
    MarkLitCells();
    for (size_t i = 0; i < attributes_.size(); ++i)
      if (!lit_[i]) attributes_[i] = kOutside;
  }
}

void MapViewPane::MarkLitCells() {
  // Each light adds its diamond as one span per row (a difference per row),
  // so the cost is lights x rows plus one pass over the map, never cells x
  // lights.
  const int32_t w = mapWidth_, h = mapHeight_;
  // Each row gets w + 1 entries, so the decrement after a span that reaches the last column lands
  // in a spare slot instead of the next row.
  std::vector<int32_t> spans(static_cast<size_t>(w + 1) * h, 0);
  for (const OverviewLight& light : OverviewLightSource::Current()->OverviewLightList()) {
    // The light class is clamped before LightRadius and the radius after it, which keeps the reach
    // arithmetic in range; a negative radius marks nothing.
    const int64_t radius =
        std::clamp<int64_t>(LightRadius(std::clamp(light.lightClass, -1, kMaxCells)), -1, 2 * kMaxCells);
    if (radius < 0) continue;
    const int64_t top = std::max<int64_t>(0, int64_t{light.y} - radius);
    const int64_t bottom = std::min<int64_t>(h - 1, int64_t{light.y} + radius);
    for (int64_t y = top; y <= bottom; ++y) {
      // reach shrinks by one per row away from the light, so the lit set is a diamond. Radius 2 at
      // (5, 5) lights x 5 on rows 3 and 7, x 4..6 on rows 4 and 6, and x 3..7 on row 5.
      const int64_t reach = radius - std::llabs(y - light.y);
      const int64_t left = std::max<int64_t>(0, light.x - reach);
      const int64_t right = std::min<int64_t>(w - 1, light.x + reach);
      // A light far off the left or right edge leaves left above right, and that row gets no span.
      if (left > right) continue;
      int32_t* row = &spans[static_cast<size_t>(y) * (w + 1)];
      ++row[left];
      --row[right + 1];
    }
  }
  lit_.assign(static_cast<size_t>(w) * h, 0);
  // A running sum over each row turns the +1/-1 marks into the number of spans covering each cell.
  // Any positive count is lit, so overlapping lights still give 1.
  for (int32_t y = 0; y < h; ++y) {
    int32_t depth = 0;
    for (int32_t x = 0; x < w; ++x) {
      depth += spans[static_cast<size_t>(y) * (w + 1) + static_cast<size_t>(x)];
      lit_[static_cast<size_t>(y) * w + static_cast<size_t>(x)] = depth > 0 ? 1 : 0;
    }
  }
}

void MapViewPane::Draw() {
  Refresh();
  EraseAll();
  for (int32_t y = 0; y < mapHeight_; ++y)
    for (int32_t x = 0; x < mapWidth_; ++x) DrawCell(x, y);
}

namespace {
// A border lies between a walled cell and a neighbour that is neither walled nor outside, in
// either order. Pairs with kOutside never get a line, so the map's edge and unlit cells stay
// unbordered.
bool MapViewIsBorder(int32_t a, int32_t n) {
  return (a == MapViewPane::kWalled && n != MapViewPane::kWalled && n != MapViewPane::kOutside) ||
         (a != MapViewPane::kWalled && a != MapViewPane::kOutside && n == MapViewPane::kWalled);
}
}  // namespace

void MapViewPane::DrawCell(int32_t x, int32_t y) {
  const Rect bounds = *BoundsRect();
  const int32_t s = scale_;
  const Point centre = CellCentre(x, y);
  const int32_t cx = centre.h, cy = centre.v;
  // A diamond reaches 2s to each side and s up and down. Cells whose diamond lies wholly outside
  // the bounds are skipped, along with their border lines.
  if (!(bounds.left <= cx + 2 * s && cx - 2 * s <= bounds.right && bounds.top <= cy + s && cy - s <= bounds.bottom))
    return;
  const int32_t a = CellAttribute(x, y);
  // A kHuman cell at the player's position is filled even when kShowHumans is off.
  const bool isPlayer = x == playerX_ && y == playerY_;
  switch (a) {
    case kWalled:
      if (flags_ & kShowWalls) FillDiamond(cy, cx, kWallColour, s, true);
      break;
    case kMonster:
    // kMonster and kMonsterClass1 share one colour.
    case kMonsterClass1:
      if (flags_ & kShowMonsters) FillDiamond(cy, cx, kMonsterColour, s - 1, false);
      break;
    case kMonsterClass2:
      if (flags_ & kShowMonsters) FillDiamond(cy, cx, kMonsterClass2Colour, s - 1, false);
      break;
    case kMonsterClass3:
      if (flags_ & kShowMonsters) FillDiamond(cy, cx, kMonsterClass3Colour, s - 1, false);
      break;
    case kHuman:
      if ((flags_ & kShowHumans) || isPlayer) FillDiamond(cy, cx, kHumanColour, s - 1, false);
      break;
    default:
      break;
  }
  // Borders also need kShowWalls. Each cell draws only the lines it shares with its left (x - 1)
  // and upper (y - 1) neighbours, so every shared edge is drawn once.
  if (!(flags_ & kShowWalls)) return;
  if (x > 0 && MapViewIsBorder(a, CellAttribute(x - 1, y))) DrawLeftEdge(cy, cx);
  if (y > 0 && MapViewIsBorder(a, CellAttribute(x, y - 1))) DrawRightEdge(cy, cx);
}

// Draws 2s + 1 pixels from the diamond's top corner down-left, going one row down every second
// pixel. At scale 2 the pixels run from (y - 2, x) to (y, x - 4).
void MapViewPane::DrawLeftEdge(int32_t y, int32_t x) {
  const int32_t s = scale_;
  for (int32_t i = 0; i <= 2 * s; ++i) SetPixelIndex(y - s + i / 2, x - i, kBorderColour);
}

// Mirror of DrawLeftEdge, from the top corner down to (y, x + 2s), the edge shared with the cell
// at y - 1.
void MapViewPane::DrawRightEdge(int32_t y, int32_t x) {
  const int32_t s = scale_;
  for (int32_t i = 0; i <= 2 * s; ++i) SetPixelIndex(y - s + i / 2, x + i, kBorderColour);
}
