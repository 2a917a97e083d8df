#pragma once
// Shared by the SDL back end's files only.
#include <SDL.h>

#include <string>

#include "platform/PictureFit.h"

namespace plat::sdl {
// The picture's place in the renderer's output, in output pixels: where it
// is drawn and where the pointer finds it.
PictureFit ShownPictureFit();
SDL_Window* Window();
SDL_Renderer* Renderer();
void SetRenderer(SDL_Renderer* r);
bool EnsureVideo(std::string* error);
}  // namespace plat::sdl
