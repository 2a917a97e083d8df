#pragma once
#include <cstdint>

#include "core/LObject.h"
#include "display/GrafPort.h"

class Canvas;
class FastFile;

// Owner of the screen: chooses full-screen or windowed operation, keeps the
// screen canvas into which every frame is composed, learns the pixel format,
// installs the colour converter and the pixel tables, and presents frames.
class VideoSystem : public LObject, public Singleton<VideoSystem> {
 public:
  enum WindowMode : int32_t {
    kFullScreen = 0,
    kWindowed = 1,      // the screen pane presents (PresentRects)
    kWindowedBlit = 2,  // presented like full screen
  };

  VideoSystem() = default;
  ~VideoSystem() override;

  // Opens the display on the main window. 0; -1 when already initialised or
  // when the device refuses. Throws GeneralError "unsupported mode : only
  // 16bpp is supported" when the display is not 16-bit, and the device's
  // own errors, all under the context " Video System Initialization ".
  int32_t Init(int32_t width, int32_t height, int32_t windowMode);
  int32_t Shutdown();

  // Shows the screen canvas: nothing without a device, in window mode 1 or
  // while inactive.
  void Present();
  // Shows the given rectangles of the screen canvas in any window mode: how
  // the screen pane brings changed areas to a window (mode 1). -1 when not
  // initialised or when the display could not show them this time.
  int32_t PresentRects(const Rect* rects, int32_t count);

  static Canvas* CreateCanvas(int32_t width, int32_t height);
  static Canvas* CreateSurfaceCanvas(int32_t width, int32_t height);
  static Canvas* CreateMemoryCanvas(int32_t width, int32_t height);
  static int32_t DestroyCanvas(Canvas* canvas);

  bool IsActive() const { return active_ != 0; }
  int32_t SetActive(bool flag);
  int32_t SetWindowOrigin(int32_t x, int32_t y);

  // Read the singleton; 0 or null without one.
  static int32_t GetWidth();
  static int32_t GetHeight();
  static int32_t IsWindowed();
  static Canvas* GetScreenCanvas();
  static int32_t GetPixelFormat();
  static bool IsInitialised();

 private:
  int32_t initialised_ = 0;
  int32_t active_ = 0;
  int32_t windowMode_ = 0;
  int32_t width_ = 0, height_ = 0;
  Canvas* screen_ = nullptr;
  int32_t pixelFormat_ = 0;
  int32_t flip_ = 0;
};
