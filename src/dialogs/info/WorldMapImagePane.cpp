// The town picture pane: loading a town's pictures, placing the pane and
// closing it.
#include "dialogs/info/WorldMapImagePane.h"

#include <cstdio>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "dialogs/TownMapPane.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"

// Shows one town's map over the common town background. LoadTown reads both images and the town's
// offset, and it must come before Open, because Open centres the pane on its parent by the
// background's size. A left release or Escape starts a zero-delay close timer. The timer handler
// unregisters and detaches the pane and sends it to the bin, once. The destructor repeats those
// two steps only for what is still registered or attached.
const ClassInfo WorldMapImagePane::classInfo(nullptr, &Pane::classInfo);

WorldMapImagePane::WorldMapImagePane() : Pane(1, 0) {}

WorldMapImagePane::~WorldMapImagePane() {
  KillAllTimers();
  // The tree flags are checked so that a pane already closed is not unregistered or detached a
  // second time.
  if (TreeFlags() & kRegistered) UnregisterInput();
  if (TreeFlags() & kInTree) Detach();
}

bool WorldMapImagePane::LoadTown(int32_t n) {
  TownMapEntry row;
  if (!TownMapPane::FindTownNumber(n, &row)) return false;
  townLeft_ = row.left;
  townTop_ = row.top;
  char name[32];
  std::snprintf(name, sizeof name, "tmap%d.epf", static_cast<int>(n));
  FastFile* archive = GetNationalArchive();
  ImageLib::LoadEpfFrame(TownMapPane::kBackImage, 0, &background_, archive);
  ImageLib::LoadEpfFrame(name, 0, &townImage_, archive);
  // Only the background decides success; when the town image is missing, Draw shows the background
  // alone.
  return background_.pBaseAddr != nullptr;
}

void WorldMapImagePane::Open(Pane* parent) {
  Rect area = kScreen;
  // Without a parent, the pane centres on kScreen.
  if (parent) parent->GetBounds(&area);
  const int32_t width = background_.bounds.Width(), height = background_.bounds.Height();
  const int32_t top = area.top + (area.Height() - height) / 2;
  const int32_t left = area.left + (area.Width() - width) / 2;
  RegisterInput(nullptr, parent);
  Attach(Rect{top, left, top + height, left + width}, nullptr, parent);
}

void WorldMapImagePane::Close() {
  if (TreeFlags() & kRegistered) UnregisterInput();
  if (TreeFlags() & kInTree) Detach();
}

bool WorldMapImagePane::OnMouseEvent(Event& event) {
  // Closing is left to OnTimer instead of being done inside the event handler, and every mouse
  // event is reported as handled.
  if (event.kind == kLeftUp) SetTimer(kCloseTimer, 0);
  return true;
}

bool WorldMapImagePane::OnKeyEvent(Event& event) {
  if (event.kind == kKeyDown && event.keyCode == kKeyEscape) SetTimer(kCloseTimer, 0);
  return true;
}

void WorldMapImagePane::Draw() {
  // The background is drawn at the pane's origin, whatever its own bounds' offset.
  const Rect whole{0, 0, background_.bounds.Height(), background_.bounds.Width()};
  if (background_.pBaseAddr) DrawPixMap(&background_, &background_.bounds, &whole, 0, 0);
  if (!townImage_.pBaseAddr) return;
  const Rect at{townTop_, townLeft_, townTop_ + townImage_.bounds.Height(), townLeft_ + townImage_.bounds.Width()};
  DrawPixMap(&townImage_, &townImage_.bounds, &at, 1, 0);
}

bool WorldMapImagePane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id != kCloseTimer) return false;
  // closed_ keeps a repeated timer from handing the pane to the bin twice.
  if (closed_) return true;
  closed_ = true;
  Close();
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(this);
  else
    BlackHole::DestroyPaneNow(this);
  return true;
}
