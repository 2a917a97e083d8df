#pragma once
// One entry of the dispatcher's input level, held from the start of what
// needs it to its end: a modal window, the input lock, the screen fade.
// Released at the latest with the hold; a hold outliving the dispatcher
// pops nothing.
#include <cstdint>

class InputHandler;

class ModalInputHold {
 public:
  ModalInputHold() = default;
  ~ModalInputHold() { Release(); }
  ModalInputHold(const ModalInputHold&) = delete;
  ModalInputHold& operator=(const ModalInputHold&) = delete;

  // Raises the level; a second call while held changes nothing.
  void Hold(int32_t level);
  // A hold over the whole screen by the pane that covers it
  // (EventDispatcher::PushScreenHold).
  void HoldScreen(int32_t level, InputHandler* holder);
  void Release();
  bool IsHeld() const { return token_ != 0; }

 private:
  uint32_t token_ = 0;
};
