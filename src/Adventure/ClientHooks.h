#pragma once
#include <cstdint>
#include <functional>

class TimerHandler;

// The few services of the client's screens that the in-process server uses,
// filled by the screens (through src/app) so that the server includes no
// pane. An empty hook is skipped; a fade without its hook ends at once.
struct ClientHooks {
  // The blind pane's two fades: each arms the handler's timer eventId (delay
  // 0) once it has finished. fadeIn clears a blackened screen (made black
  // first when there is no blind pane); fadeOut blackens it.
  std::function<void(TimerHandler* handler, uint32_t eventId)> fadeIn;
  std::function<void(TimerHandler* handler, uint32_t eventId)> fadeOut;
  // Takes the game-over screen away when the adventure restarts.
  std::function<void()> gameOverTearDown;
};
