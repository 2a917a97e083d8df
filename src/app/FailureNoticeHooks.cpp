// The screens' side of the server's failure notices.
#include "app/FailureNoticeHooks.h"

#include <string>
#include <utility>

#include "Adventure/LocalServer.h"
#include "panels/GameScreenPanes.h"
#include "panes/AlertNoticePane.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "screens/MainMenu.h"

namespace {
constexpr int32_t kFailureNoticeButton = 15;
}  // namespace

void InstallFailureNoticeHooks(LocalServer& server) {
  ClientHooks hooks = server.GetClientHooks();
  // The server calls from inside a packet's or a timer's handling: the game
  // screen leaves through its deferred tear-down, and the menu it opens
  // shows the text.
  hooks.endWithDamage = [](const char* text) {
    SetMainMenuNotice(text ? text : "");
    if (pane_roles::BackPane()) game_screen::ScheduleTearDown();
  };
  hooks.tellFailure = [](const char* text) {
    Pane* owner = pane_roles::BackPane();
    if (!owner) owner = ScreenPane::GetInstance();
    // It arrives unasked, often while the player fights: an alert that the
    // keys of the fight do not close unread.
    if (owner && text) new AlertNoticePane(text, owner, kFailureNoticeButton);
  };
  server.SetClientHooks(std::move(hooks));
}
