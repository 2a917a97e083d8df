// The answers the parts above the pane toolkit install.
#include "panes/PaneRoles.h"

#include "core/LObject.h"
#include "core/Seams.h"
#include "panes/Pane.h"

namespace pane_roles {
namespace {
// A function-local static, built on first use and shared by every function below.
Hooks& PaneRoleHooks() {
  static Hooks hooks;
  return hooks;
}
// The roles answer with instances their destructors clear, never a stale
// pointer; the check refuses a pane already thrown away.
Pane* LivePaneOf(const std::function<Pane*()>& role) {
  // A missing hook, or a hook that answers null, gives null.
  Pane* pane = role ? role() : nullptr;
  const InputHandler* handler = pane;  // the registered object of a pane
  // For a null pane the && short-circuits, so IsAlive is only asked about real panes.
  return pane && LObject::IsAlive(handler) ? pane : nullptr;
}
}  // namespace

// The whole record is replaced, so any hook left out of the new record becomes empty.
void SetHooks(Hooks hooks) { PaneRoleHooks() = std::move(hooks); }
const Hooks& GetHooks() { return PaneRoleHooks(); }

// Unset hooks give false here and in the other bool answers below.
bool IsClosing() { return GetHooks().isClosing && GetHooks().isClosing(); }
Pane* BottomBar() { return LivePaneOf(GetHooks().bottomBar); }
Pane* BackPane() { return LivePaneOf(GetHooks().backPane); }
Pane* MainMenuPane() { return LivePaneOf(GetHooks().mainMenuPane); }

bool OpenMainMenu() {
  // The hook runs only when it is set; the result tells the caller whether anything was asked to
  // open the menu.
  if (!GetHooks().openMainMenu) return false;
  GetHooks().openMainMenu();
  return true;
}

std::string WorldName() { return GetHooks().worldName ? GetHooks().worldName() : std::string(); }
// -1 when unset, the same answer as having no character.
int32_t OwnPrivilegeLevel() { return GetHooks().ownPrivilegeLevel ? GetHooks().ownPrivilegeLevel() : -1; }

bool OwnAppearance(HumanAppearance* out) { return GetHooks().ownAppearance && GetHooks().ownAppearance(out); }

bool HumanAppearanceOf(uint32_t objectId, HumanAppearance* out) {
  return GetHooks().humanAppearance && GetHooks().humanAppearance(objectId, out);
}

bool WindowButtonsGone() { return GetHooks().windowButtonsGone && GetHooks().windowButtonsGone(); }

// Assigns an empty record, so every answer falls back to its empty value.
void Reset() { SetHooks({}); }

}  // namespace pane_roles

// Each seam reports only whether its hook is installed; none of them calls the hook.
QV_SEAM("pane_roles.isClosing", [] { return bool(pane_roles::GetHooks().isClosing); });
QV_SEAM("pane_roles.bottomBar", [] { return bool(pane_roles::GetHooks().bottomBar); });
QV_SEAM("pane_roles.backPane", [] { return bool(pane_roles::GetHooks().backPane); });
QV_SEAM("pane_roles.mainMenuPane", [] { return bool(pane_roles::GetHooks().mainMenuPane); });
QV_SEAM("pane_roles.openMainMenu", [] { return bool(pane_roles::GetHooks().openMainMenu); });
QV_SEAM("pane_roles.worldName", [] { return bool(pane_roles::GetHooks().worldName); });
QV_SEAM("pane_roles.ownPrivilegeLevel", [] { return bool(pane_roles::GetHooks().ownPrivilegeLevel); });
QV_SEAM("pane_roles.ownAppearance", [] { return bool(pane_roles::GetHooks().ownAppearance); });
QV_SEAM("pane_roles.humanAppearance", [] { return bool(pane_roles::GetHooks().humanAppearance); });
QV_SEAM("pane_roles.windowButtonsGone", [] { return bool(pane_roles::GetHooks().windowButtonsGone); });
