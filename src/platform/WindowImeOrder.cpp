// The window's keys put back behind the input method's answer to them.
#include "platform/WindowImeOrder.h"

#include <utility>

namespace plat {
namespace {
// The text a key types itself is plain; what the input method commits for a
// Hangul composition never is.
bool WindowImeOrderPlainText(const std::string& text) {
  if (text.empty()) return false;
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}
}  // namespace

void ImeKeyOrder::Add(WindowEvent event) {
  const bool editing = event.kind == WindowEventKind::TextEditing;
  const bool text = event.kind == WindowEventKind::TextInput;
  if (held_.empty()) {
    if (event.kind == WindowEventKind::KeyDown && composing_) {
      // The input method let the key through and ends the composition on
      // it; its commit follows.
      committed_ = false;
      keyLast_ = true;
      held_.push_back(std::move(event));
      return;
    }
    if (editing) composing_ = !event.text.empty();
    if (text) composing_ = false;
    ready_.push_back(std::move(event));
    return;
  }
  if (text && keyLast_ && WindowImeOrderPlainText(event.text)) {
    // The held key's own character.
    keyLast_ = false;
    held_.push_back(std::move(event));
    return;
  }
  keyLast_ = false;
  if (editing && event.text.empty()) {
    composing_ = false;
    ready_.push_back(std::move(event));
    return;
  }
  if (editing) {
    // A new composition belongs to a later key: the held ones came first.
    Release();
    composing_ = true;
    ready_.push_back(std::move(event));
    return;
  }
  if (text) {
    composing_ = false;
    committed_ = true;
    ready_.push_back(std::move(event));
    return;
  }
  if (committed_) {
    Release();
    Add(std::move(event));
    return;
  }
  // Keys pressed before the commit arrives stay in their order behind it.
  keyLast_ = event.kind == WindowEventKind::KeyDown;
  held_.push_back(std::move(event));
}

void ImeKeyOrder::Release() {
  for (WindowEvent& e : held_) ready_.push_back(std::move(e));
  held_.clear();
  committed_ = false;
  keyLast_ = false;
}

void ImeKeyOrder::Flush() { Release(); }

void ImeKeyOrder::Reset() {
  Release();
  composing_ = false;
}

bool ImeKeyOrder::Take(WindowEvent* out) {
  if (ready_.empty()) return false;
  *out = std::move(ready_.front());
  ready_.pop_front();
  return true;
}

}  // namespace plat
