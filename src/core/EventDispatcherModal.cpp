// The dispatcher's stack of modal input levels.
#include "core/EventDispatcher.h"

namespace {
// Process-wide, so that a token kept across a dispatcher's replacement
// never names an entry of the new one.
uint32_t g_nextModalToken = 1;
}  // namespace

uint32_t EventDispatcher::PushInputLevel(int32_t level, bool screen) {
  const uint32_t token = g_nextModalToken++;
  if (g_nextModalToken == 0) g_nextModalToken = 1;
  modal_.push_back(ModalEntry{token, inputLevel_, screen});
  inputLevel_ = level;
  return token;
}

void EventDispatcher::PopInputLevel(uint32_t token) {
  if (token == 0) return;
  for (size_t i = 0; i < modal_.size(); ++i) {
    if (modal_[i].token != token) continue;
    if (i + 1 == modal_.size()) {
      inputLevel_ = modal_[i].below;
    } else {
      // The entry above now falls back to what this one found.
      modal_[i + 1].below = modal_[i].below;
    }
    modal_.erase(modal_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

bool EventDispatcher::IsScreenHeld() const {
  for (const ModalEntry& entry : modal_)
    if (entry.screen) return true;
  return false;
}

int32_t EventDispatcher::WindowLevel() const {
  // The screen holds on top of the stack set the level last; the one below
  // them found what the windows hold. A screen hold under a window's entry
  // changes nothing: that entry's level stands.
  size_t top = modal_.size();
  while (top > 0 && modal_[top - 1].screen) --top;
  return top == modal_.size() ? inputLevel_ : modal_[top].below;
}
