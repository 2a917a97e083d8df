// The SDL back end's message box.
#include <SDL.h>

#include "platform/BackendParts.h"

namespace plat::sdl {

void ShowMessageBox(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace plat::sdl
