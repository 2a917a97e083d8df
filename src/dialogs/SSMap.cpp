// The paper map: loading its picture, showing it over the world view and
// hiding it on a key.
#include "dialogs/SSMap.h"

#include <cstdio>

#include "core/Error.h"
#include "core/Event.h"
#include "core/FastFile.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "world/MapPane.h"

const ClassInfo SSMap::classInfo(nullptr, &Pane::classInfo);

namespace {
constexpr Rect kPaperMapScreen{0, 0, 480, 640};
}  // namespace

// Without an instance a new map is made. An existing one keeps its picture when n is unchanged,
// and only Show runs again.
void SSMap::Open(uint8_t n) {
  SSMap* map = GetInstance();
  if (!map) map = new SSMap;
  map->LoadPicture(n);
  map->Show();
}

void SSMap::Close() {
  if (SSMap* map = GetInstance()) map->Hide();
}

void SSMap::DestroyInstance() {
  if (SSMap* map = GetInstance()) BlackHole::DestroyPaneNow(map);
}

SSMap::SSMap() : Pane(1, 0) {}

// Each tree is left only when TreeFlags says the pane is in it.
SSMap::~SSMap() {
  if (TreeFlags() & kRegistered) UnregisterInput();
  if (TreeFlags() & kInTree) Detach();
}

void SSMap::LoadPicture(uint8_t n) {
  if (loaded_ && pictureNumber_ == n) return;
  char name[24];
  // n counts from 0 and the files count from 1, so n = 0 loads "paper1.epf". The largest n, 255,
  // gives "paper256.epf", which fits the 24 bytes.
  std::snprintf(name, sizeof name, "paper%d.epf", static_cast<int>(n) + 1);
  PixMap picture;
  ImageLib::LoadEpfFrame(name, 0, &picture, GetNationalArchive());
  // Every archive read is counted, failed or not. A picture number that is already loaded returns
  // before this and is not counted.
  ++loads_;
  if (!picture.pBaseAddr || picture.bounds.IsEmpty()) {
    // The old picture must not stand for the new number.
    Hide();
    // Hide runs before loaded_ is cleared because Hide does nothing once loaded_ is false.
    loaded_ = false;
    picture_ = PixMap{};
    return;
  }
  picture_ = picture;
  loaded_ = true;
  pictureNumber_ = n;
  Resize(Rect{0, 0, picture_.bounds.Height(), picture_.bounds.Width()});
}

void SSMap::Show() {
  if (!loaded_) return;
  const int32_t height = picture_.bounds.Height(), width = picture_.bounds.Width();
  // The map is attached and registered only when it is not already in the tree, so a repeated Show
  // only re-centres it. If attaching fails, the map is neither registered nor shown.
  if (!(TreeFlags() & kInTree)) {
    Pane* parent = pane_roles::BackPane();
    if (!parent) parent = ScreenPane::GetInstance();
    Attach(Rect{0, 0, height, width}, nullptr, parent);
    if (GetFatalError() != 0 || !(TreeFlags() & kInTree)) return;
    RegisterInput(nullptr, parent);
  }
  Rect over = kPaperMapScreen;
  if (MapPane* view = MapPane::GetInstance()) view->GetFrame(&over);
  // Example: over the default 480 by 640 screen, a picture 200 high and 300 wide gives top 240 -
  // 100 = 140 and left 320 - 150 = 170, so its frame is {140, 170, 340, 470}.
  const int32_t top = (over.top + over.bottom) / 2 - height / 2;
  const int32_t left = (over.left + over.right) / 2 - width / 2;
  SetFrame(Rect{top, left, top + height, left + width});
  Pane::Show();
  Invalidate(nullptr);
}

void SSMap::Hide() {
  if (!loaded_) return;
  if (TreeFlags() & kRegistered) UnregisterInput();
  if (TreeFlags() & kInTree) {
    Pane::Hide();
    Detach();
  }
}

bool SSMap::OnKeyEvent(Event& event) {
  // Any key-down hides the map. Every key event returns true, including the key that hides it.
  if (event.kind == kKeyDown) Hide();
  return true;
}

void SSMap::Draw() {
  if (!loaded_) return;
  const Rect at{0, 0, picture_.bounds.Height(), picture_.bounds.Width()};
  // The whole picture is drawn at the pane's own origin, which matches the size given to the pane
  // in LoadPicture.
  DrawPixMap(&picture_, &picture_.bounds, &at, 0, 0);
}
