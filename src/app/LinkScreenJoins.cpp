// The links' questions to the screens.
#include "app/LinkScreenJoins.h"

#include <utility>

#include "core/Language.h"
#include "link/LinkScreens.h"
#include "panels/GameWindows.h"
#include "panels/TransferServerProgress.h"
#include "panes/ScreenPane.h"
#include "screens/ReconnectDialogPane.h"
#include "world/MapPane.h"

namespace {
// Placement area used only when the information window owns the alert; on the other paths the area
// stays null.
constexpr Rect kLinkAlertScreen{0, 0, 480, 640};
}  // namespace

void OpenReconnectAlert() {
  if (ReconnectDialogPane::Shown()) return;
  Pane* owner = nullptr;
  const Rect* area = nullptr;
  GameWindows& windows = GameWindows::Current();
  if (windows.IsInformationWindowOpen()) {
    owner = windows.InformationWindowAlertOwner();
    area = &kLinkAlertScreen;
  } else {
    owner = MapPane::GetInstance();
  }
  // The root pane is the last fallback, used when the information window names no owner or no map
  // view exists.
  if (!owner) owner = ScreenPane::GetInstance();
  // A message missing from the table gives the alert an empty text instead of a null pointer.
  const char* text = Language::GetMessage(ReconnectDialogPane::kMessage);
  new ReconnectDialogPane(text ? text : "", owner, area);
}

void InstallLinkScreenJoins() {
  link_screens::Hooks hooks;
  hooks.openReconnectAlert = &OpenReconnectAlert;
  // A move counts as in progress exactly while a progress pane instance exists.
  hooks.isMoveInProgress = [] { return TransferServerProgress::Instance() != nullptr; };
  link_screens::SetHooks(std::move(hooks));
}

void RemoveLinkScreenJoins() { link_screens::ResetHooks(); }
