// The software cursor of the root pane: four 32 x 32 shapes put on the
// display over the presented frame, with the pixels they cover saved so
// that they can be put back when the cursor moves.
#include <algorithm>
#include <mutex>
#include <utility>

#include "core/Seams.h"
#include "display/DirectDraw.h"
#include "display/ImageLib.h"
#include "display/VideoSystem.h"
#include "panes/ScreenPane.h"

namespace {
bool ScreenPaneCursorDisplayActive() {
  VideoSystem* v = VideoSystem::GetInstance();
  return v && v->IsActive();
}

// A function-local static, so one pair is shared by every root pane and exists from the first
// call; SetWindowAccess replaces it by move.
ScreenPane::WindowAccess& ScreenPaneWindowAccess() {
  static ScreenPane::WindowAccess access;
  return access;
}

// One copy of a cursor block to the display: in a window (mode 1) between
// the acquire and the release of the window's surface. 0, or -1 when the
// copy failed or had nowhere to go.
int32_t ScreenPaneCopyToDisplay(DirectDraw& dd, Canvas* block, const Rect& from, const Rect& to) {
  const ScreenPane::WindowAccess& access = ScreenPaneWindowAccess();
  // The copy is bracketed only in windowed mode and only when both functions are installed; in
  // every other case it goes straight to the display.
  const bool bracket = VideoSystem::IsWindowed() == VideoSystem::kWindowed && access.acquire && access.release;
  if (!bracket) return dd.BltSurface(block, from, to);
  // A refused acquire skips the copy and reports -1, which DrawCursor takes to mean the cursor is
  // not on the display.
  if (!access.acquire()) return -1;
  const int32_t result = dd.BltSurface(block, from, to);
  access.release();
  return result;
}
}  // namespace

void ScreenPane::SetWindowAccess(WindowAccess access) { ScreenPaneWindowAccess() = std::move(access); }

const ScreenPane::WindowAccess& ScreenPane::GetWindowAccess() { return ScreenPaneWindowAccess(); }

bool ScreenPane::InitCursor() {
  const Rect whole{0, 0, kCursorSize, kCursorSize};
  for (int32_t i = 0; i < kCursorShapes; ++i) {
    Canvas* c = VideoSystem::CreateMemoryCanvas(kCursorSize, kCursorSize);
    shapes_[i] = c;
    // A canvas without pixels stops the build at once; the shapes made so far stay in shapes_ for
    // the destructor to free.
    if (!c->HasPixels()) return false;
    // Shapes 0 to 2 take pictures 0 to 2 of the image file; shape 3 is a solid block of palette
    // index 0.
    if (i < 3) {
      PixMap picture;
      ImageLib::GetGuiImage("mouse.epf", i, &picture);
      // A missing picture leaves the shape clear (transparent).
      if (picture.pBaseAddr) c->DrawPixMap(&picture, nullptr, nullptr, 0, 0);
    } else {
      c->SetForeColor(PaletteIndexToPixel(0));
      c->FillRect(&whole);
    }
    c->EndDraw();
  }
  save_ = VideoSystem::CreateSurfaceCanvas(kCursorSize, kCursorSize);
  work_ = VideoSystem::CreateSurfaceCanvas(kCursorSize, kCursorSize);
  shape_ = 0;
  cursorRect_ = whole;
  showCount_ = 0;
  return save_->HasPixels() && work_->HasPixels();
}

bool ScreenPane::CursorOnScreen(Rect* onScreen, Rect* inPicture) const {
  // Example: cursor {-5, -10, 27, 22} on the 640 x 480 screen gives onScreen {0, 0, 27, 22}, dv 5,
  // dh 10 and inPicture {5, 10, 32, 32}.
  Rect r{std::max(cursorRect_.top, screenRect_.top), std::max(cursorRect_.left, screenRect_.left),
         std::min(cursorRect_.bottom, screenRect_.bottom), std::min(cursorRect_.right, screenRect_.right)};
  if (r.IsEmpty()) return false;
  *onScreen = r;
  const int32_t dv = r.top - cursorRect_.top, dh = r.left - cursorRect_.left;
  *inPicture = Rect{dv, dh, dv + r.Height(), dh + r.Width()};
  return true;
}

void ScreenPane::MoveCursor(Point p) {
  // The hot spot is subtracted: with hot spot (7, 12), a pointer at (100, 200) gives the rectangle
  // {93, 188, 125, 220}. Nothing is drawn here; callers erase before and draw after.
  const int32_t left = p.h - hotSpots_[shape_].h, top = p.v - hotSpots_[shape_].v;
  if (left == cursorRect_.left && top == cursorRect_.top) return;
  cursorRect_ = Rect{top, left, top + kCursorSize, left + kCursorSize};
}

void ScreenPane::FollowMouse(int32_t v, int32_t h) {
  ScreenPane* root = GetInstance();
  if (!root) return;
  std::lock_guard<std::recursive_mutex> guard(root->Lock());
  // The cursor is erased at its old place first, because save_ holds the pixels under the old
  // rectangle.
  root->EraseCursor();
  root->pointerAway_ = false;
  root->MoveCursor(Point{v, h});
  root->DrawCursor();
}

void ScreenPane::LoseMouse() {
  ScreenPane* root = GetInstance();
  if (!root) return;
  std::lock_guard<std::recursive_mutex> guard(root->Lock());
  root->EraseCursor();
  root->pointerAway_ = true;
}

void ScreenPane::DrawCursor() {
  DirectDraw* dd = DirectDraw::GetInstance();
  if (!ScreenPaneCursorDisplayActive() || !dd || !save_ || !work_) return;
  // Saving the screen under a cursor still shown would save the cursor.
  if (cursorOnDisplay_) EraseCursor();
  if (pointerAway_) return;
  Rect on, picture;
  if (!CursorOnScreen(&on, &picture)) return;
  // Reads the display under the cursor into save_, then builds work_ from that background with the
  // shape laid over it in copy mode 1.
  dd->BltCanvas(save_, picture, on);
  work_->CopyBits(save_, &picture, &picture, 0);
  work_->CopyBits(shapes_[shape_], &picture, &picture, 1);
  work_->EndDraw();
  save_->EndDraw();
  // While drawing is suspended the save is refreshed but nothing reaches the display, so
  // cursorOnDisplay_ stays false.
  if (drawingSuspended_) return;
  // Only a successful copy marks the cursor as shown, so a failed copy is never erased over later.
  if (ScreenPaneCopyToDisplay(*dd, work_, picture, on) == 0) cursorOnDisplay_ = true;
}

void ScreenPane::EraseCursor() {
  DirectDraw* dd = DirectDraw::GetInstance();
  if (!ScreenPaneCursorDisplayActive() || drawingSuspended_ || !dd || !save_ || !cursorOnDisplay_) return;
  Rect on, picture;
  // The flag is cleared before the screen check, so a cursor wholly off the screen no longer
  // counts as shown.
  cursorOnDisplay_ = false;
  if (!CursorOnScreen(&on, &picture)) return;
  ScreenPaneCopyToDisplay(*dd, save_, picture, on);
}

void ScreenPane::SetCursorShape(int8_t shape) {
  if (shape == shape_ || shape < 0 || shape >= kCursorShapes) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  EraseCursor();
  shape_ = shape;
  DrawCursor();
}

void ScreenPane::ShowCursor() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // A counter, not a flag: after two hides from 0 the count is -2, and it takes three shows before
  // the cursor is drawn again.
  if (++showCount_ > 0) DrawCursor();
}

void ScreenPane::HideCursor() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (--showCount_ <= 0) EraseCursor();
}

// Registered under the name ScreenPane.WindowAccess; it reports whether an acquire function is
// installed.
QV_SEAM("ScreenPane.WindowAccess", [] { return bool(ScreenPane::GetWindowAccess().acquire); });
