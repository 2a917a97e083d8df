// The SDL back end of the clipboard: the host's UTF-8 text.
#include <SDL.h>

#include "platform/BackendParts.h"

namespace plat::sdl {

bool SetClipboardText(const std::string& utf8) { return SDL_SetClipboardText(utf8.c_str()) == 0; }

bool HasClipboardText() { return SDL_HasClipboardText() == SDL_TRUE; }

bool GetClipboardText(std::string* utf8) {
  char* text = SDL_GetClipboardText();
  if (!text) return false;
  const bool any = text[0] != 0;
  if (any) *utf8 = text;
  SDL_free(text);
  return any;
}

}  // namespace plat::sdl
