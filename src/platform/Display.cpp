// The display as the video system sees it, over the selected back end: the
// shown frame is kept in memory on both, and the SDL back end also puts it
// in the window.
#include "platform/Display.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/Backend.h"
#include "platform/BackendParts.h"

namespace plat {
namespace {
// The format the next SDL OpenDisplay asks for; the headless branch leaves DisplayState::format as
// it was.
PixelFormat g_requested = PixelFormat::Rgb565;

bool DisplayOnSdl() { return CurrentBackend() == Backend::Sdl; }

// Clamps r into 0..w by 0..h; the result can be empty, which callers test.
void Clip(PixelRect& r, int w, int h) {
  r.top = std::max(r.top, 0);
  r.left = std::max(r.left, 0);
  r.bottom = std::min(r.bottom, h);
  r.right = std::min(r.right, w);
}
}  // namespace

DisplayState& DisplayShared() {
  static DisplayState state;
  return state;
}

DisplaySurface::DisplaySurface(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}

// Fails while lost or already locked; the pitch is in bytes, 1280 for a width of 640. Each success
// must be paired with Unlock.
bool DisplaySurface::Lock(uint16_t** pixels, int* pitch) {
  if (lost_ || locked_) return false;
  if (headless::TakeLockFailure()) return false;
  locked_ = true;
  *pixels = pixels_.data();
  *pitch = width_ * 2;
  return true;
}

void DisplaySurface::Unlock() { locked_ = false; }

bool DisplaySurface::Restore() {
  lost_ = false;
  return true;
}

// Packs by the display's current format: 0xFF8040 becomes 0xFC08 in RGB565 and 0x7E08 in RGB555.
bool DisplaySurface::SetPixelRGB(int x, int y, uint32_t rgb) {
  if (lost_ || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  uint32_t r = (rgb >> 16) & 0xFF, gr = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  uint16_t p = DisplayShared().format == PixelFormat::Rgb555
                   ? static_cast<uint16_t>(((r << 7) & 0x7C00) | ((gr << 2) & 0x03E0) | (b >> 3))
                   : static_cast<uint16_t>(((r << 8) & 0xF800) | ((gr << 3) & 0x07E0) | (b >> 3));
  pixels_[static_cast<size_t>(y) * width_ + x] = p;
  return true;
}

bool DisplaySurface::GetPixelRGB(int x, int y, uint32_t* rgb) const {
  if (lost_ || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
  // Low bits dropped by packing come back as zeros: 0xFC08 in RGB565 reads as 0xF88040, not the
  // 0xFF8040 that was written.
  uint32_t r, gr, b = (p & 0x1F) << 3;
  if (DisplayShared().format == PixelFormat::Rgb555) {
    r = (p >> 7) & 0xF8;
    gr = (p >> 2) & 0xF8;
  } else {
    r = (p >> 8) & 0xF8;
    gr = (p >> 3) & 0xFC;
  }
  *rgb = (r << 16) | (gr << 8) | b;
  return true;
}

void RequestPixelFormat(PixelFormat format) {
  g_requested = format == PixelFormat::Rgb555 ? PixelFormat::Rgb555 : PixelFormat::Rgb565;
}

bool OpenDisplay(int width, int height, std::string* error) {
  DisplayState& g = DisplayShared();
  // Opening a display that is already open changes nothing and succeeds.
  if (g.open) return true;
  g.width = width;
  g.height = height;
  if (DisplayOnSdl()) {
    if (!sdl::OpenDisplay(width, height, g_requested, error)) return false;
    g.format = g_requested;
    g.depth = 16;
  } else {
    // The headless display counts presents from zero again at each open.
    g.presents = 0;
  }
  // Both back ends keep the shown frame here, cleared to zero.
  g.front.assign(static_cast<size_t>(width) * height, 0);
  g.open = true;
  return true;
}

// An empty result accepts the depth; 8, for example, yields "the screen shows 8-bit colour"
// followed by the sentence on what the game needs.
std::string ScreenDepthRefusal(int bitsPerPixel) {
  // RGB555 is 16-bit colour too, though its pixels use 15 bits.
  if (bitsPerPixel >= 15) return {};
  const std::string needs = "; the game needs the screen set to 16-bit colour or more";
  // The system names no pixel format for a screen of a palette's colours.
  if (bitsPerPixel <= 0) return "the screen shows its colours in a form the game cannot draw in (a palette)" + needs;
  return "the screen shows " + std::to_string(bitsPerPixel) + "-bit colour" + needs;
}

void CloseDisplay() {
  // sdl::CloseDisplay is called on either back end.
  sdl::CloseDisplay();
  DisplayState& g = DisplayShared();
  g.front.clear();
  g.open = false;
}

bool IsDisplayOpen() { return DisplayShared().open; }
PixelFormat DisplayPixelFormat() { return DisplayShared().format; }
int DisplayDepth() { return DisplayShared().depth; }

std::unique_ptr<DisplaySurface> CreateDisplaySurface(int width, int height) {
  // Each call that passes the size check uses up one injected headless failure, if any is left.
  if (width <= 0 || height <= 0) return nullptr;
  if (headless::TakeSurfaceFailure()) return nullptr;
  return std::make_unique<DisplaySurface>(width, height);
}

bool PresentFrame(DisplaySurface& frame, const std::vector<PixelRect>& rects) {
  DisplayState& g = DisplayShared();
  if (!g.open) return false;
  if (!headless::PrimaryReady()) return false;
  const bool onSdl = DisplayOnSdl();
  if (onSdl && !sdl::DisplayReady()) return false;
  std::vector<PixelRect> todo = rects;
  // No rectangles means the whole frame; PixelRect is top, left, bottom, right.
  if (todo.empty()) todo.push_back({0, 0, frame.Height(), frame.Width()});
  // Only the overlap is copied: an 800 by 600 frame on a 640 by 480 display copies 640 by 480.
  int w = std::min(frame.Width(), g.width), h = std::min(frame.Height(), g.height);
  const uint16_t* src = frame.Pixels();
  for (PixelRect r : todo) {
    Clip(r, w, h);
    if (r.bottom <= r.top || r.right <= r.left) continue;
    const size_t rowBytes = sizeof(uint16_t) * static_cast<size_t>(r.right - r.left);
    if (r.left == 0 && r.right == g.width && frame.Width() == g.width) {
      // Whole rows of equal pitch lie end to end on both sides: one copy.
      std::memcpy(&g.front[static_cast<size_t>(r.top) * g.width], src + static_cast<size_t>(r.top) * g.width,
                  rowBytes * static_cast<size_t>(r.bottom - r.top));
    } else {
      for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(&g.front[static_cast<size_t>(y) * g.width + r.left],
                    src + static_cast<size_t>(y) * frame.Width() + r.left, rowBytes);
    }
    if (onSdl) sdl::MarkShown(r);
  }
  // Each clipped rectangle was marked in the loop, and the window is flushed once after all of
  // them.
  if (onSdl) sdl::FlushShownBlocks();
  // presents counts successful calls only.
  ++g.presents;
  return true;
}

bool ShowSurfaceBlock(DisplaySurface& source, const PixelRect& sourceRect, int destX, int destY) {
  DisplayState& g = DisplayShared();
  if (!g.open || source.IsLost()) return false;
  if (!headless::PrimaryReady()) return false;
  // Clip the source to its surface, then the destination to the display,
  // carrying each cut over to the other side.
  PixelRect s = sourceRect;
  int dx = destX, dy = destY;
  // cut clamps one axis to the source and moves the destination start by what was cut from the
  // front: left -5 with destX 10 becomes left 0 with destX 15.
  auto cut = [&](int& a, int& b, int lo, int hi, int& d) {
    if (a < lo) {
      d += lo - a;
      a = lo;
    }
    if (b > hi) b = hi;
  };
  cut(s.left, s.right, 0, source.Width(), dx);
  cut(s.top, s.bottom, 0, source.Height(), dy);
  // A destination off the display's top or left trims the source by as much: dx -3 moves s.left on
  // by 3.
  if (dx < 0) {
    s.left -= dx;
    dx = 0;
  }
  if (dy < 0) {
    s.top -= dy;
    dy = 0;
  }
  // The far edges are cut to what fits between the destination and the display's right and bottom
  // edges.
  s.right = std::min(s.right, s.left + (g.width - dx));
  s.bottom = std::min(s.bottom, s.top + (g.height - dy));
  // Nothing left to copy is not an error.
  if (s.bottom <= s.top || s.right <= s.left) return true;
  const int w = s.right - s.left, h = s.bottom - s.top;
  const uint16_t* src = source.Pixels();
  for (int y = 0; y < h; ++y)
    std::memcpy(&g.front[static_cast<size_t>(dy + y) * g.width + dx],
                src + static_cast<size_t>(s.top + y) * source.Width() + s.left, sizeof(uint16_t) * static_cast<size_t>(w));
  // Shown once the window's events are drained: a burst of mouse moves
  // then puts the window on the screen once, not once each.
  if (DisplayOnSdl()) sdl::MarkShown(PixelRect{dy, dx, dy + h, dx + w});
  return true;
}

void FlushShownBlocks() { sdl::FlushShownBlocks(); }

void BeginFrameShow() { sdl::HoldShowing(true); }

// Marks made while showing was held are put on the screen by this flush.
void EndFrameShow() {
  sdl::HoldShowing(false);
  sdl::FlushShownBlocks();
}

bool ReadFrontPixels(const PixelRect& rect, DisplaySurface& dest, int destX, int destY) {
  const DisplayState& g = DisplayShared();
  if (!g.open) return false;
  uint16_t* px;
  int pitch;
  // dest stays locked for the copy and is unlocked before returning.
  if (!dest.Lock(&px, &pitch)) return false;
  // The part inside both the frame and the surface, cut once: rows are then
  // whole copies.
  const int64_t shiftY = static_cast<int64_t>(destY) - rect.top, shiftX = static_cast<int64_t>(destX) - rect.left;
  // The shifts map frame coordinates to dest coordinates, in 64 bits so the subtractions cannot
  // overflow. For rect 10,20 to 110,220 into a 100 by 50 dest at 0,0, shiftY is -10 and rows 10 to
  // 59 land on dest rows 0 to 49.
  const int64_t top = std::max<int64_t>({rect.top, 0, -shiftY});
  const int64_t bottom = std::min<int64_t>({rect.bottom, g.height, dest.Height() - shiftY});
  const int64_t left = std::max<int64_t>({rect.left, 0, -shiftX});
  const int64_t right = std::min<int64_t>({rect.right, g.width, dest.Width() - shiftX});
  // pitch / 2 turns the byte pitch into pixels.
  if (left < right)
    for (int64_t y = top; y < bottom; ++y)
      std::memcpy(
          px + static_cast<size_t>(y + shiftY) * static_cast<size_t>(pitch / 2) + static_cast<size_t>(left + shiftX),
          g.front.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(left),
          static_cast<size_t>(right - left) * sizeof(uint16_t));
  dest.Unlock();
  // True even when the areas do not overlap; false only when the display is closed or the lock
  // fails.
  return true;
}

}  // namespace plat
