// The one hooks record of the start screens.
#include "screens/StartScreenHooks.h"
#include "core/Seams.h"

namespace start_screens {
namespace {
// One record for the program, created on first use. SetHooks replaces every callback at once
// rather than merging.
Hooks& StartScreenHookRecord() {
  static Hooks hooks;
  return hooks;
}
}  // namespace

void SetHooks(Hooks hooks) { StartScreenHookRecord() = std::move(hooks); }
const Hooks& GetHooks() { return StartScreenHookRecord(); }
// Empties every callback, so each seam below reports false again.
void ResetHooks() { StartScreenHookRecord() = Hooks{}; }

}  // namespace start_screens

// Each seam reports whether its hook is installed at the moment it is queried, not when it is
// registered.
QV_SEAM("start_screens.quit", [] { return bool(start_screens::GetHooks().quit); });
QV_SEAM("start_screens.openCreateUser", [] { return bool(start_screens::GetHooks().openCreateUser); });
QV_SEAM("start_screens.loadSave", [] { return bool(start_screens::GetHooks().loadSave); });
QV_SEAM("start_screens.fadeIn", [] { return bool(start_screens::GetHooks().fadeIn); });
QV_SEAM("start_screens.buildGameScreen", [] { return bool(start_screens::GetHooks().buildGameScreen); });
QV_SEAM("start_screens.openTerminalSetup", [] { return bool(start_screens::GetHooks().openTerminalSetup); });
QV_SEAM("start_screens.tearDownGameScreen", [] { return bool(start_screens::GetHooks().tearDownGameScreen); });
QV_SEAM("start_screens.openPatchNotice", [] { return bool(start_screens::GetHooks().openPatchNotice); });
QV_SEAM("start_screens.setPendingMessage", [] { return bool(start_screens::GetHooks().setPendingMessage); });
QV_SEAM("start_screens.openBackgroundStory", [] { return bool(start_screens::GetHooks().openBackgroundStory); });
QV_SEAM("start_screens.openStaffCredits", [] { return bool(start_screens::GetHooks().openStaffCredits); });
