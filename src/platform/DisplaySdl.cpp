// The SDL back end of the display: the shown frame is drawn straight into
// the window's own pixels, centred at a whole scale with its pixels kept
// square and sharp (platform/PictureFit.h, platform/PictureScaler.h). Only
// the parts of the frame that changed since the window last showed them are
// drawn again, each at the window's size, and only the window areas they
// cover go to the screen: a large window at rest costs about what a small
// one does, with no rescaling or clearing of the whole window for a changed
// frame. A window that is minimised or hidden is not drawn at all; it is
// drawn whole when it shows again, as it is when its size changes or it is
// uncovered.
#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/BackendParts.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/PictureFit.h"
#include "platform/PictureScaler.h"
#include "platform/SdlState.h"

namespace plat::sdl {
namespace {
bool g_open = false;
Uint32 g_frameFormat = SDL_PIXELFORMAT_RGB565;
// The frame as the window shows it, to tell the rows that changed.
std::vector<uint16_t> g_inWindow;
PixelRect g_pending;         // of the shown frame, not yet compared
bool g_wholeWanted = false;  // the whole window must be drawn again
int g_holds = 0;
SdlFrameCounters g_counters;
PictureScaler g_scaler;
std::vector<SDL_Rect> g_areas;  // of the window, drawn and not yet on the screen
int g_failPuts = 0;             // a test's

// The window's pixels as they were last drawn: a new surface (SDL makes one
// after each size change), another format or another fit is drawn whole.
struct DrawnWindow {
  SDL_Surface* surface = nullptr;
  void* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
  Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
  Uint32 frameFormat = SDL_PIXELFORMAT_UNKNOWN;
};
DrawnWindow g_drawn;

bool DisplaySdlEmpty(const PixelRect& r) { return r.bottom <= r.top || r.right <= r.left; }

// r grown to take in more too.
void DisplaySdlGrow(PixelRect& r, const PixelRect& more) {
  if (DisplaySdlEmpty(more)) return;
  r = DisplaySdlEmpty(r) ? more
                         : PixelRect{std::min(r.top, more.top), std::min(r.left, more.left),
                                     std::max(r.bottom, more.bottom), std::max(r.right, more.right)};
}

bool DisplaySdlSameFit(const PictureFit& a, const PictureFit& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.pictureWidth == b.pictureWidth &&
         a.pictureHeight == b.pictureHeight;
}

// The window's pixel for each frame pixel, 5 or 6 bits a channel widened to
// 8 so that white stays white.
std::vector<uint32_t> DisplaySdlColours(const SDL_PixelFormat* window) {
  std::vector<uint32_t> colours(0x10000);
  const bool rgb555 = g_frameFormat == SDL_PIXELFORMAT_RGB555;
  for (uint32_t p = 0; p < 0x10000; ++p) {
    const uint32_t r = rgb555 ? (p >> 10) & 0x1F : p >> 11;
    const uint32_t g = rgb555 ? (p >> 5) & 0x1F : (p >> 5) & 0x3F;
    const uint32_t b = p & 0x1F;
    const uint32_t g8 = rgb555 ? (g << 3) | (g >> 2) : (g << 2) | (g >> 4);
    colours[p] = SDL_MapRGB(window, static_cast<Uint8>((r << 3) | (r >> 2)), static_cast<Uint8>(g8),
                            static_cast<Uint8>((b << 3) | (b >> 2)));
  }
  return colours;
}

// Whether the window's pixels are still those last drawn; the scaler learns
// the surface's format and the picture's fit when they are not.
bool DisplaySdlSameWindow(SDL_Surface* s, const PictureFit& fit) {
  const bool sameSurface = s == g_drawn.surface && s->pixels == g_drawn.pixels && s->w == g_drawn.width &&
                           s->h == g_drawn.height && s->pitch == g_drawn.pitch;
  const bool sameFormat = s->format->format == g_drawn.format && g_frameFormat == g_drawn.frameFormat;
  if (!sameFormat || !g_scaler.HasColours())
    g_scaler.SetColours(DisplaySdlColours(s->format), s->format->BytesPerPixel);
  const bool sameFit = DisplaySdlSameFit(fit, g_scaler.Fit());
  if (!sameFit) g_scaler.SetFit(fit);
  g_drawn = DrawnWindow{s, s->pixels, s->w, s->h, s->pitch, s->format->format, g_frameFormat};
  return sameSurface && sameFormat && sameFit;
}

PictureScaler::Target DisplaySdlTarget(SDL_Surface* s) {
  return PictureScaler::Target{static_cast<uint8_t*>(s->pixels), s->pitch, s->w, s->h};
}

// A window area for the screen; one that continues the area above it at
// the same width joins it, so that a whole band of changed rows (a scroll)
// goes as one piece.
void DisplaySdlAddArea(const PixelRect& r) {
  if (DisplaySdlEmpty(r)) return;
  const SDL_Rect a{r.left, r.top, r.right - r.left, r.bottom - r.top};
  for (SDL_Rect& above : g_areas)
    if (above.x == a.x && above.w == a.w && above.y + above.h == a.y) {
      above.h += a.h;
      return;
    }
  g_areas.push_back(a);
}

// The whole window: black borders around the whole frame.
void DisplaySdlDrawWhole(SDL_Surface* s) {
  const DisplayState& d = DisplayShared();
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  g_scaler.Draw(d.front.data(), PixelRect{0, 0, d.height, d.width}, DisplaySdlTarget(s));
  g_inWindow = d.front;
  g_areas.assign(1, SDL_Rect{0, 0, s->w, s->h});
  g_counters.rowsUploaded += static_cast<uint64_t>(d.height);
}

// Columns *from to *to - 1 of a row where the frame differs from the window
// within left to right - 1; false when none does.
bool DisplaySdlRowChange(const uint16_t* now, const uint16_t* shown, int left, int right, int* from, int* to) {
  if (std::memcmp(now + left, shown + left, sizeof(uint16_t) * static_cast<size_t>(right - left)) == 0) return false;
  int a = left, b = right;
  while (now[a] == shown[a]) ++a;
  while (now[b - 1] == shown[b - 1]) --b;
  *from = a;
  *to = b;
  return true;
}

// The frame is compared with the window in cells of kCellRows rows by
// kCellColumns columns, so that changes scattered over the picture (the
// ground's animated tiles) are drawn as the few pieces they are, not as
// one piece spanning them all.
constexpr int kCellRows = 16, kCellColumns = 32;
std::vector<PixelRect> g_cells;  // of one band of cells: the part of each that changed

// Rows top to bottom - 1 within columns left to right - 1: the changed part
// of each cell, into g_cells.
bool DisplaySdlCompareBand(int top, int bottom, int left, int right) {
  const DisplayState& d = DisplayShared();
  const int firstCell = left / kCellColumns;
  g_cells.assign(static_cast<size_t>((right - 1) / kCellColumns - firstCell + 1), PixelRect{});
  bool any = false;
  for (int y = top; y < bottom; ++y) {
    const uint16_t* now = &d.front[static_cast<size_t>(y) * d.width];
    const uint16_t* shown = &g_inWindow[static_cast<size_t>(y) * d.width];
    int from = 0, to = 0;
    if (!DisplaySdlRowChange(now, shown, left, right, &from, &to)) continue;
    any = true;
    for (int c = from / kCellColumns; c * kCellColumns < to; ++c) {
      int a = 0, b = 0;
      if (DisplaySdlRowChange(now, shown, std::max(c * kCellColumns, from), std::min((c + 1) * kCellColumns, to), &a,
                              &b))
        DisplaySdlGrow(g_cells[static_cast<size_t>(c - firstCell)], PixelRect{y, a, y + 1, b});
    }
  }
  return any;
}

// The pending part of the frame compared with the window; each run of
// changed cells side by side in a band is drawn as one piece, as large as
// its changes. True when one changed.
bool DisplaySdlDrawChanged(SDL_Surface* s) {
  const DisplayState& d = DisplayShared();
  PixelRect r = g_pending;
  g_pending = PixelRect{};
  r.top = std::max(r.top, 0);
  r.left = std::max(r.left, 0);
  r.bottom = std::min(r.bottom, d.height);
  r.right = std::min(r.right, d.width);
  if (DisplaySdlEmpty(r) || g_inWindow.size() != d.front.size()) return false;
  bool any = false;
  for (int top = r.top; top < r.bottom; top = (top / kCellRows + 1) * kCellRows) {
    const int bottom = std::min((top / kCellRows + 1) * kCellRows, r.bottom);
    if (!DisplaySdlCompareBand(top, bottom, r.left, r.right)) continue;
    any = true;
    uint32_t rows = 0;  // of the band, drawn
    for (size_t c = 0; c < g_cells.size(); ++c) {
      PixelRect piece;
      for (; c < g_cells.size() && !DisplaySdlEmpty(g_cells[c]); ++c) DisplaySdlGrow(piece, g_cells[c]);
      if (DisplaySdlEmpty(piece)) continue;
      DisplaySdlAddArea(g_scaler.Draw(d.front.data(), piece, DisplaySdlTarget(s)));
      for (int y = piece.top; y < piece.bottom; ++y) {
        const size_t at = static_cast<size_t>(y) * d.width + piece.left;
        std::memcpy(&g_inWindow[at], &d.front[at], sizeof(uint16_t) * static_cast<size_t>(piece.right - piece.left));
        rows |= 1u << (y - top);
      }
    }
    g_counters.rowsUploaded += static_cast<uint64_t>(std::popcount(rows));
  }
  return any;
}

// The drawn areas put on the screen. A put that fails leaves the screen
// showing what it showed before while the frame counts as shown: the whole
// window is drawn and put again at the next flush. A test's pretended pixels
// stand for the screen themselves.
void DisplaySdlPresent(SDL_Window* window, SDL_Surface* drawn, const PictureFit& fit) {
  bool put = true;
  if (g_failPuts > 0) {
    --g_failPuts;
    put = false;
  } else if (drawn == SDL_GetWindowSurface(window) && !g_areas.empty()) {
    put = SDL_UpdateWindowSurfaceRects(window, g_areas.data(), static_cast<int>(g_areas.size())) == 0;
  }
  PixelRect area;
  for (const SDL_Rect& a : g_areas) DisplaySdlGrow(area, PixelRect{a.y, a.x, a.y + a.h, a.x + a.w});
  g_areas.clear();
  if (!put) {
    g_wholeWanted = true;
    return;
  }
  g_counters.presents++;
  g_counters.lastPicture = PixelRect{fit.y, fit.x, fit.y + fit.height, fit.x + fit.width};
  g_counters.lastArea = area;
}
}  // namespace

bool OpenDisplay(int width, int height, PixelFormat format, std::string* error) {
  SDL_Window* window = Window();
  if (!window) {
    if (error) *error = "no window to draw in";
    return false;
  }
  // A palette screen (an X server at 8-bit colour) has no pixel format SDL
  // knows, and its window would give no surface but "Unknown window pixel
  // format": the player is told what to change.
  if (const std::string refusal = ScreenDepthRefusal(SDL_BITSPERPIXEL(SDL_GetWindowPixelFormat(window)));
      !refusal.empty()) {
    if (error) *error = refusal;
    return false;
  }
  if (!WindowPixels()) {
    if (error) *error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  g_frameFormat = format == PixelFormat::Rgb555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
  // A black frame, as the frame starts, drawn whole at the first flush.
  g_inWindow.assign(static_cast<size_t>(width) * height, 0);
  g_pending = PixelRect{};
  g_wholeWanted = true;
  g_drawn = DrawnWindow{};
  g_open = true;
  return true;
}

void CloseDisplay() {
  g_open = false;
  g_inWindow.clear();
  g_pending = PixelRect{};
  g_wholeWanted = false;
  g_holds = 0;
  g_drawn = DrawnWindow{};
  g_areas.clear();
  g_failPuts = 0;
}

bool DisplayReady() { return g_open && Window(); }

void MarkShown(const PixelRect& rect) { DisplaySdlGrow(g_pending, rect); }

void ShowFrameAgain() {
  if (g_open) g_wholeWanted = true;
}

void HoldShowing(bool hold) { g_holds = std::max(0, g_holds + (hold ? 1 : -1)); }

void FlushShownBlocks() {
  if (g_holds > 0) return;
  SDL_Window* window = Window();
  if (!DisplayShared().open || !window || !g_open) {
    g_pending = PixelRect{};
    return;
  }
  // Nobody sees a minimised or hidden window: it is drawn whole, as it is
  // then, once it shows again.
  if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
    g_pending = PixelRect{};
    g_wholeWanted = true;
    return;
  }
  SDL_Surface* s = WindowPixels();
  if (!s || !s->pixels) {
    g_pending = PixelRect{};
    g_wholeWanted = true;
    return;
  }
  const PictureFit fit = ShownPictureFit(s);
  if (!DisplaySdlSameWindow(s, fit)) g_wholeWanted = true;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  bool drawn = true;
  if (g_wholeWanted) {
    DisplaySdlDrawWhole(s);
    g_wholeWanted = false;
    g_pending = PixelRect{};
  } else {
    drawn = DisplaySdlDrawChanged(s);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (drawn) DisplaySdlPresent(window, s, fit);
}

}  // namespace plat::sdl

namespace plat {
SdlFrameCounters SdlFrames() { return sdl::g_counters; }

void SdlFailWindowPuts(int n) { sdl::g_failPuts = n; }

std::vector<uint32_t> SdlWindowRow(int y) {
  const SDL_Surface* s = sdl::WindowPixels();
  if (!s || !s->pixels || y < 0 || y >= s->h) return {};
  std::vector<uint32_t> row(static_cast<size_t>(s->w));
  const uint8_t* from = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
  const int bytes = s->format->BytesPerPixel;
  for (int x = 0; x < s->w; ++x) {
    uint32_t pixel = 0;
    std::memcpy(&pixel, from + static_cast<size_t>(x) * bytes, static_cast<size_t>(bytes));
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    row[static_cast<size_t>(x)] = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
  }
  return row;
}
}  // namespace plat
