// The answers the parts above the pane toolkit install.
#include "panes/PaneRoles.h"

#include <string>

#include "core/LObject.h"
#include "panes/Pane.h"

namespace pane_roles {
namespace {
struct Roles {
  std::function<bool()> closing;
  LiveRef<InputHandler> bottomBar, backPane, mainMenu;
  std::function<void()> openMainMenu;
  std::string worldName;
  std::function<int32_t()> privilege;
};
Roles& R() {
  static Roles roles;
  return roles;
}
Pane* AsPane(const LiveRef<InputHandler>& ref) { return static_cast<Pane*>(ref.Get()); }
}  // namespace

bool IsClosing() { return R().closing && R().closing(); }
void SetClosingQuery(std::function<bool()> query) { R().closing = std::move(query); }

Pane* BottomBar() { return AsPane(R().bottomBar); }
void SetBottomBar(Pane* pane) { R().bottomBar = LiveRef<InputHandler>(pane); }
Pane* BackPane() { return AsPane(R().backPane); }
void SetBackPane(Pane* pane) { R().backPane = LiveRef<InputHandler>(pane); }
Pane* MainMenuPane() { return AsPane(R().mainMenu); }
void SetMainMenuPane(Pane* pane) { R().mainMenu = LiveRef<InputHandler>(pane); }

bool OpenMainMenu() {
  if (!R().openMainMenu) return false;
  R().openMainMenu();
  return true;
}
void SetMainMenuOpener(std::function<void()> opener) { R().openMainMenu = std::move(opener); }

const char* WorldName() { return R().worldName.c_str(); }
void SetWorldName(const char* name) { R().worldName = name ? name : ""; }

int32_t OwnPrivilegeLevel() { return R().privilege ? R().privilege() : -1; }
void SetOwnPrivilegeQuery(std::function<int32_t()> query) { R().privilege = std::move(query); }

void Reset() { R() = Roles{}; }

}  // namespace pane_roles
