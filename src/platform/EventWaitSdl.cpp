// The SDL back end of the main loop's rest: the wait in the window's event
// queue, and the wake another thread puts into that queue as an event of
// its own (which the window's translation passes over, as it knows it not).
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
