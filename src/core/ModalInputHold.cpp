// A modal window's hold on the input level.
#include "core/ModalInputHold.h"

#include "core/EventDispatcher.h"

void ModalInputHold::Hold(int32_t level, bool screen) {
  if (token_ != 0) return;
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) token_ = dispatcher->PushInputLevel(level, screen);
}

void ModalInputHold::Release() {
  if (token_ == 0) return;
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) dispatcher->PopInputLevel(token_);
  token_ = 0;
}
