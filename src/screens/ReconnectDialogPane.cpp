// The reconnect alert and the restart it runs.
#include "screens/ReconnectDialogPane.h"

#include "core/TimerHandler.h"
#include "panes/BlackHole.h"
#include "screens/Config.h"
#include "screens/CreateUserDialogPane.h"
#include "screens/MainMenu.h"
#include "screens/StartScreenHooks.h"
#include "screens/TerminalPane.h"

const ClassInfo ReconnectDialogPane::classInfo(nullptr, &AlertPane::classInfo);
ReconnectDialogPane* ReconnectDialogPane::shown_ = nullptr;

namespace {

// The restart runs from a timer of an object the restart never destroys.
class ReconnectRestartTimer : public TimerHandler {
 public:
  bool OnTimer(uint32_t, uintptr_t, uintptr_t) override {
    armed = false;
    ReconnectDialogPane::Restart();
    return true;
  }
  bool armed = false;
};

ReconnectRestartTimer& ReconnectRestart() {
  static ReconnectRestartTimer timer;
  return timer;
}

void ReconnectDestroyNow(Pane* pane) {
  if (!pane) return;
  pane->Detach();
  pane->UnregisterInput();
  BlackHole::DestroyPaneNow(pane);
}

}  // namespace

ReconnectDialogPane::ReconnectDialogPane(const char* text, Pane* owner, const Rect* area)
    : AlertPane(text, owner, kFirstButton, kSecondButton, area) {
  if (TerminalPane::GetInstance()) {
    Detach();
    UnregisterInput();
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
  } else {
    shown_ = this;
  }
  const Point at = GetPositionInParent();
  MoveTo(at.v, at.h + kMoveRight);
}

ReconnectDialogPane::~ReconnectDialogPane() {
  if (shown_ == this) shown_ = nullptr;
}

// The instance is cleared by its destructor, so it is never stale; the check
// refuses one already thrown away.
ReconnectDialogPane* ReconnectDialogPane::Shown() {
  if (!shown_ || shown_->IsClosed() || !LObject::IsAlive(static_cast<InputHandler*>(shown_))) return nullptr;
  return shown_;
}

void ReconnectDialogPane::OnConfirm() {
  // Armed afresh: a timer of a dispatcher that has gone since leaves no
  // trace here.
  ReconnectRestartTimer& timer = ReconnectRestart();
  timer.KillAllTimers();
  timer.armed = true;
  timer.SetTimer(0, 0);
}

void ReconnectDialogPane::OnQuit() {
  if (const auto& quit = start_screens::GetHooks().quit) quit();
}

bool ReconnectDialogPane::IsRestartArmed() { return ReconnectRestart().armed; }

void ReconnectDialogPane::Restart() {
  if (const auto& tearDown = start_screens::GetHooks().tearDownGameScreen) tearDown();
  ReconnectDestroyNow(CreateUserDialogPane::GetInstance());
  if (MainMenuPane* menu = MainMenuPane::GetInstance()) {
    ReconnectDestroyNow(menu);
    MainMenuPane::ClearInstance();
  }
  if (Config::Instance()) {
    delete Config::Instance();
    new Config(Config::FileNameForEdition());
  }
  new TerminalPane;
}
