#pragma once
// Shared by the SDL back end's files only.
#include <SDL.h>

#include <string>

namespace plat::sdl {
SDL_Window* Window();
SDL_Renderer* Renderer();
void SetRenderer(SDL_Renderer* r);
bool EnsureVideo(std::string* error);
}  // namespace plat::sdl
