/*
 * Owns the display device singleton and the screen canvas. Init creates the device if needed,
 * opens it, builds the screen canvas and settles the pixel format, and only then records its state
 * and builds the pixel and blit tables. Shutdown undoes the canvas and tables, and the destructor
 * also shuts down and deletes the device. Present and PresentRects copy the screen canvas to the
 * display, gated by initialised_, active_ and windowMode_.
 */
#include "display/VideoSystem.h"

#include "core/Error.h"
#include "core/General2.h"
#include "display/BitBlt.h"
#include "display/DirectDraw.h"
#include "display/DirectDrawCanvas.h"
#include "display/PixelTables.h"

VideoSystem::~VideoSystem() {
  // Shutdown runs first, so the screen canvas and tables are gone before the device is.
  if (initialised_) Shutdown();
  if (DirectDraw* dd = DirectDraw::GetInstance()) {
    dd->Shutdown();
    delete dd;
  }
}

int32_t VideoSystem::Init(int32_t width, int32_t height, int32_t windowMode) {
  if (initialised_) return -1;
  ErrorContextScope context(" Video System Initialization ");
  DirectDraw* dd = DirectDraw::GetInstance();
  if (!dd) dd = new DirectDraw();
  // A refusal or an exception from the device deletes it; the exception is rethrown.
  try {
    if (dd->Init(width, height, 16, windowMode == kFullScreen, &pixelFormat_, windowMode != kWindowed) < 0) {
      delete dd;
      return -1;
    }
  } catch (...) {
    delete dd;
    throw;
  }
  windowMode_ = windowMode;
  Canvas* screen = new Canvas();
  screen->SetCreationMode(Canvas::kCreateSurface);
  flip_ = 0;
  // A creation failure frees the canvas and device, then throws a DDError by pointer.
  if (screen->Create(width, height) != 0) {
    delete screen;
    delete dd;
    throw new DDError("CreateSurface", 0x80004005u);
  }
  // When the device reports format 0, the screen canvas detects the format and the device is told
  // the result.
  if (pixelFormat_ == 0) {
    pixelFormat_ = screen->DetectPixelFormat();
    dd->SetPixelFormat(pixelFormat_);
  }
  if (pixelFormat_ != kPixelFormat565 && pixelFormat_ != kPixelFormat555) {
    delete screen;
    delete dd;
    throw new GeneralError("unsupported mode : only 16bpp is supported");
  }
  // Fields are set only after every check has passed, so a failed Init leaves the object
  // uninitialised.
  screen_ = screen;
  width_ = width;
  height_ = height;
  initialised_ = 1;
  active_ = 0;
  BuildHalfTables(pixelFormat_);
  InitBlitTable(pixelFormat_);
  return 0;
}

int32_t VideoSystem::Shutdown() {
  if (!initialised_) return -1;
  initialised_ = 0;
  if (screen_) {
    screen_->Release();
    delete screen_;
    screen_ = nullptr;
  }
  FreeMixTables();
  ResetBlitTable();
  return 0;
}

void VideoSystem::Present() {
  DirectDraw* dd = DirectDraw::GetInstance();
  if (!dd || !initialised_ || windowMode_ == kWindowed || !active_) return;
  // flip_ chooses a page flip over a copy of the screen canvas to the window.
  if (flip_)
    dd->Flip();
  else
    dd->BltToWindow(screen_);
}

int32_t VideoSystem::PresentRects(const Rect* rects, int32_t count) {
  DirectDraw* dd = DirectDraw::GetInstance();
  if (!dd || !initialised_ || !screen_ || count < 0 || (count > 0 && !rects)) return -1;
  int32_t result = 0;
  const Rect screen{0, 0, height_, width_};
  // Each rectangle is clipped to the screen and empty ones are skipped. One failed blit makes the
  // result -1 while the rest are still shown; count 0 gives 0.
  for (int32_t i = 0; i < count; ++i) {
    Rect r;
    if (!IntersectRect(rects[i], screen, &r)) continue;
    if (dd->BltSurface(screen_, r, r) < 0) result = -1;
  }
  return result;
}

// The caller owns the canvas and hands it back through DestroyCanvas, which releases and deletes
// it.
Canvas* VideoSystem::CreateCanvas(int32_t width, int32_t height) {
  Canvas* c = new Canvas();
  c->Create(width, height);
  return c;
}

Canvas* VideoSystem::CreateSurfaceCanvas(int32_t width, int32_t height) {
  Canvas* c = new Canvas();
  c->SetCreationMode(Canvas::kCreateSurface);
  c->Create(width, height);
  return c;
}

Canvas* VideoSystem::CreateMemoryCanvas(int32_t width, int32_t height) {
  Canvas* c = new Canvas();
  c->SetCreationMode(Canvas::kCreateMemory);
  c->Create(width, height);
  return c;
}

int32_t VideoSystem::DestroyCanvas(Canvas* canvas) {
  if (!canvas) return 0;
  canvas->Release();
  delete canvas;
  return 0;
}

int32_t VideoSystem::SetActive(bool flag) {
  const int32_t f = flag ? 1 : 0;
  DirectDraw* dd = DirectDraw::GetInstance();
  // In full screen only a change of state acts, entering or leaving exclusive mode; in a window a
  // false is ignored.
  if (windowMode_ == kFullScreen) {
    if (f == active_) return 0;
    active_ = f;
    if (dd) {
      if (f)
        dd->RestoreExclusive();
      else
        dd->LeaveExclusive();
    }
  } else if (f) {
    active_ = 1;  // a window stays active once activated
  }
  return 0;
}

int32_t VideoSystem::SetWindowOrigin(int32_t x, int32_t y) {
  DirectDraw* dd = DirectDraw::GetInstance();
  if (!initialised_ || !dd) return -1;
  dd->SetWindowOrigin(y, x);
  return 0;
}

int32_t VideoSystem::GetWidth() {
  VideoSystem* v = GetInstance();
  return v ? v->width_ : 0;
}
int32_t VideoSystem::GetHeight() {
  VideoSystem* v = GetInstance();
  return v ? v->height_ : 0;
}
int32_t VideoSystem::IsWindowed() {
  VideoSystem* v = GetInstance();
  return v ? v->windowMode_ : 0;
}
Canvas* VideoSystem::GetScreenCanvas() {
  VideoSystem* v = GetInstance();
  return v ? v->screen_ : nullptr;
}
int32_t VideoSystem::GetPixelFormat() {
  VideoSystem* v = GetInstance();
  return v ? v->pixelFormat_ : 0;
}
bool VideoSystem::IsInitialised() {
  VideoSystem* v = GetInstance();
  return v && v->initialised_;
}
