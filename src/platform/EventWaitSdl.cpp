// The SDL back end of the main loop's rest: the wait in the window's event
// queue, and the wake another thread puts into that queue as an event of
// its own (the window's translation knows no such event and passes it over).
#include <SDL.h>

#include <climits>
#include <mutex>

#include "platform/BackendParts.h"

namespace plat::sdl {
namespace {
// Guards the type against the window's queue going while another thread
// posts into it.
std::mutex g_wakeLock;
// The event type of a wake; 0 while the window's queue takes none.
Uint32 g_wakeType = 0;
// The longest rest while text input is on.
constexpr uint32_t kTextInputRestMs = 20;
}  // namespace

void PrepareRest() {
  // Blocks put on the shown frame since the last drain are shown before the
  // rest, not after it.
  FlushShownBlocks();
  const std::lock_guard<std::mutex> hold(g_wakeLock);
  if (g_wakeType != 0) return;
  const Uint32 type = SDL_RegisterEvents(1);
  if (type != static_cast<Uint32>(-1)) g_wakeType = type;
}

bool RestInWindow(uint32_t ms) {
  // The input method's messages come over a connection of their own, which
  // the window's queue reads whenever it is pumped but does not wait on:
  // while text is typed the rest stays short, so that they are read soon.
  if (SDL_IsTextInputActive() && ms > kTextInputRestMs) ms = kTextInputRestMs;
  return SDL_WaitEventTimeout(nullptr, ms > INT_MAX ? INT_MAX : static_cast<int>(ms)) == 1;
}

void PostWake() {
  const std::lock_guard<std::mutex> hold(g_wakeLock);
  if (g_wakeType == 0) return;
  SDL_Event e{};
  e.type = g_wakeType;
  SDL_PushEvent(&e);
}

void EndWakes() {
  const std::lock_guard<std::mutex> hold(g_wakeLock);
  g_wakeType = 0;
}

}  // namespace plat::sdl
