// The side panel's door for the chat lines and the status pages.
#include "panels/SidePanelDoor.h"
#include "core/Seams.h"

#include <utility>

namespace side_panel_door {
namespace {
// The hooks sit in a function-local static that starts empty, so both calls do nothing until Set
// fills them.
Hooks& SidePanelDoorHooks() {
  static Hooks hooks;
  return hooks;
}
}  // namespace

void Set(Hooks hooks) { SidePanelDoorHooks() = std::move(hooks); }

// Assigning a default Hooks empties both functions and returns the door to doing nothing.
void Reset() { SidePanelDoorHooks() = Hooks{}; }

void HideDescriptionSoon() {
  if (SidePanelDoorHooks().hideDescriptionSoon) SidePanelDoorHooks().hideDescriptionSoon();
}

void ShowDescription(const std::string& text) {
  if (SidePanelDoorHooks().showDescription) SidePanelDoorHooks().showDescription(text);
}

}  // namespace side_panel_door

// Each seam reports, as a bool, whether its hook is filled right now.
QV_SEAM("side_panel_door.hideDescriptionSoon",
        [] { return bool(side_panel_door::SidePanelDoorHooks().hideDescriptionSoon); });
QV_SEAM("side_panel_door.showDescription", [] { return bool(side_panel_door::SidePanelDoorHooks().showDescription); });
