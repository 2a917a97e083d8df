// The screen fade's pane.
#include "world/BlindPane.h"

#include <vector>

#include "core/EventDispatcher.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"

const ClassInfo BlindPane::classInfo(nullptr, &Pane::classInfo);

namespace {

struct BlindPaneAnswering {
  Pane* pane;
  uint64_t serial;
};

// The panes of the top input level that the dispatcher reaches after the
// fade (those before it had the event first), visible, in its order. A
// player is never kept from the options, an alert or a story screen by a
// fade that a story may run for as long as it likes.
std::vector<BlindPaneAnswering> BlindPaneAnsweringPanes(const BlindPane* blind) {
  std::vector<BlindPaneAnswering> out;
  EventDispatcher* dispatcher = EventDispatcher::GetInstance();
  if (!dispatcher) return out;
  const EventHandlerList& handlers = dispatcher->Handlers();
  const int32_t from = handlers.IndexOf(blind);
  if (from < 0) return out;
  for (int32_t i = from + 1; i < handlers.Count(); ++i) {
    const HandlerEntry& entry = handlers.GetEntries()[i];
    // The screen's root, at the top level, holds everything.
    if (entry.depth == 0 || entry.serial < 0 || !LObject::IsAlive(entry.pane, entry.object)) continue;
    if (entry.pane->GetInputLevel() < Pane::kTopInputLevel || !entry.pane->IsVisible()) continue;
    if (auto* pane = dynamic_cast<Pane*>(entry.pane)) out.push_back({pane, entry.object});
  }
  return out;
}

}  // namespace

BlindPane::BlindPane(bool startBlack) : Pane(0, 0), level_(startBlack ? kBlackLevel : kClearLevel) {
  SetCopyMode(kBlendBase - level_);
}

BlindPane::~BlindPane() = default;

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

bool BlindPane::OnMouseEvent(Event& event) {
  letThrough_ = false;
  const Point origin = GetScreenOrigin();
  const int32_t v = origin.v + event.v;
  const int32_t h = origin.h + event.h;
  for (const BlindPaneAnswering& answering : BlindPaneAnsweringPanes(this)) {
    Rect frame;
    answering.pane->GetFrame(&frame);
    const Point at = answering.pane->GetScreenOrigin();
    letThrough_ = v >= at.v && v < at.v + frame.Height() && h >= at.h && h < at.h + frame.Width();
    if (letThrough_) return false;
  }
  return true;
}

void BlindPane::TrackMouseCapture(const Event& event) {
  if (!letThrough_) Pane::TrackMouseCapture(event);
}

bool BlindPane::OnKeyEvent(Event& event) {
  // A pane may close others, or the fade, while it answers.
  for (const BlindPaneAnswering& answering : BlindPaneAnsweringPanes(this))
    if (LObject::IsAlive(answering.pane, answering.serial) && answering.pane->IsVisible() &&
        answering.pane->OnKeyEvent(event))
      break;
  return true;
}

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
