// One entry of the dispatcher's input level.
#include "core/ModalInputHold.h"

#include "core/EventDispatcher.h"

// Keeps the token PushInputLevel returns; with no dispatcher the token stays 0 and the hold stays
// unheld.
void ModalInputHold::Hold(int32_t level) {
  if (token_ != 0) return;
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) token_ = dispatcher->PushInputLevel(level);
}

void ModalInputHold::HoldScreen(int32_t level, InputHandler* holder) {
  if (token_ != 0) return;
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) token_ = dispatcher->PushScreenHold(level, holder);
}

// Pops by token, and clears the token even when no dispatcher is left, so a second Release does
// nothing.
void ModalInputHold::Release() {
  if (token_ == 0) return;
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) dispatcher->PopInputLevel(token_);
  token_ = 0;
}
