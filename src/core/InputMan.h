#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/LObject.h"
#include "platform/Window.h"

// Everything typed or pointed at passes through here on its way from the
// main window to the event manager: mouse and keys, characters, and the
// input method's composition and result texts. It also starts and stops the
// platform's text input while a text editor has the focus, and remembers
// which editor that is.
class InputMan : public LObject, public Singleton<InputMan> {
  DECLARE_CLASSINFO()

 public:
  static constexpr size_t kCompositionCapacity = 1024;

  // The text editor side of the focus hand-over; the pane toolkit's text
  // editor implements it.
  class Editor {
   public:
    virtual ~Editor() = default;
    virtual LObject* EditorObject() = 0;  // for the liveness test
    virtual void EndImeInput() = 0;
    virtual void UpdateImeMode() = 0;
  };

  struct Hooks {
    std::function<void(int32_t v, int32_t h)> moveCursor;  // the software cursor
    std::function<void()> pointerLeft;                     // the software cursor goes until the next move
    std::function<bool()> gameScreenOpen;                  // Alt+F4 becomes Alt+Q there
    std::function<void()> quit;                            // Alt+F4 elsewhere
    std::function<void()> invalidateImeIndicator;
  };

  InputMan();
  ~InputMan() override;

  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  const Hooks& GetHooks() const { return hooks_; }

  // Offers one window event; false when it was consumed here.
  bool HandleWindowEvent(const plat::WindowEvent& event);

  // Input-method control; takes effect at once on this platform.
  void PostEnableIme();
  void PostDisableIme();
  int PostCancelComposition();
  void PostSetNativeMode(bool on);
  bool IsNativeMode() const { return (conversionMode_ & 1) != 0; }
  bool IsAttached() const { return attached_ != 0; }
  bool IsComposing() const { return composing_ != 0; }

  // Where the input method shows its window: the caret of the focused editor.
  void SetCaretRect(int32_t x, int32_t y, int32_t w, int32_t h);

  Editor* SetTextEditPane(Editor* editor);
  Editor* GetTextEditPane() const { return focusedEditor_; }
  uint32_t SwapEditFlag(uint32_t flag);

  const char* CompositionText() const { return compositionText_.c_str(); }

  bool enterAsText = false;

 private:
  void Attach();
  void Detach();
  void OnKeyDown(uint16_t scan, uint32_t time);
  void OnText(const std::string& text, uint32_t time);
  void OnComposition(const std::string& text, uint32_t time);
  void OnMouse(const plat::WindowEvent& event);

  Hooks hooks_;
  uint32_t composing_ = 0;
  uint32_t editFlag_ = 0;
  std::string compositionText_;
  uint32_t conversionMode_ = 0;
  uint32_t attached_ = 0;
  uint32_t openStatus_ = 0;
  uint32_t savedConversion_ = 0;
  Editor* focusedEditor_ = nullptr;
  LObject* focusedObject_ = nullptr;
  uint64_t focusedSerial_ = 0;
  int32_t caret_[4] = {0, 0, 1, 12};
};
