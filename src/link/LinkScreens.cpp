// The one hooks record between the links and the screens.
#include "link/LinkScreens.h"
#include "core/Seams.h"

#include <utility>

namespace link_screens {
namespace {
Hooks& LinkScreenHookRecord() {
  static Hooks hooks;
  return hooks;
}
}  // namespace

void SetHooks(Hooks hooks) { LinkScreenHookRecord() = std::move(hooks); }
const Hooks& GetHooks() { return LinkScreenHookRecord(); }
void ResetHooks() { LinkScreenHookRecord() = Hooks{}; }

void OpenReconnectAlert() {
  // A copy: the alert may install or reset hooks while it is built.
  const std::function<void()> open = LinkScreenHookRecord().openReconnectAlert;
  if (open) open();
}

bool IsMoveInProgress() {
  const auto& query = LinkScreenHookRecord().isMoveInProgress;
  return query && query();
}

}  // namespace link_screens

QV_SEAM("link_screens.openReconnectAlert", [] { return bool(link_screens::GetHooks().openReconnectAlert); });
QV_SEAM("link_screens.isMoveInProgress", [] { return bool(link_screens::GetHooks().isMoveInProgress); });
