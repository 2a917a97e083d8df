#pragma once
#include <cstdint>

#include "core/LObject.h"
#include "display/GrafPort.h"
#include "platform/Display.h"

class Canvas;

// Owner of the display device: the display mode, off-screen surfaces for
// canvases and the copy of a finished frame onto the screen. The device
// itself is the platform display layer; frames are always copied from the
// screen canvas's surface, never flipped.
class DirectDraw : public LObject, public Singleton<DirectDraw> {
 public:
  using Surface = plat::DisplaySurface;
  static constexpr int32_t kBandRows = 160;
  // A surface that cannot be made is asked for again at once, this many
  // times in all: the device may be busy a moment, but must not hang us.
  static constexpr int kSurfaceTries = 3;

  DirectDraw() = default;
  ~DirectDraw() override;

  // Opens the display for the main window. Throws GeneralError "only 16bpp
  // is supported" for a full-screen request of another depth and DDError
  // "Create DD: " with the reason in words when there is no display, or
  // none that can show 16-bit colour. -1 when already initialised.
  int32_t Init(int32_t width, int32_t height, int32_t bitsPerPixel, bool fullScreen, int32_t* pixelFormat,
               bool keepPrimary);
  int32_t Shutdown();

  // An off-screen surface, or null after kSurfaceTries failures.
  Surface* CreateSurface(int32_t width, int32_t height);
  int32_t ReleaseSurface(Surface* surface);

  // There is no flip chain: -1.
  int32_t Flip();
  // Copies the screen canvas to the display in bands of kBandRows rows,
  // clipped to the display; a lost display that cannot be restored skips
  // the frame (-1) and the next one tries again.
  int32_t BltToWindow(Canvas* canvas);
  // Copies sourceRect of the canvas's surface to destRect of the display
  // (same size; the screen pane's changed areas in place, the cursor's
  // pictures anywhere).
  int32_t BltSurface(Canvas* canvas, const Rect& sourceRect, const Rect& destRect);

  // The reverse: what the display shows in sourceRect into destRect of the
  // canvas's surface (same size; the cursor saves what lies under it).
  int32_t BltCanvas(Canvas* canvas, const Rect& destRect, const Rect& sourceRect);

  // Full screen losing and regaining the focus: the desktop's mode back,
  // then the display's own again. 0, or -1 when the system refused.
  int32_t LeaveExclusive();
  int32_t RestoreExclusive();
  int32_t SetPixelFormat(int32_t format) {
    pixelFormat_ = format;
    return 0;
  }
  void SetWindowOrigin(int32_t top, int32_t left) {
    originTop_ = top;
    originLeft_ = left;
  }

  bool IsInitialised() const { return initialised_ != 0; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetPixelFormat() const { return pixelFormat_; }
  bool IsFullScreen() const { return fullScreen_ != 0; }
  bool HasBackBuffer() const { return false; }
  Point GetWindowOrigin() const { return {originTop_, originLeft_}; }

 private:
  int32_t initialised_ = 0;
  int32_t width_ = 0, height_ = 0, bitsPerPixel_ = 0;
  int32_t originTop_ = 0, originLeft_ = 0;
  int32_t fullScreen_ = 0;
  int32_t pixelFormat_ = 0;
};
