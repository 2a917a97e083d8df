#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The 16-bit display as the video system expects it: a reported pixel format,
// off-screen surfaces in system memory that lock and unlock, and the
// presentation of a finished 640x480 frame. The SDL back end draws the rows
// of frames that changed into the main window's pixels at a whole scale; the
// headless back end keeps the front buffer in memory for tests and can be
// told to fail.
namespace plat {

enum class PixelFormat : int32_t { Unknown = 0, Rgb565 = 1, Rgb555 = 2, Rgb24 = 3, Rgb32 = 4 };

struct PixelRect {  // top, left, bottom, right; bottom and right exclusive
  int32_t top = 0, left = 0, bottom = 0, right = 0;
};

class DisplaySurface {
 public:
  DisplaySurface(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pitch in bytes. Lock fails while the surface is lost or when a test
  // injected a failure (platform/Headless.h).
  bool Lock(uint16_t** pixels, int* pitch);
  void Unlock();
  bool IsLocked() const { return locked_; }
  bool IsLost() const { return lost_; }
  bool Restore();
  void MarkLost() { lost_ = true; }
  const uint16_t* Pixels() const { return pixels_.data(); }
  // Source colour key of keyed blits from this surface.
  bool SetColorKey(uint16_t key) {
    colorKey_ = key;
    return true;
  }
  uint16_t ColorKey() const { return colorKey_; }
  // The device-context view of one pixel: 0x00RRGGBB converted to or from
  // the display's pixel format. False outside the surface or while lost.
  bool SetPixelRGB(int x, int y, uint32_t rgb);
  bool GetPixelRGB(int x, int y, uint32_t* rgb) const;

 private:
  int width_, height_;
  bool locked_ = false;
  bool lost_ = false;
  uint16_t colorKey_ = 0;
  std::vector<uint16_t> pixels_;
};

// Opens the display on the main window (or in memory for the headless back
// end). Returns false with a plain description when there is none, or when
// the window's pixels cannot show the picture's colours.
bool OpenDisplay(int width, int height, std::string* error);
// The words for a screen whose pixels have that many bits, too few for the
// picture's 16-bit colours, or 0 when the system names no pixel format for
// it (a palette screen); empty for one that will do.
std::string ScreenDepthRefusal(int bitsPerPixel);
// The 16-bit format the SDL back end shows frames in from the next
// OpenDisplay: RGB565 unless RGB555 is asked for (a development setting).
void RequestPixelFormat(PixelFormat format);
void CloseDisplay();
bool IsDisplayOpen();

// The format and depth of the desktop or of the display mode.
PixelFormat DisplayPixelFormat();
int DisplayDepth();

// A surface, or null when it cannot be made.
std::unique_ptr<DisplaySurface> CreateDisplaySurface(int width, int height);

// Shows the rectangles of the frame surface (the whole frame when rects is
// empty). False when the frame could not be shown this time (the primary was
// lost and could not be restored).
bool PresentFrame(DisplaySurface& frame, const std::vector<PixelRect>& rects);

// Shows sourceRect of a surface at (destX, destY) of the display, clipped to
// both: how a small picture (the software cursor, the pixels it covered) is
// put on the shown frame at a place other than its own. False when there is
// no display, the primary is lost or the source cannot be read.
bool ShowSurfaceBlock(DisplaySurface& source, const PixelRect& sourceRect, int destX, int destY);
// The window shows the blocks given since the last presentation. The
// window's event poll calls it whenever the queue is drained.
void FlushShownBlocks();
// What is given to the display between these is shown once, at the end:
// a frame and the cursor put back over it become one presentation, and
// pixels that come back as they were show nothing new.
void BeginFrameShow();
void EndFrameShow();

// Copies what the display shows in rect (clipped to the display) into dest
// at (destX, destY), clipped to dest. False when there is no display or dest
// cannot be locked.
bool ReadFrontPixels(const PixelRect& rect, DisplaySurface& dest, int destX, int destY);

}  // namespace plat
