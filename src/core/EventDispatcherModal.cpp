// The dispatcher's modal input level: the entries that hold it, and how a
// hold over the whole screen judges the panes in front of and behind the
// pane that covers it.
#include <algorithm>

#include "core/EventDispatcher.h"

namespace {
// Process-wide, so that a token kept across a dispatcher's replacement
// never names an entry of the new one.
uint32_t g_nextModalToken = 1;

uint32_t NextModalToken() {
  const uint32_t token = g_nextModalToken++;
  if (g_nextModalToken == 0) g_nextModalToken = 1;
  return token;
}
}  // namespace

uint32_t EventDispatcher::PushInputLevel(int32_t level) {
  const uint32_t token = NextModalToken();
  modal_.push_back(ModalEntry{token, level, false, LiveRef<InputHandler>()});
  RecomputeInputLevel();
  return token;
}

uint32_t EventDispatcher::PushScreenHold(int32_t level, InputHandler* holder) {
  const uint32_t token = NextModalToken();
  modal_.push_back(ModalEntry{token, level, true, LiveRef<InputHandler>(holder)});
  RecomputeInputLevel();
  return token;
}

void EventDispatcher::PopInputLevel(uint32_t token) {
  if (token == 0) return;
  for (size_t i = 0; i < modal_.size(); ++i) {
    if (modal_[i].token != token) continue;
    modal_.erase(modal_.begin() + static_cast<std::ptrdiff_t>(i));
    RecomputeInputLevel();
    return;
  }
}

void EventDispatcher::RecomputeInputLevel() {
  int32_t level = 0;
  for (const ModalEntry& entry : modal_) level = std::max(level, entry.level);
  inputLevel_ = level;
}

bool EventDispatcher::IsScreenHeld() const {
  for (const ModalEntry& entry : modal_)
    if (entry.screen) return true;
  return false;
}

int32_t EventDispatcher::WindowLevel() const {
  int32_t level = 0;
  for (const ModalEntry& entry : modal_)
    if (!entry.screen) level = std::max(level, entry.level);
  return level;
}

EventDispatcher::ScreenView EventDispatcher::ViewScreenHold() const {
  ScreenView view;
  for (const ModalEntry& entry : modal_) {
    if (!entry.screen) continue;
    view.held = true;
    // The newest pane that covers the screen and stands in the tree.
    if (InputHandler* holder = entry.holder.Get(); holder && handlers_.Contains(holder)) view.holder = holder;
  }
  if (!view.held) return view;
  if (!view.holder) {
    view.behind = true;
    return view;
  }
  const HandlerEntry* entries = handlers_.GetEntries();
  int32_t at = handlers_.IndexOf(view.holder);
  int32_t depth = entries[at].depth;
  for (int32_t i = at - 1; i >= 0 && depth > 0; --i) {
    if (entries[i].depth >= depth) continue;
    depth = entries[i].depth;
    view.ancestors.push_back(entries[i].pane);
  }
  return view;
}

bool EventDispatcher::IsHolderAncestor(const InputHandler* pane) const {
  const std::vector<const InputHandler*>& a = screenView_.ancestors;
  return std::find(a.begin(), a.end(), pane) != a.end();
}

bool EventDispatcher::Admits(int32_t liftedLevel, int32_t heldLevel) const {
  if (!screenView_.held) return liftedLevel >= inputLevel_;
  // In front of the fade nothing of it counts; behind it, all of it does.
  return screenView_.behind ? heldLevel >= inputLevel_ : liftedLevel >= WindowLevel();
}

bool EventDispatcher::AdmitsCapture(const InputHandler* pane) const {
  if (!screenView_.held) return PathLevel(pane) >= inputLevel_;
  if (!screenView_.holder) return pane->GetInputLevel() >= inputLevel_;
  bool front = false;
  if (screenView_.holder && !IsHolderAncestor(pane)) {
    const int32_t at = handlers_.IndexOf(pane);
    front = at >= 0 && at < handlers_.IndexOf(screenView_.holder);
  }
  return front ? PathLevel(pane) >= WindowLevel() : PathLevel(pane, &screenView_.ancestors) >= inputLevel_;
}
