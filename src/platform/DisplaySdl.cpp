// The SDL back end of the display: the shown frame goes to a streaming
// texture that the window's renderer draws centred at a whole scale, its
// pixels kept square and sharp (platform/PictureFit.h). Only rows that
// changed since they were last put in the texture go there again, and the
// window is drawn again only when one did (or it asked to be).
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/BackendParts.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/PictureFit.h"
#include "platform/SdlState.h"

namespace plat::sdl {
namespace {
SDL_Texture* g_texture = nullptr;
Uint32 g_textureFormat = SDL_PIXELFORMAT_RGB888;
Uint32 g_frameFormat = SDL_PIXELFORMAT_RGB565;
// The frame as the texture holds it, to tell the rows that changed.
std::vector<uint16_t> g_inTexture;
std::vector<uint8_t> g_converted;  // rows on their way into the texture
PixelRect g_pending;               // of the shown frame, not yet compared
bool g_redrawWanted = false;       // the window must be drawn again anyway
int g_holds = 0;
SdlFrameCounters g_counters;

bool DisplaySdlEmpty(const PixelRect& r) { return r.bottom <= r.top || r.right <= r.left; }

void DisplaySdlPresent(SDL_Renderer* r) {
  const PictureFit fit = ShownPictureFit();
  const SDL_Rect to{fit.x, fit.y, fit.width, fit.height};
  SDL_RenderClear(r);
  SDL_RenderCopy(r, g_texture, nullptr, &to);
  SDL_RenderPresent(r);
  g_counters.presents++;
  g_counters.lastPicture = PixelRect{fit.y, fit.x, fit.y + fit.height, fit.x + fit.width};
}

// Rows first to last - 1 of columns left to right - 1 of the frame into the
// texture, converted to its format.
void DisplaySdlUpload(const DisplayState& d, int first, int last, int left, int right) {
  const int w = right - left, h = last - first;
  const int bytes = SDL_BYTESPERPIXEL(g_textureFormat);
  g_converted.resize(static_cast<size_t>(w) * h * bytes);
  const uint16_t* from = &d.front[static_cast<size_t>(first) * d.width + left];
  if (SDL_ConvertPixels(w, h, g_frameFormat, from, d.width * 2, g_textureFormat, g_converted.data(), w * bytes) != 0)
    return;
  const SDL_Rect area{left, first, w, h};
  SDL_UpdateTexture(g_texture, &area, g_converted.data(), w * bytes);
  for (int y = first; y < last; ++y)
    std::memcpy(&g_inTexture[static_cast<size_t>(y) * d.width + left],
                &d.front[static_cast<size_t>(y) * d.width + left], sizeof(uint16_t) * static_cast<size_t>(w));
  g_counters.rowsUploaded += static_cast<uint64_t>(h);
}

// The pending part of the frame compared with the texture, row by row; each
// run of changed rows goes there in one piece. True when one changed.
bool DisplaySdlUploadChanged() {
  const DisplayState& d = DisplayShared();
  PixelRect r = g_pending;
  g_pending = PixelRect{};
  r.top = std::max(r.top, 0);
  r.left = std::max(r.left, 0);
  r.bottom = std::min(r.bottom, d.height);
  r.right = std::min(r.right, d.width);
  if (DisplaySdlEmpty(r) || g_inTexture.size() != d.front.size()) return false;
  const size_t rowBytes = sizeof(uint16_t) * static_cast<size_t>(r.right - r.left);
  bool any = false;
  int runStart = -1;
  for (int y = r.top; y <= r.bottom; ++y) {
    const size_t at = static_cast<size_t>(y) * d.width + r.left;
    const bool changed = y < r.bottom && std::memcmp(&d.front[at], &g_inTexture[at], rowBytes) != 0;
    if (changed && runStart < 0) runStart = y;
    if (!changed && runStart >= 0) {
      DisplaySdlUpload(d, runStart, y, r.left, r.right);
      runStart = -1;
      any = true;
    }
  }
  return any;
}

// The texture's format: the window's own where it has four bytes a pixel,
// so that the picture is scaled without a conversion of each pixel.
Uint32 DisplaySdlTextureFormat(SDL_Window* window) {
  const Uint32 f = SDL_GetWindowPixelFormat(window);
  if (f != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(f) == 4 && !SDL_ISPIXELFORMAT_ALPHA(f)) return f;
  return SDL_PIXELFORMAT_RGB888;
}
}  // namespace

bool OpenDisplay(int width, int height, PixelFormat format, std::string* error) {
  SDL_Window* window = Window();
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
  g_frameFormat = format == PixelFormat::Rgb555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
  g_textureFormat = DisplaySdlTextureFormat(window);
  g_texture = SDL_CreateTexture(r, g_textureFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!g_texture) {
    if (error) *error = std::string("cannot make the frame texture: ") + SDL_GetError();
    SDL_DestroyRenderer(r);
    return false;
  }
  // Each picture pixel becomes a block of whole window pixels. The renderer
  // gets no logical size: SDL would then rewrite the pointer's positions in
  // its events too, and the window back end converts them itself with the
  // same fit.
  SDL_SetTextureScaleMode(g_texture, SDL_ScaleModeNearest);
  // A black texture, as the frame starts.
  g_inTexture.assign(static_cast<size_t>(width) * height, 0);
  std::vector<uint8_t> black(static_cast<size_t>(width) * height * SDL_BYTESPERPIXEL(g_textureFormat), 0);
  SDL_UpdateTexture(g_texture, nullptr, black.data(), width * SDL_BYTESPERPIXEL(g_textureFormat));
  g_pending = PixelRect{};
  g_redrawWanted = false;
  SetRenderer(r);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  return true;
}

void CloseDisplay() {
  if (g_texture) SDL_DestroyTexture(g_texture);
  g_texture = nullptr;
  g_inTexture.clear();
  g_pending = PixelRect{};
  g_redrawWanted = false;
  g_holds = 0;
  if (Renderer()) SDL_DestroyRenderer(Renderer());
  SetRenderer(nullptr);
}

bool DisplayReady() { return Renderer() && g_texture; }

void MarkShown(const PixelRect& rect) {
  if (DisplaySdlEmpty(rect)) return;
  if (DisplaySdlEmpty(g_pending)) {
    g_pending = rect;
    return;
  }
  g_pending.top = std::min(g_pending.top, rect.top);
  g_pending.left = std::min(g_pending.left, rect.left);
  g_pending.bottom = std::max(g_pending.bottom, rect.bottom);
  g_pending.right = std::max(g_pending.right, rect.right);
}

void ShowFrameAgain() {
  if (g_texture) g_redrawWanted = true;
}

void HoldShowing(bool hold) { g_holds = std::max(0, g_holds + (hold ? 1 : -1)); }

void FlushShownBlocks() {
  if (g_holds > 0) return;
  SDL_Renderer* r = Renderer();
  if (!DisplayShared().open || !r || !g_texture) {
    g_pending = PixelRect{};
    return;
  }
  const bool changed = DisplaySdlUploadChanged();
  if (!changed && !g_redrawWanted) return;
  g_redrawWanted = false;
  DisplaySdlPresent(r);
}

}  // namespace plat::sdl

namespace plat {
SdlFrameCounters SdlFrames() { return sdl::g_counters; }
}  // namespace plat
