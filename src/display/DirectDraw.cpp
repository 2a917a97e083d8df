/*
 * Implements the display owner on top of the platform display layer. Init opens the display and
 * records a pixel format code from its depth, and Shutdown closes it. The three blit methods copy
 * between a canvas's surface and the display, and each of them needs a successful Init and a
 * canvas of surface kind that has a surface; otherwise it returns -1. Surfaces come from the
 * platform and are owned by the caller until ReleaseSurface deletes them.
 */
#include "display/DirectDraw.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/Error.h"
#include "display/DirectDrawCanvas.h"
#include "platform/Window.h"

namespace {
constexpr uint32_t kNoDevice = 0x80004005u;  // the generic failure code
}

DirectDraw::~DirectDraw() {
  if (initialised_) Shutdown();
}

int32_t DirectDraw::Init(int32_t width, int32_t height, int32_t bitsPerPixel, bool fullScreen,
                         int32_t* pixelFormat, bool keepPrimary) {
  (void)keepPrimary;  // nothing is ever drawn on the display directly
  if (initialised_) return -1;
  // Checked before the display is opened; a windowed request is accepted at any bitsPerPixel.
  if (fullScreen && bitsPerPixel != 16) throw new GeneralError("only 16bpp is supported");
  std::string why;
  if (!plat::OpenDisplay(width, height, &why)) {
    std::fprintf(stderr, "display: %s\n", why.c_str());
    // The code alone tells the player nothing he can act on.
    throw new DDError(("Create DD: " + why).c_str(), kNoDevice);
  }
  // Format codes: 4 for 32-bit, 3 for 24-bit, 1 for 16-bit RGB565, 2 for any other 16-bit layout,
  // and 0 for other depths.
  switch (plat::DisplayDepth()) {
    case 32: pixelFormat_ = 4; break;
    case 24: pixelFormat_ = 3; break;
    case 16: pixelFormat_ = plat::DisplayPixelFormat() == plat::PixelFormat::Rgb565 ? 1 : 2; break;
    default: pixelFormat_ = 0; break;
  }
  // State is set only after the display opened, so a throw above leaves initialised_ at 0 and Init
  // may be called again.
  originTop_ = originLeft_ = 0;
  width_ = width;
  height_ = height;
  bitsPerPixel_ = bitsPerPixel;
  fullScreen_ = fullScreen ? 1 : 0;
  if (pixelFormat) *pixelFormat = pixelFormat_;
  initialised_ = 1;
  return 0;
}

int32_t DirectDraw::Shutdown() {
  if (!initialised_) return -1;
  initialised_ = 0;
  plat::CloseDisplay();
  return 0;
}

DirectDraw::Surface* DirectDraw::CreateSurface(int32_t width, int32_t height) {
  // Attempts follow one another with no wait; the unique_ptr is released so the caller owns the
  // surface.
  for (int i = 0; i < kSurfaceTries; ++i) {
    std::unique_ptr<Surface> s = plat::CreateDisplaySurface(width, height);
    if (s) return s.release();
  }
  return nullptr;
}

int32_t DirectDraw::ReleaseSurface(Surface* surface) {
  delete surface;
  return 0;
}

int32_t DirectDraw::Flip() { return -1; }

int32_t DirectDraw::BltToWindow(Canvas* canvas) {
  if (!initialised_ || !canvas || canvas->GetKind() != Canvas::kSurface || !canvas->GetSurface()) return -1;
  // Clipped to the smaller of canvas and display. For a height of 600, the bands are rows 0-160,
  // 160-320, 320-480 and 480-600.
  const uint32_t w = std::min(static_cast<uint32_t>(canvas->Width()), static_cast<uint32_t>(width_));
  const uint32_t h = std::min(static_cast<uint32_t>(canvas->Height()), static_cast<uint32_t>(height_));
  std::vector<plat::PixelRect> bands;
  for (int32_t y = 0; y < static_cast<int32_t>(h); y += kBandRows)
    bands.push_back({y, 0, std::min(y + kBandRows, static_cast<int32_t>(h)), static_cast<int32_t>(w)});
  // A zero-sized canvas presents nothing and counts as success.
  if (bands.empty()) return 0;
  return plat::PresentFrame(*canvas->GetSurface(), bands) ? 0 : -1;
}

int32_t DirectDraw::BltSurface(Canvas* canvas, const Rect& sourceRect, const Rect& destRect) {
  if (!initialised_ || !canvas || canvas->GetKind() != Canvas::kSurface || !canvas->GetSurface()) return -1;
  if (destRect.Width() != sourceRect.Width() || destRect.Height() != sourceRect.Height()) return -1;
  if (sourceRect.IsEmpty()) return 0;
  const plat::PixelRect source{sourceRect.top, sourceRect.left, sourceRect.bottom, sourceRect.right};
  // A frame is shown in place; a block of another surface (the cursor's)
  // goes where it is asked.
  plat::DisplaySurface* surface = canvas->GetSurface();
  // In place means the same top-left corner on a display-sized surface; otherwise the block is
  // shown with its top-left at destRect's corner.
  const bool inPlace = sourceRect.top == destRect.top && sourceRect.left == destRect.left &&
                       surface->Width() == width_ && surface->Height() == height_;
  const bool ok = inPlace ? plat::PresentFrame(*surface, {source})
                          : plat::ShowSurfaceBlock(*surface, source, destRect.left, destRect.top);
  return ok ? 0 : -1;
}

int32_t DirectDraw::BltCanvas(Canvas* canvas, const Rect& destRect, const Rect& sourceRect) {
  if (!initialised_ || !canvas || canvas->GetKind() != Canvas::kSurface || !canvas->GetSurface()) return -1;
  if (destRect.Width() != sourceRect.Width() || destRect.Height() != sourceRect.Height()) return -1;
  if (sourceRect.IsEmpty()) return 0;
  // The argument order is destination then source, the reverse of BltSurface.
  return plat::ReadFrontPixels({sourceRect.top, sourceRect.left, sourceRect.bottom, sourceRect.right},
                               *canvas->GetSurface(), destRect.left, destRect.top)
             ? 0
             : -1;
}

int32_t DirectDraw::LeaveExclusive() { return plat::LeaveFullScreenMode() ? 0 : -1; }

int32_t DirectDraw::RestoreExclusive() { return plat::RestoreFullScreenMode() ? 0 : -1; }
