#pragma once
// The screen fade: one black pane over the whole screen, composed with a
// blend level that runs from black to invisible in 17 steps of 50 ms. A fade
// in darkens the screen and leaves the pane, black, on top; a fade out
// lightens it and removes it. While it stands it holds the dispatcher's
// input at the top level over the whole screen, so that the world behind
// it hears no mouse or key, whatever the input lock does meanwhile, while
// what stands in front of it (the story screens the server opens over the
// dark) answers as it does without a fade, and what answers above a modal
// window (an alert, the options, the window row: panes of the top input
// level, with their children) answers in the dispatcher's own order. The
// object that asked for a fade hears, through one of its timers, when the
// fade is over.
#include <cstdint>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "core/ModalInputHold.h"
#include "core/TimerHandler.h"
#include "panes/Pane.h"

class BlindPane : public Pane, public Singleton<BlindPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kLightenTimer = 0x1000001;
  static constexpr uint32_t kDarkenTimer = 0x1000002;
  static constexpr uint32_t kFadeGroup = 0x1000000;
  static constexpr uint32_t kStepInterval = 50;
  static constexpr int32_t kBlackLevel = 0;
  static constexpr int32_t kClearLevel = 32;
  static constexpr int32_t kLevelStep = 2;
  // Layer code = kBlendBase - level: the copy modes 88 to 120 mix the pane
  // with what lies below.
  static constexpr int32_t kBlendBase = 120;
  static constexpr Rect kScreenFrame{0, 0, 480, 640};
  // The second value of the notice: what the screen became.
  static constexpr uintptr_t kDarkened = 0;
  static constexpr uintptr_t kCleared = 1;

  explicit BlindPane(bool startBlack);
  ~BlindPane() override;

  // Lightens the blind pane and removes it at the end; without one the
  // handler hears at once that the screen is clear.
  static void FadeOut(TimerHandler* handler, uint32_t eventId);
  // Darkens the screen, making the blind pane (invisible) first when there
  // is none; the pane stays, black.
  static void FadeIn(TimerHandler* handler, uint32_t eventId);
  // A fade started while another runs continues from the current level; the
  // handler of the replaced fade hears at once, unless it is the same
  // handler waiting for the same event.
  void StartFadeOut(bool removeWhenDone, TimerHandler* handler, uint32_t eventId);
  void StartFadeIn(bool removeWhenDone, TimerHandler* handler, uint32_t eventId);

  // The hold ends with the pane's leaving the screen, whether its fade
  // ended or it was taken down.
  void Shutdown() override;
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  int32_t GetLevel() const { return level_; }
  bool IsFading() const { return runningTimer_ != 0; }

 private:
  void StartFade(uint32_t timer, bool removeWhenDone, TimerHandler* handler, uint32_t eventId);
  static void Notify(TimerHandler* handler, uint32_t eventId, uintptr_t outcome);

  LiveRef<TimerHandler> handler_;
  uint32_t eventId_ = 0;
  int32_t level_;
  uint8_t removeWhenDone_ = 0;
  uint32_t runningTimer_ = 0;  // the step timer of the fade under way, 0 for none
  ModalInputHold hold_;        // from the pane's making to its leaving
};
