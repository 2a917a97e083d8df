// The town map: the town table, the marker's place, the opening steps and
// the blinking marker, and closing.
#include "dialogs/TownMapPane.h"

#include <cstdio>

#include "core/Error.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "core/Language.h"
#include "display/ImageLib.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

const ClassInfo TownMapPane::classInfo(nullptr, &Pane::classInfo);

namespace {

// clang-format off
constexpr TownMapEntry kTownMapRows[TownMapPane::kTownCount] = {
    {1, 15, 137, 23, 433, 217, 100, 100, 14, 31},
    {500, 1, 138, 22, 432, 217, 100, 100, 14, 31},
    {2001, 2, 138, 22, 432, 217, 100, 100, 14, 31},
    {2002, 3, 138, 22, 432, 217, 100, 100, 14, 31},
    {2003, 4, 138, 22, 432, 217, 100, 100, 14, 31},
    {502, 5, 166, 44, 320, 160, 70, 78, 14, 31},
    {2011, 6, 166, 44, 320, 160, 70, 78, 14, 31},
    {2012, 7, 166, 44, 320, 160, 70, 78, 14, 31},
    {2013, 8, 166, 44, 320, 160, 70, 78, 14, 31},
    {504, 9, 138, 22, 432, 217, 100, 100, 14, 31},
    {663, 10, 138, 22, 432, 217, 100, 100, 14, 31},
    {503, 11, 138, 22, 432, 217, 100, 100, 14, 31},
    {662, 12, 138, 22, 432, 217, 100, 100, 14, 31},
    {666, 13, 138, 22, 432, 217, 100, 100, 14, 31},
    {501, 14, 203, 55, 302, 152, 70, 70, 14, 31},
    {664, 15, 137, 23, 433, 217, 100, 100, 14, 31},
    {665, 16, 138, 22, 432, 217, 100, 100, 14, 31},
    {667, 17, 137, 23, 433, 217, 100, 100, 14, 31},
    {505, 18, 246, 77, 216, 109, 50, 50, 14, 31},
    {2006, 19, 246, 77, 216, 109, 50, 50, 14, 31},
    {2007, 20, 246, 77, 216, 109, 50, 50, 14, 31},
    {2008, 21, 246, 77, 216, 109, 50, 50, 14, 31},
    {600, 22, 196, 49, 314, 159, 40, 35, 14, 87},
    {700, 23, 196, 49, 314, 159, 40, 35, 14, 87},
    {441, 24, 196, 49, 314, 159, 40, 35, 14, 87},
    {6228, 25, 141, 58, 316, 158, 133, 200, 14, 13},
    {6700, 26, 197, 53, 312, 155, 70, 70, 14, 13},
    {995, 27, 177, 40, 352, 177, 30, 30, 14, 13},
};
// clang-format on

// The marker's picture stands on its foot: drawn up and left of its place.
constexpr int32_t kTownMarkerRise = 19;
constexpr int32_t kTownMarkerLean = 6;
// The part of the pane the blinking marker repaints, around its place.
constexpr int32_t kTownMarkerReach = 20;

// Shifts a rectangle dv down and dh right; pictures whose bounds start at the origin are placed
// with it.
Rect TownMoved(const Rect& r, int32_t dv, int32_t dh) {
  return Rect{r.top + dv, r.left + dh, r.bottom + dv, r.right + dh};
}

}  // namespace

// Linear scan where the first match wins. Town 15 is listed for maps 1 and 664, so the map-1 row
// comes back. A null row only tests whether the town is listed.
bool TownMapPane::FindTownNumber(int32_t town, TownMapEntry* row) {
  for (const TownMapEntry& e : kTownMapRows)
    if (e.town == town) {
      if (row) *row = e;
      return true;
    }
  return false;
}

// Keyed by map number, the lookup ShowTown uses; a null row only tests whether the map is listed.
bool TownMapPane::FindTown(int32_t map, TownMapEntry* row) {
  for (const TownMapEntry& e : kTownMapRows)
    if (e.map == map) {
      if (row) *row = e;
      return true;
    }
  return false;
}

bool TownMapPane::TownAt(int32_t index, TownMapEntry* row) {
  if (index < 0 || index >= kTownCount) return false;
  if (row) *row = kTownMapRows[index];
  return true;
}

// Worked for map 500 (L 138, T 22, W 432, H 217, X = Y = 100, S 200): tx = 138 + 216 = 354 and ly
// = ry = 22 + 108 = 130. Cell (0, 0) lands at x 354, y 22. py 100 lands at x 138, y 130. px 100
// lands at x 569, y 130.
Point TownMapPane::MarkerAt(const TownMapEntry& row, int32_t py, int32_t px) {
  const int32_t L = row.left, T = row.top, W = row.width, H = row.height;
  const int32_t X = row.cellsX, Y = row.cellsY, S = X + Y;
  // A row without cells has no diamond: every cell is its top corner.
  if (X <= 0 || Y <= 0) return Point{T, L};
  // The top corner's x splits the width in the ratio Y:X, so a map with more cells along y puts
  // the top corner further right.
  const int32_t tx = L + (W * Y) / S;
  const int32_t ly = T + (H * Y) / S;
  const int32_t ry = T + (H * X) / S;
  // Each step of py moves toward the left corner and each step of px toward the right one. Integer
  // division truncates each term on its own, so a cell can sit a pixel off the exact line.
  const int32_t x = tx + ((L - tx) * py) / Y + ((L + W - 1 - tx) * px) / X;
  const int32_t y = ((ly - T) * py) / Y + T + ((ry - T) * px) / X;
  return Point{y, x};
}

// Returns the open instance rather than making a second one. A pane that closed inside its
// constructor has already gone to the bin, and null is returned. An unknown map only arms the
// close timer, so Open still returns that pane.
TownMapPane* TownMapPane::Open() {
  if (TownMapPane* open = GetInstance()) return open;
  if (!ScreenPane::GetInstance() || !BlackHole::GetInstance()) return nullptr;
  auto* map = new TownMapPane;
  return map->IsClosed() ? nullptr : map;
}

TownMapPane::TownMapPane() : Pane(1, 0) {
  // Prefers the role's back pane as parent and falls back to the screen pane.
  Pane* parent = pane_roles::BackPane();
  if (!parent) parent = ScreenPane::GetInstance();
  Attach(kFrame, nullptr, parent);
  // A fatal error, or a pane that is not in the tree after Attach, closes at once. IsClosed then
  // reports true, and Open returns null.
  if (GetFatalError() != 0 || !(TreeFlags() & kInTree)) {
    RecordFailure();
    Close();
    return;
  }
  // Input is registered under the same parent only after the attach succeeded. The first step
  // waits 100 ms; later steps wait 50 ms.
  RegisterInput(nullptr, parent);
  SetTimer(kStepTimer, kFirstStepMs);
  // Decided once, here: the alert of an unknown map must not open again at
  // every paint, nor change the pane tree while it is painted.
  MapPane* map = MapPane::GetInstance();
  if (!map) {
    // No world to show a town of: nothing to draw, nobody to tell.
    SetTimer(kCloseTimer, 0);
    return;
  }
  ShowTown(map->GetGrid().GetMapNumber());
}

// Checks each flag, so a pane that Close already detached and unregistered is not detached or
// unregistered again.
TownMapPane::~TownMapPane() {
  KillAllTimers();
  if (TreeFlags() & kInTree) Detach();
  if (TreeFlags() & kRegistered) UnregisterInput();
}

void TownMapPane::ShowTown(int32_t map) {
  if (!FindTown(map, &town_)) {
    // The close is armed rather than done at once, so the constructor still returns a live pane;
    // OnTimer closes it.
    SetTimer(kCloseTimer, 0);
    new AlertPane(Language::GetMessage(kNoMapMessage), MapPane::GetInstance(), kAlertButton,
                  AlertPane::kNoSecondButton, nullptr);
    return;
  }
  hasTown_ = true;
  char name[16];
  // The name comes from the row's town number: town 5 gives "tmap5.epf".
  std::snprintf(name, sizeof name, "tmap%d.epf", static_cast<int>(town_.town));
  townPictureName_ = name;
  LoadPictures();
}

// Loads every picture from the national archive: the background, five opening frames, the town
// picture and seven marker frames.
void TownMapPane::LoadPictures() {
  FastFile* archive = GetNationalArchive();
  ImageLib::LoadEpfFrame(kBackImage, 0, &back_, archive);
  for (int32_t i = 0; i < kOpeningFrames; ++i) ImageLib::LoadEpfFrame(kOpeningImage, i, &opening_[i], archive);
  ImageLib::LoadEpfFrame(townPictureName_.c_str(), 0, &townPicture_, archive);
  for (int32_t i = 0; i < kMarkerFrames; ++i) ImageLib::LoadEpfFrame(kMarkerImage, i, &marker_[i], archive);
}

// Without a player pane the last cell read stays.
void TownMapPane::UpdatePlayerCell() {
  const UserPane* player = UserPane::GetInstance();
  if (!player) return;
  Point cell;
  player->GetPosition(&cell);
  cellY_ = cell.v;
  cellX_ = cell.h;
}

void TownMapPane::Close() {
  // closed_ makes a second call, from a key, a click or the close timer, do nothing.
  if (closed_) return;
  closed_ = true;
  // The timers are killed through the dispatcher. The pane then leaves the tree and the input
  // chain and is handed to the bin.
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) dispatcher->KillPaneTimers(this, kAllTimers);
  if (TreeFlags() & kInTree) Detach();
  if (TreeFlags() & kRegistered) UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

bool TownMapPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id == kCloseTimer) {
    Close();
    return true;
  }
  if (id != kStepTimer) return false;
  // The counter counts 1 to 6 in the opening and switches to phase 1 at 6, where it is reset to 0.
  // After that the modulo keeps it within marker_.
  frameCounter_ = (frameCounter_ + 1) % kMarkerFrames;
  SetTimer(kStepTimer, kStepMs);
  if (phase_ == 0) {
    Invalidate(nullptr);
  } else {
    // After the opening only a 40 by 40 square around the last drawn marker is repainted.
    const Rect around{markerY_ - kTownMarkerReach, markerX_ - kTownMarkerReach, markerY_ + kTownMarkerReach,
                      markerX_ + kTownMarkerReach};
    Invalidate(&around);
  }
  if (phase_ == 0 && frameCounter_ > kOpeningFrames) {
    phase_ = 1;
    frameCounter_ = 0;
  }
  return true;
}

bool TownMapPane::OnMouseEvent(Event& event) {
  // Only a left release closes, but every mouse event is reported as handled.
  if (event.kind == kLeftUp) Close();
  return true;
}

bool TownMapPane::OnKeyEvent(Event& event) {
  // Key releases are swallowed. Escape, T and t close; the screenshot key saves a screenshot and
  // leaves the map open.
  if (event.kind != kKeyDown) return true;
  switch (event.keyCode) {
    case kKeyEscape:
    case kKeyUpperT:
    case kKeyLowerT:
      Close();
      break;
    case ScreenPane::kScreenshotKey:
      if (ScreenPane* root = ScreenPane::GetInstance()) root->SaveScreenshot();
      break;
    default:
      break;
  }
  return true;
}

void TownMapPane::Draw() {
  // The world may have gone since the town was decided: then nothing.
  if (!hasTown_ || !MapPane::GetInstance() || !UserPane::GetInstance()) return;
  // The cell is read again on every paint, so the marker follows the player at the step timer's
  // repaint rate.
  UpdatePlayerCell();
  DrawTown();
}

void TownMapPane::DrawTown() {
  // The marker spot is stored each paint, so OnTimer's repaint square surrounds the spot last
  // drawn.
  const Point at = MarkerAt(town_, cellY_, cellX_);
  markerX_ = at.h;
  markerY_ = at.v;
  if (phase_ == 0) {
    // Counters 0 to 4 show the opening frames. Counter 5 shows the bare background, and so would
    // 6, which maps to 5.
    const int32_t f = frameCounter_ >= kMarkerFrames - 1 ? kOpeningFrames : frameCounter_;
    SetBackColor(0);
    EraseAll();
    const PixMap& step = f < kOpeningFrames ? opening_[f] : back_;
    DrawPixMap(&step, &step.bounds, &step.bounds, 0, 0);
    return;
  }
  // The background fills the pane's own size: 268 high and 570 wide from kFrame.
  const Rect whole{0, 0, kFrame.Height(), kFrame.Width()};
  DrawPixMap(&back_, &back_.bounds, &whole, 0, 0);
  // The town picture is offset by the row's left and top, the same origin the diamond's corners
  // use.
  const Rect townAt = TownMoved(townPicture_.bounds, town_.top, town_.left);
  DrawPixMap(&townPicture_, &townPicture_.bounds, &townAt, 1, 0);
  if (frameCounter_ >= 0 && frameCounter_ < kMarkerFrames) {
    const PixMap& m = marker_[frameCounter_];
    // Shifts the marker 19 up and 6 left so that its foot stands on the computed spot.
    const Rect markerAt = TownMoved(m.bounds, markerY_ - kTownMarkerRise, markerX_ - kTownMarkerLean);
    DrawPixMap(&m, &m.bounds, &markerAt, 1, 0);
  }
}
