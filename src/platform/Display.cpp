#include "platform/Display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/Process.h"
#include "platform/SdlState.h"
#include "platform/Window.h"

namespace plat {
namespace {
struct State {
  bool open = false;
  int width = 640, height = 480;
  PixelFormat format = PixelFormat::Rgb565;
  int depth = 16;
  // SDL
  SDL_Texture* texture = nullptr;
  bool blocksPending = false;  // blocks in the texture not yet presented
  // headless
  std::vector<uint16_t> front;
  uint64_t presents = 0;
  int failCreates = 0;
  int failLocks = 0;
  bool primaryLost = false;
  int failedRestores = 0;
};
State g;

PixelFormat g_requested = PixelFormat::Rgb565;

// The primary is checked before each presentation; a lost one is restored
// first, and the frame is skipped when that fails.
bool PrimaryReady() {
  if (!g.primaryLost) return true;
  if (g.failedRestores > 0) {
    --g.failedRestores;
    return false;
  }
  g.primaryLost = false;
  return true;
}

void Clip(PixelRect& r, int w, int h) {
  r.top = std::max(r.top, 0);
  r.left = std::max(r.left, 0);
  r.bottom = std::min(r.bottom, h);
  r.right = std::min(r.right, w);
}
}  // namespace

DisplaySurface::DisplaySurface(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}

bool DisplaySurface::Lock(uint16_t** pixels, int* pitch) {
  if (lost_ || locked_) return false;
  if (g.failLocks > 0) {
    --g.failLocks;
    return false;
  }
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

bool DisplaySurface::SetPixelRGB(int x, int y, uint32_t rgb) {
  if (lost_ || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  uint32_t r = (rgb >> 16) & 0xFF, gr = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  uint16_t p = g.format == PixelFormat::Rgb555
                   ? static_cast<uint16_t>(((r << 7) & 0x7C00) | ((gr << 2) & 0x03E0) | (b >> 3))
                   : static_cast<uint16_t>(((r << 8) & 0xF800) | ((gr << 3) & 0x07E0) | (b >> 3));
  pixels_[static_cast<size_t>(y) * width_ + x] = p;
  return true;
}

bool DisplaySurface::GetPixelRGB(int x, int y, uint32_t* rgb) const {
  if (lost_ || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
  uint32_t r, gr, b = (p & 0x1F) << 3;
  if (g.format == PixelFormat::Rgb555) {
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
  if (g.open) return true;
  g.width = width;
  g.height = height;
  if (CurrentBackend() == Backend::Headless) {
    g.front.assign(static_cast<size_t>(width) * height, 0);
    g.presents = 0;
    g.open = true;
    return true;
  }
  SDL_Window* window = sdl::Window();
  if (!window) {
    if (error) *error = "no window to draw in";
    return false;
  }
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    if (error) *error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_RenderSetLogicalSize(r, width, height);
  SDL_RenderSetIntegerScale(r, SDL_TRUE);
  g.format = g_requested;
  g.depth = 16;
  Uint32 sdlFormat = g.format == PixelFormat::Rgb555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
  g.texture = SDL_CreateTexture(r, sdlFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!g.texture) {
    if (error) *error = std::string("cannot make the frame texture: ") + SDL_GetError();
    SDL_DestroyRenderer(r);
    return false;
  }
  sdl::SetRenderer(r);
  g.front.assign(static_cast<size_t>(width) * height, 0);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  g.open = true;
  return true;
}

void CloseDisplay() {
  if (g.texture) SDL_DestroyTexture(g.texture);
  g.texture = nullptr;
  g.blocksPending = false;
  if (sdl::Renderer()) SDL_DestroyRenderer(sdl::Renderer());
  sdl::SetRenderer(nullptr);
  g.front.clear();
  g.open = false;
}

bool IsDisplayOpen() { return g.open; }
PixelFormat DisplayPixelFormat() { return g.format; }
int DisplayDepth() { return g.depth; }

std::unique_ptr<DisplaySurface> CreateDisplaySurface(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  if (g.failCreates > 0) {
    --g.failCreates;
    return nullptr;
  }
  return std::make_unique<DisplaySurface>(width, height);
}

bool PresentFrame(DisplaySurface& frame, const std::vector<PixelRect>& rects) {
  if (!g.open) return false;
  if (!PrimaryReady()) return false;
  std::vector<PixelRect> todo = rects;
  if (todo.empty()) todo.push_back({0, 0, frame.Height(), frame.Width()});
  int w = std::min(frame.Width(), g.width), h = std::min(frame.Height(), g.height);
  const uint16_t* src = frame.Pixels();
  if (CurrentBackend() == Backend::Headless) {
    for (PixelRect r : todo) {
      Clip(r, w, h);
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
          g.front[static_cast<size_t>(y) * g.width + x] = src[static_cast<size_t>(y) * frame.Width() + x];
    }
    ++g.presents;
    return true;
  }
  SDL_Renderer* r = sdl::Renderer();
  if (!r || !g.texture) return false;
  for (PixelRect pr : todo) {
    Clip(pr, w, h);
    if (pr.bottom <= pr.top || pr.right <= pr.left) continue;
    for (int y = pr.top; y < pr.bottom; ++y)
      std::memcpy(&g.front[static_cast<size_t>(y) * g.width + pr.left], src + static_cast<size_t>(y) * frame.Width() + pr.left,
                  sizeof(uint16_t) * static_cast<size_t>(pr.right - pr.left));
    SDL_Rect sr{pr.left, pr.top, pr.right - pr.left, pr.bottom - pr.top};
    SDL_UpdateTexture(g.texture, &sr, src + static_cast<size_t>(pr.top) * frame.Width() + pr.left,
                      frame.Width() * 2);
  }
  SDL_RenderClear(r);
  SDL_RenderCopy(r, g.texture, nullptr, nullptr);
  SDL_RenderPresent(r);
  g.blocksPending = false;
  ++g.presents;
  return true;
}

bool ShowSurfaceBlock(DisplaySurface& source, const PixelRect& sourceRect, int destX, int destY) {
  if (!g.open || source.IsLost()) return false;
  if (!PrimaryReady()) return false;
  // Clip the source to its surface, then the destination to the display,
  // carrying each cut over to the other side.
  PixelRect s = sourceRect;
  int dx = destX, dy = destY;
  auto cut = [&](int& a, int& b, int lo, int hi, int& d) {
    if (a < lo) {
      d += lo - a;
      a = lo;
    }
    if (b > hi) b = hi;
  };
  cut(s.left, s.right, 0, source.Width(), dx);
  cut(s.top, s.bottom, 0, source.Height(), dy);
  if (dx < 0) {
    s.left -= dx;
    dx = 0;
  }
  if (dy < 0) {
    s.top -= dy;
    dy = 0;
  }
  s.right = std::min(s.right, s.left + (g.width - dx));
  s.bottom = std::min(s.bottom, s.top + (g.height - dy));
  if (s.bottom <= s.top || s.right <= s.left) return true;
  const int w = s.right - s.left, h = s.bottom - s.top;
  const uint16_t* src = source.Pixels();
  for (int y = 0; y < h; ++y)
    std::memcpy(&g.front[static_cast<size_t>(dy + y) * g.width + dx],
                src + static_cast<size_t>(s.top + y) * source.Width() + s.left, sizeof(uint16_t) * static_cast<size_t>(w));
  if (CurrentBackend() == Backend::Headless) return true;
  SDL_Renderer* r = sdl::Renderer();
  if (!r || !g.texture) return false;
  SDL_Rect dr{dx, dy, w, h};
  SDL_UpdateTexture(g.texture, &dr, &g.front[static_cast<size_t>(dy) * g.width + dx], g.width * 2);
  // Presented once the window's events are drained: a burst of mouse moves
  // then waits for one vertical blank, not one each.
  g.blocksPending = true;
  return true;
}

void FlushShownBlocks() {
  if (!g.blocksPending) return;
  g.blocksPending = false;
  SDL_Renderer* r = sdl::Renderer();
  if (!g.open || !r || !g.texture) return;
  SDL_RenderClear(r);
  SDL_RenderCopy(r, g.texture, nullptr, nullptr);
  SDL_RenderPresent(r);
}

const std::vector<uint16_t>& HeadlessFrontBuffer() { return g.front; }

bool ReadFrontPixels(const PixelRect& rect, DisplaySurface& dest, int destX, int destY) {
  if (!g.open) return false;
  uint16_t* px;
  int pitch;
  if (!dest.Lock(&px, &pitch)) return false;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const int dy = destY + y - rect.top, dx = destX + x - rect.left;
      if (y < 0 || x < 0 || y >= g.height || x >= g.width || dy < 0 || dx < 0 || dy >= dest.Height() ||
          dx >= dest.Width())
        continue;
      px[static_cast<size_t>(dy) * (pitch / 2) + dx] = g.front[static_cast<size_t>(y) * g.width + x];
    }
  dest.Unlock();
  return true;
}
uint64_t HeadlessPresentCount() { return g.presents; }
void HeadlessSetFormat(PixelFormat format, int depth) {
  g.format = format;
  g.depth = depth;
}
void HeadlessFailSurfaceCreation(int n) { g.failCreates = n; }
void HeadlessFailLocks(int n) { g.failLocks = n; }
void HeadlessLosePrimary(int failedRestores) {
  g.primaryLost = true;
  g.failedRestores = failedRestores;
}

}  // namespace plat
