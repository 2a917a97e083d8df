// The input script played into the scripted input of the main window.
#include "platform/InputScriptPlayer.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/FrameShot.h"
#include "platform/Headless.h"
#include "platform/Window.h"

namespace plat {
namespace {

// Every event takes x, y and scan from the step. Key steps carry a zero point and mouse steps a
// zero scan. button 0 is the left button. Each event is stamped with the clock at the moment it is
// pushed.
void Push(WindowEventKind kind, const InputStep& step, uint8_t button = 0) {
  WindowEvent e;
  e.kind = kind;
  e.x = step.x;
  e.y = step.y;
  e.button = button;
  e.scan = step.scan;
  e.time = TickCount();
  PushScriptedEvent(e);
}

void PushText(WindowEventKind kind, std::string text) {
  WindowEvent e;
  e.kind = kind;
  e.time = TickCount();
  e.text = std::move(text);
  PushScriptedEvent(e);
}

}  // namespace

InputScriptPlayer::InputScriptPlayer(std::vector<InputStep> steps, std::string shotFolder)
    : steps_(std::move(steps)), shotFolder_(std::move(shotFolder)) {}

// Once state_ is Failed, Pass returns at once and plays nothing more. The reason is prefixed with
// the last step name reached, if there is one.
void InputScriptPlayer::Fail(const InputStep& step, const std::string& why) {
  state_ = State::Failed;
  error_ = (stepName_.empty() ? std::string() : "step " + stepName_ + ", ") + "line " + std::to_string(step.line) +
           ": " + why;
}

// Plain characters go out as typed text; every double-byte character is
// first composed and then committed, as the host's input method hands a
// Hangul syllable over.
void InputScriptPlayer::Type(const std::string& utf8) {
  const std::string bytes = FromUtf8(utf8);
  std::string plain;
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = CharLength(bytes, i);
    if (n == 1) {
      plain += bytes[i];
    } else {
      // The plain text gathered so far is sent first, to keep the order. For "a", then a
      // double-byte character, then "b", the events are TextInput "a", TextEditing and TextInput
      // of the character, and TextInput "b".
      if (!plain.empty()) PushText(WindowEventKind::TextInput, std::move(plain));
      plain.clear();
      const std::string syllable = bytes.substr(i, n);
      PushText(WindowEventKind::TextEditing, syllable);
      PushText(WindowEventKind::TextInput, syllable);
    }
    i += n;
  }
  if (!plain.empty()) PushText(WindowEventKind::TextInput, std::move(plain));
}

bool InputScriptPlayer::Play(const InputStep& step) {
  switch (step.kind) {
    case InputStepKind::Step:
      stepName_ = step.text;
      if (hooks_.stepReached) hooks_.stepReached(step.text, step.line);
      return true;
    case InputStepKind::KeyDown:
      Push(WindowEventKind::KeyDown, step);
      return true;
    case InputStepKind::KeyUp:
      Push(WindowEventKind::KeyUp, step);
      return true;
    case InputStepKind::KeyPress:
      Push(WindowEventKind::KeyDown, step);
      Push(WindowEventKind::KeyUp, step);
      return true;
    case InputStepKind::Text:
      Type(step.text);
      return true;
    case InputStepKind::MouseMove:
      Push(WindowEventKind::MouseMove, step);
      return true;
    case InputStepKind::MouseDown:
      Push(WindowEventKind::MouseDown, step);
      return true;
    case InputStepKind::MouseUp:
      Push(WindowEventKind::MouseUp, step);
      return true;
    case InputStepKind::Click:
    case InputStepKind::RightClick: {
      // A right click uses button 1. A double click leaves Push's default button, 0.
      const uint8_t button = step.kind == InputStepKind::Click ? 0 : 1;
      Push(WindowEventKind::MouseMove, step);
      Push(WindowEventKind::MouseDown, step, button);
      Push(WindowEventKind::MouseUp, step, button);
      return true;
    }
    case InputStepKind::DoubleClick:
      Push(WindowEventKind::MouseMove, step);
      for (int i = 0; i < 2; ++i) {
        Push(WindowEventKind::MouseDown, step);
        Push(WindowEventKind::MouseUp, step);
      }
      return true;
    case InputStepKind::Wait:
      // For "wait 3", the first pass loads 3 and counts down to 2, and the next two passes take it
      // to 0. The fourth pass sees 0 and goes on, so three whole passes are spent before the next
      // step plays.
      if (!waiting_) {
        waiting_ = true;
        waitLeft_ = step.passes;
      }
      if (waitLeft_ == 0) {
        waiting_ = false;
        return true;
      }
      --waitLeft_;
      return false;
    case InputStepKind::WaitFor:
    case InputStepKind::WaitForNo: {
      if (!waiting_) {
        waiting_ = true;
        waitLeft_ = step.passes;
      }
      // Without the pane tree's answer neither wait can be met.
      const bool wantsPane = step.kind == InputStepKind::WaitFor;
      // The pane is checked before the count goes down, so a wait that is already met ends in the
      // same pass. Without a paneExists hook the test is false for both kinds, and the wait runs
      // out and fails.
      if (hooks_.paneExists && hooks_.paneExists(step.text) == wantsPane) {
        waiting_ = false;
        return true;
      }
      if (waitLeft_ == 0) {
        waiting_ = false;
        Fail(step, (wantsPane ? "no " + step.text + " on the screen after "
                              : step.text + " still on the screen after ") +
                       std::to_string(step.passes) + " passes");
        return false;
      }
      --waitLeft_;
      return false;
    }
    case InputStepKind::Screenshot: {
      // A name starting with '/' is used as it is, as is any name when no folder was given. The
      // parser ensures text holds at least one character.
      const std::string path = step.text[0] == '/' || shotFolder_.empty() ? step.text : shotFolder_ + "/" + step.text;
      if (!WriteShownFrameBmp(path)) {
        Fail(step, "the screenshot " + path + " cannot be written");
        return false;
      }
      shots_.push_back(path);
      return true;
    }
  }
  return true;
}

// A step that returns false leaves next_ on it, so the same step is played again on the next pass.
// passes_ counts only the passes made while Running.
InputScriptPlayer::State InputScriptPlayer::Pass() {
  if (state_ != State::Running) return state_;
  ++passes_;
  while (next_ < steps_.size()) {
    const InputStep& step = steps_[next_];
    if (!Play(step)) return state_;
    ++next_;
  }
  state_ = State::Finished;
  return state_;
}

}  // namespace plat
