#pragma once
// A modal window's hold on the dispatcher's input level: pushed once when
// the window opens, popped when it goes (at the latest with the hold). A
// hold outliving the dispatcher pops nothing. The screen fade holds the
// whole screen the same way (EventDispatcher::PushInputLevel).
#include <cstdint>

class ModalInputHold {
 public:
  ModalInputHold() = default;
  ~ModalInputHold() { Release(); }
  ModalInputHold(const ModalInputHold&) = delete;
  ModalInputHold& operator=(const ModalInputHold&) = delete;

  // Raises the level; a second call while held changes nothing. A screen
  // hold is no modal window (EventDispatcher::WindowLevel).
  void Hold(int32_t level, bool screen = false);
  void Release();
  bool IsHeld() const { return token_ != 0; }

 private:
  uint32_t token_ = 0;
};
