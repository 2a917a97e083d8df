// The SDL back end of the display: the shown frame goes to a streaming
// texture that the window's renderer draws centred at a whole scale, its
// pixels kept square and sharp (platform/PictureFit.h).
#include <SDL.h>

#include "platform/BackendParts.h"
#include "platform/Display.h"
#include "platform/PictureFit.h"
#include "platform/SdlState.h"

namespace plat::sdl {
namespace {
SDL_Texture* g_texture = nullptr;
bool g_blocksPending = false;  // blocks in the texture not yet presented

void PresentTexture(SDL_Renderer* r) {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  SDL_QueryTexture(g_texture, nullptr, nullptr, &pw, &ph);
  const PictureFit fit = FitPicture(w, h, pw, ph);
  const SDL_Rect to{fit.x, fit.y, fit.width, fit.height};
  SDL_RenderClear(r);
  SDL_RenderCopy(r, g_texture, nullptr, &to);
  SDL_RenderPresent(r);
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
  Uint32 sdlFormat = format == PixelFormat::Rgb555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
  g_texture = SDL_CreateTexture(r, sdlFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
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
  SetRenderer(r);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  return true;
}

void CloseDisplay() {
  if (g_texture) SDL_DestroyTexture(g_texture);
  g_texture = nullptr;
  g_blocksPending = false;
  if (Renderer()) SDL_DestroyRenderer(Renderer());
  SetRenderer(nullptr);
}

bool DisplayReady() { return Renderer() && g_texture; }

void UpdateFrame(const PixelRect& rect, const uint16_t* pixels, int pitch) {
  SDL_Rect sr{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  SDL_UpdateTexture(g_texture, &sr, pixels, pitch);
}

void ShowFrame() {
  PresentTexture(Renderer());
  g_blocksPending = false;
}

bool ShowBlock(int x, int y, int w, int h) {
  SDL_Renderer* r = Renderer();
  if (!r || !g_texture) return false;
  const DisplayState& d = DisplayShared();
  SDL_Rect dr{x, y, w, h};
  SDL_UpdateTexture(g_texture, &dr, &d.front[static_cast<size_t>(y) * d.width + x], d.width * 2);
  // Presented once the window's events are drained: a burst of mouse moves
  // then waits for one vertical blank, not one each.
  g_blocksPending = true;
  return true;
}

void ShowFrameAgain() {
  if (g_texture) g_blocksPending = true;
}

void FlushShownBlocks() {
  if (!g_blocksPending) return;
  g_blocksPending = false;
  SDL_Renderer* r = Renderer();
  if (!DisplayShared().open || !r || !g_texture) return;
  PresentTexture(r);
}

}  // namespace plat::sdl
