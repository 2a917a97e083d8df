// The one hooks record of the start screens.
#include "screens/StartScreenHooks.h"

namespace start_screens {
namespace {
Hooks& StartScreenHookRecord() {
  static Hooks hooks;
  return hooks;
}
}  // namespace

void SetHooks(Hooks hooks) { StartScreenHookRecord() = std::move(hooks); }
const Hooks& GetHooks() { return StartScreenHookRecord(); }
void ResetHooks() { StartScreenHookRecord() = Hooks{}; }

}  // namespace start_screens
