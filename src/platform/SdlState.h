#pragma once
// Shared by the SDL back end's files only.
#include <SDL.h>

#include <string>

#include "platform/PictureFit.h"

namespace plat::sdl {
// The picture's place in the window, in the window's pixels: where it is
// drawn and where the pointer finds it.
PictureFit ShownPictureFit();
SDL_Window* Window();
bool EnsureVideo(std::string* error);
}  // namespace plat::sdl
