// The screen fade's pane.
#include "world/BlindPane.h"

#include "core/EventDispatcher.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"

const ClassInfo BlindPane::classInfo(nullptr, &Pane::classInfo);

BlindPane::BlindPane(bool startBlack) : Pane(0, 0), level_(startBlack ? kBlackLevel : kClearLevel) {
  SetCopyMode(kBlendBase - level_);
  // A screen hold: the world behind the pane hears no mouse or key, what
  // stands in front of it answers as ever, and the options menu and the
  // window row do not take the fade for a modal window.
  hold_.HoldScreen(kTopInputLevel, this);
}

// The hold goes with its member when the pane is destroyed on the screen.
BlindPane::~BlindPane() = default;

void BlindPane::Shutdown() {
  hold_.Release();
  Pane::Shutdown();
}

// The handler is the caller's own or one just taken from a LiveRef, so it
// cannot be stale; the check refuses one already thrown away.
void BlindPane::Notify(TimerHandler* handler, uint32_t eventId, uintptr_t outcome) {
  if (handler && LObject::IsAlive(handler)) handler->SetTimer(eventId, 0, 0, outcome);
}

void BlindPane::FadeOut(TimerHandler* handler, uint32_t eventId) {
  if (BlindPane* blind = GetInstance()) {
    blind->StartFadeOut(true, handler, eventId);
    return;
  }
  // Nothing darkens the screen: it is clear already.
  Notify(handler, eventId, kCleared);
}

void BlindPane::FadeIn(TimerHandler* handler, uint32_t eventId) {
  BlindPane* blind = GetInstance();
  if (!blind) {
    ScreenPane* root = ScreenPane::GetInstance();
    if (!root) {
      // No screen to darken: the fade is over before it began.
      Notify(handler, eventId, kDarkened);
      return;
    }
    blind = new BlindPane(false);
    blind->Attach(kScreenFrame, nullptr, root);
    blind->RegisterInput(nullptr, root);
  }
  blind->StartFadeIn(false, handler, eventId);
}

void BlindPane::StartFadeOut(bool removeWhenDone, TimerHandler* handler, uint32_t eventId) {
  StartFade(kLightenTimer, removeWhenDone, handler, eventId);
}

void BlindPane::StartFadeIn(bool removeWhenDone, TimerHandler* handler, uint32_t eventId) {
  StartFade(kDarkenTimer, removeWhenDone, handler, eventId);
}

void BlindPane::StartFade(uint32_t timer, bool removeWhenDone, TimerHandler* handler, uint32_t eventId) {
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) dispatcher->KillPaneTimers(this, kFadeGroup);
  // The handler of a fade cut short would otherwise wait for good.
  TimerHandler* replaced = handler_.Get();
  if (runningTimer_ != 0 && replaced && !(replaced == handler && eventId_ == eventId))
    Notify(replaced, eventId_, runningTimer_ == kLightenTimer ? kCleared : kDarkened);
  removeWhenDone_ = removeWhenDone ? 1 : 0;
  handler_ = LiveRef<TimerHandler>(handler);
  eventId_ = eventId;
  runningTimer_ = timer;
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance())
    dispatcher->SetPaneTimer(this, timer, kStepInterval, kStepInterval, 0);
}

// The hold keeps the pane itself below the level; should anything reach
// it all the same, the dark screen takes it.
bool BlindPane::OnMouseEvent(Event&) { return true; }
bool BlindPane::OnKeyEvent(Event&) { return true; }

void BlindPane::Draw() {
  EraseAll();
}

bool BlindPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  if (id != kLightenTimer && id != kDarkenTimer) return false;
  SetCopyMode(kBlendBase - level_);
  InvalidateOnScreen(*BoundsRect());
  const bool lighten = id == kLightenTimer;
  const bool done = lighten ? level_ >= kClearLevel : level_ <= kBlackLevel;
  if (!done) {
    if (lighten)
      level_ = level_ + kLevelStep > kClearLevel ? kClearLevel : level_ + kLevelStep;
    else
      level_ = level_ > kLevelStep ? level_ - kLevelStep : kBlackLevel;
    if (EventDispatcher* dispatcher = EventDispatcher::GetInstance())
      dispatcher->SetPaneTimer(this, id, static_cast<uint32_t>(a), a, b);
    return true;
  }
  TimerHandler* handler = handler_.Get();
  const uint32_t eventId = eventId_;
  handler_ = LiveRef<TimerHandler>();
  runningTimer_ = 0;
  Notify(handler, eventId, lighten ? kCleared : kDarkened);
  if (removeWhenDone_) {
    Shutdown();
    if (BlackHole* bin = BlackHole::GetInstance())
      bin->ThrowPane(this);
    else
      BlackHole::DestroyPaneNow(this);
  }
  return true;
}
