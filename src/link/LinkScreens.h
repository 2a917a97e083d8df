#pragma once
// What a link asks of the screens above it. Both links report a lost
// connection here, and the network link asks whether the client is moving
// to another server. The application installs the answers; until it does,
// a loss opens nothing and no move is in progress.
#include <functional>

namespace link_screens {

struct Hooks {
  // Opens the reconnect alert (once: a second loss while it is open opens
  // no second one).
  std::function<void()> openReconnectAlert;
  // True while the transfer progress pane shows (a move between servers).
  std::function<bool()> isMoveInProgress;
};

void SetHooks(Hooks hooks);
const Hooks& GetHooks();
void ResetHooks();

// The answers, each empty while its hook is not set.
void OpenReconnectAlert();
bool IsMoveInProgress();

}  // namespace link_screens
