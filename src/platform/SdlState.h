#pragma once
// Shared by the SDL back end's files only.
#include <SDL.h>

#include <string>

#include "platform/PictureFit.h"

namespace plat::sdl {
// The pixels the picture is drawn into: the window's surface, or the one a
// test pretends in its place; null when there are none. Their size is the
// one the picture is laid out in, for the drawing and the pointer alike.
SDL_Surface* WindowPixels();
// The picture's place in those pixels: where it is drawn and where the
// pointer finds it.
PictureFit ShownPictureFit(const SDL_Surface* pixels);
SDL_Window* Window();
bool EnsureVideo(std::string* error);
}  // namespace plat::sdl
