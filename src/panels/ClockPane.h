#pragma once
// The wait clock: while the game waits, an animation takes the pointer's
// place, follows the mouse and swallows every key and click, and the map
// view stops drawing. Two free functions start and stop it; the game itself
// never does (only the tests and the gallery start it).
#include <cstdint>

#include "core/LObject.h"
#include "panes/Pane.h"

class ClockPane : public Pane, public Singleton<ClockPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kImage = "zymclk.epf";
  static constexpr uint32_t kFrameTimer = 4660;
  static constexpr uint32_t kInterval = 50;
  // The software cursor's clear shape, and the arrow.
  static constexpr int8_t kHiddenCursor = 3;
  static constexpr int8_t kArrowCursor = 0;

  // Sized to the picture, centred on the pointer, under the game screen's
  // root (the screen's root while there is none), at the dispatcher's
  // current input level so that it stays above modal panes; hidden.
  ClockPane();
  ~ClockPane() override;

  void Start(uint32_t interval);
  void Stop();
  bool IsRunning() const { return running_; }

  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void Draw() override;

  int16_t CurrentFrame() const { return current_; }
  int32_t FrameCount() const { return frameCount_; }
  // The frame after the current one; 0 when the picture has no frames.
  int16_t NextFrame() const;

 private:
  void ShowFrame(int16_t frame);
  // The pointer back and the map view drawing again.
  void RestoreScreen();

  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t frameCount_ = 0;
  int16_t current_ = -1;
  bool running_ = false;
};

namespace wait_clock {

// Makes the clock when none exists and (re)starts it at kInterval.
void Start();
// Stops the clock and destroys it at once; nothing without one.
void Stop();

}  // namespace wait_clock
