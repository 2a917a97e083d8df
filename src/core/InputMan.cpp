#include "core/InputMan.h"

#include "core/EventMan.h"
#include "core/Language.h"
#include "core/Seams.h"
#include "platform/CodePage.h"

namespace {
constexpr uint16_t kScanEnter = 0x1C;
constexpr uint16_t kScanPadEnter = 0x9C;
constexpr uint16_t kScanF4 = 0x3E;
constexpr uint16_t kScanQ = 0x10;
constexpr uint16_t kScanLeftAlt = 0x38;
constexpr uint16_t kScanRightAlt = 0xB8;

bool AltHeld() {
  EventMan* em = EventMan::GetInstance();
  return em && (em->GetModifiers() & kModAlt);
}
}  // namespace

const ClassInfo InputMan::classInfo{nullptr, &LObject::classInfo};

InputMan::InputMan() {
  // Korean input starts in the native (Hangul) mode.
  if (Language::CurrentLanguage() == 0) {
    conversionMode_ |= 1;
    openStatus_ = 1;
  }
  savedConversion_ = conversionMode_;
}

InputMan::~InputMan() {
  if (attached_) plat::StopTextInput();
}

bool InputMan::HandleWindowEvent(const plat::WindowEvent& event) {
  EventMan* em = EventMan::GetInstance();
  switch (event.kind) {
    case plat::WindowEventKind::MouseMove:
    case plat::WindowEventKind::MouseDown:
    case plat::WindowEventKind::MouseUp:
    case plat::WindowEventKind::Wheel:
      OnMouse(event);
      return false;
    case plat::WindowEventKind::MouseLeave:
      // The pointer is off the picture: nothing there is pointed at, so the
      // game keeps its last point, and only the cursor goes.
      if (hooks_.pointerLeft) hooks_.pointerLeft();
      return false;
    case plat::WindowEventKind::KeyDown:
      OnKeyDown(event.scan, event.time);
      return false;
    case plat::WindowEventKind::KeyUp:
      if (em && event.scan != 0 && event.scan != 0x80) em->PostKeyUp(static_cast<uint8_t>(event.scan), event.time);
      return false;
    case plat::WindowEventKind::TextInput:
      OnText(event.text, event.time);
      return false;
    case plat::WindowEventKind::TextEditing:
      OnComposition(event.text, event.time);
      return false;
    case plat::WindowEventKind::Quit:
      if (attached_) Detach();
      return true;
    default:
      return true;
  }
}

void InputMan::OnMouse(const plat::WindowEvent& event) {
  int32_t h = event.x < 0 ? 0 : (event.x > 639 ? 639 : event.x);
  int32_t v = event.y < 0 ? 0 : (event.y > 479 ? 479 : event.y);
  if (hooks_.moveCursor) hooks_.moveCursor(v, h);
  EventMan* em = EventMan::GetInstance();
  if (!em) return;
  if (event.kind == plat::WindowEventKind::MouseMove) {
    em->PostMouseMove(v, h, event.time);
    return;
  }
  // The wheel turns where the cursor has just been drawn.
  if (event.kind == plat::WindowEventKind::Wheel) {
    em->PostWheel(event.wheel, event.time);
    return;
  }
  // The press or release happens where the pointer is.
  em->PostMouseMove(v, h, event.time);
  bool left = event.button == 0;
  if (event.kind == plat::WindowEventKind::MouseDown)
    left ? em->PostLeftDown(event.time) : em->PostRightDown(event.time);
  else
    left ? em->PostLeftUp(event.time) : em->PostRightUp(event.time);
}

void InputMan::OnKeyDown(uint16_t scan, uint32_t time) {
  EventMan* em = EventMan::GetInstance();
  if (scan == 0) return;
  if (scan == kScanF4 && AltHeld()) {
    // In the game screen Alt+F4 is the quit key of the window buttons (Alt+Q);
    // elsewhere it ends the program.
    if (hooks_.gameScreenOpen && hooks_.gameScreenOpen())
      scan = kScanQ;
    else if (hooks_.quit)
      hooks_.quit();
  }
  if (!em) return;
  // The host sends no character message for Enter: the key itself gives the
  // one key down (0x0D) per press, unless Enter is taken as text.
  if (scan == kScanEnter || scan == kScanPadEnter) {
    if (enterAsText)
      em->PostChar('\r', time);
    else
      em->PostKeyDown(kScanEnter, 0, time, 0x0D);
    return;
  }
  if (composing_ && scan != kScanLeftAlt && scan != kScanRightAlt)
    em->PostImeKey(static_cast<uint8_t>(scan), composing_, time);
  else
    em->PostKeyDown(static_cast<uint8_t>(scan), composing_, time);
}

void InputMan::OnText(const std::string& text, uint32_t time) {
  EventMan* em = EventMan::GetInstance();
  bool plain = !composing_;
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7E) plain = false;
  if (plain) {
    if (em)
      for (char c : text) em->PostChar(c, time);
    return;
  }
  compositionText_ = text.substr(0, kCompositionCapacity);
  if (em) em->PostImeText(compositionText_.data(), compositionText_.size(), time);
  if (composing_) {
    composing_ = 0;
    if (em) em->PostCompositionEnd(time);
  }
}

void InputMan::OnComposition(const std::string& text, uint32_t time) {
  EventMan* em = EventMan::GetInstance();
  if (text.empty()) {
    if (composing_) {
      composing_ = 0;
      compositionText_.clear();
      if (em) {
        em->PostComposition("", 0, time);
        em->PostCompositionEnd(time);
      }
    }
    return;
  }
  if (!composing_) {
    composing_ = 1;
    if (em) em->PostCompositionStart(time);
  }
  compositionText_ = text.substr(0, kCompositionCapacity);
  if (em) em->PostComposition(compositionText_.data(), compositionText_.size(), time);
}

void InputMan::Attach() {
  if (attached_) return;
  attached_ = 1;
  conversionMode_ = savedConversion_;
  plat::StartTextInput(caret_[0], caret_[1], caret_[2], caret_[3]);
}

void InputMan::Detach() {
  if (!attached_) return;
  savedConversion_ = conversionMode_;
  attached_ = 0;
  composing_ = 0;
  plat::StopTextInput();
}

void InputMan::PostEnableIme() { Attach(); }
void InputMan::PostDisableIme() { Detach(); }

int InputMan::PostCancelComposition() {
  if (attached_ && composing_) {
    // The host's input method has no cancel of its own: restarting the text
    // input drops the unfinished composition.
    plat::StopTextInput();
    plat::StartTextInput(caret_[0], caret_[1], caret_[2], caret_[3]);
    composing_ = 0;
    compositionText_.clear();
  }
  return 0;
}

void InputMan::PostSetNativeMode(bool on) {
  conversionMode_ = on ? (conversionMode_ | 1) : (conversionMode_ & ~1u);
  if (hooks_.invalidateImeIndicator) hooks_.invalidateImeIndicator();
}

void InputMan::SetCaretRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  caret_[0] = x;
  caret_[1] = y;
  caret_[2] = w;
  caret_[3] = h;
  if (attached_) plat::StartTextInput(x, y, w, h);
}

InputMan::Editor* InputMan::SetTextEditPane(Editor* editor) {
  Editor* previous = focusedEditor_;
  if (editor == previous) return previous;
  // The previous editor may be gone: its object is checked by address and
  // serial before anything of it is called.
  if (previous && LObject::IsAlive(focusedObject_, focusedSerial_)) previous->EndImeInput();
  focusedEditor_ = editor;
  focusedObject_ = nullptr;
  focusedSerial_ = 0;
  if (editor) {
    // The new editor is the caller's own, so its object is not stale.
    LObject* object = editor->EditorObject();
    if (LObject::IsAlive(object)) {
      focusedObject_ = object;
      focusedSerial_ = object->Serial();
      editor->UpdateImeMode();
    }
  }
  return previous;
}

uint32_t InputMan::SwapEditFlag(uint32_t flag) {
  uint32_t old = editFlag_;
  editFlag_ = flag;
  return old;
}

QV_SEAM("InputMan.moveCursor", [] {
  InputMan* m = InputMan::GetInstance();
  return m && m->GetHooks().moveCursor;
});
QV_SEAM("InputMan.pointerLeft", [] {
  InputMan* m = InputMan::GetInstance();
  return m && m->GetHooks().pointerLeft;
});
QV_SEAM("InputMan.gameScreenOpen", [] {
  InputMan* m = InputMan::GetInstance();
  return m && m->GetHooks().gameScreenOpen;
});
QV_SEAM("InputMan.quit", [] {
  InputMan* m = InputMan::GetInstance();
  return m && m->GetHooks().quit;
});
QV_SEAM("InputMan.invalidateImeIndicator", [] {
  InputMan* m = InputMan::GetInstance();
  return m && m->GetHooks().invalidateImeIndicator;
});
