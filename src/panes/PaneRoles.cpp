// The answers the parts above the pane toolkit install.
#include "panes/PaneRoles.h"

#include "core/LObject.h"
#include "panes/Pane.h"

namespace pane_roles {
namespace {
Hooks& PaneRoleHooks() {
  static Hooks hooks;
  return hooks;
}
// The game screens may answer with a pane that has since been deleted.
Pane* LivePaneOf(const std::function<Pane*()>& role) {
  Pane* pane = role ? role() : nullptr;
  const InputHandler* handler = pane;  // the registered object of a pane
  return pane && LObject::IsAlive(handler) ? pane : nullptr;
}
}  // namespace

void SetHooks(Hooks hooks) { PaneRoleHooks() = std::move(hooks); }
const Hooks& GetHooks() { return PaneRoleHooks(); }

bool IsClosing() { return GetHooks().isClosing && GetHooks().isClosing(); }
Pane* BottomBar() { return LivePaneOf(GetHooks().bottomBar); }
Pane* BackPane() { return LivePaneOf(GetHooks().backPane); }
Pane* MainMenuPane() { return LivePaneOf(GetHooks().mainMenuPane); }

bool OpenMainMenu() {
  if (!GetHooks().openMainMenu) return false;
  GetHooks().openMainMenu();
  return true;
}

std::string WorldName() { return GetHooks().worldName ? GetHooks().worldName() : std::string(); }
int32_t OwnPrivilegeLevel() { return GetHooks().ownPrivilegeLevel ? GetHooks().ownPrivilegeLevel() : -1; }

bool OwnAppearance(HumanAppearance* out) { return GetHooks().ownAppearance && GetHooks().ownAppearance(out); }

bool HumanAppearanceOf(uint32_t objectId, HumanAppearance* out) {
  return GetHooks().humanAppearance && GetHooks().humanAppearance(objectId, out);
}

bool WindowButtonsGone() { return GetHooks().windowButtonsGone && GetHooks().windowButtonsGone(); }

void Reset() { SetHooks({}); }

}  // namespace pane_roles
