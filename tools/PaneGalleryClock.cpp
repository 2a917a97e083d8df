// The pane gallery's wait clock (see PaneGalleryClock.h).
#include "PaneGalleryClock.h"

#include <cstdio>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "panels/ClockPane.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"

namespace gallery {
namespace {

class GalleryClockKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF10 = 0x8E;
  // kStopTimer is the timer id; kShownMs is three seconds.
  static constexpr uint32_t kStopTimer = 0;
  static constexpr uint32_t kShownMs = 3000;
  GalleryClockKeys() : Pane(kNeverComposed, 0) {}
  // Stops the clock when the key pane is destroyed, so the clock does not outlive it.
  ~GalleryClockKeys() override { wait_clock::Stop(); }
  bool OnKeyEvent(Event& event) override {
    if (event.kind != kKeyDown || event.keyCode != kKeyF10) return false;
    wait_clock::Start();
    // Clearing timers first means a second F10 while the clock is shown restarts the three seconds
    // instead of adding a second stop.
    KillAllTimers();
    SetTimer(kStopTimer, kShownMs);
    return true;
  }
  bool OnTimer(uint32_t id, uintptr_t, uintptr_t) override {
    // Returns true for every timer id, not just kStopTimer.
    if (id == kStopTimer) wait_clock::Stop();
    return true;
  }
};

}  // namespace

Pane* CreateClockKeys(Pane* root) {
  auto* keys = new GalleryClockKeys;
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

std::string RunWaitClock(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  wait_clock::Start();
  ClockPane* clock = ClockPane::GetInstance();
  if (!clock) return "wait clock: did not start";
  // The pointer shape is read right after Start, before any pass runs.
  const int shape = root->CurrentShape();
  // Ten passes, each moving the fake clock by ClockPane::kInterval before one dispatcher run.
  for (int i = 0; i < 10; ++i) {
    plat::AdvanceFakeClock(ClockPane::kInterval);
    dispatcher->RunOnce();
  }
  char text[160];
  std::snprintf(text, sizeof text, "wait clock: %d frames, frame %d after 500 ms, pointer shape %d;",
                static_cast<int>(clock->FrameCount()), static_cast<int>(clock->CurrentFrame()), shape);
  if (shot) root->SaveScreenshot();
  wait_clock::Stop();
  // One pass after Stop lets the clock's removal finish before the instance and pointer shape are
  // read again.
  dispatcher->RunOnce();
  return std::string(text) + (ClockPane::GetInstance() ? " still shown" : " stopped") + ", pointer shape " +
         std::to_string(root->CurrentShape());
}

}  // namespace gallery
