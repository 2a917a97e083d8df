#pragma once
#include <cstdint>

#include "panes/Pane.h"

// The base of every control a dialog holds. A control is a child pane of its
// dialog but never an input handler: the dialog hit-tests it, drives its
// visual state and focus, and hands it the events meant for it.
class ControlPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  // Type codes.
  static constexpr uint8_t kButton = 0;
  static constexpr uint8_t kRadioGroup = 1;
  static constexpr uint8_t kScrollableHost = 2;
  static constexpr uint8_t kTextField = 3;
  static constexpr uint8_t kStaticText = 4;
  static constexpr uint8_t kPicture = 5;
  static constexpr uint8_t kProgressBar = 10;

  // Hit codes, which are also the visual states: a control shows itself
  // pressed while its state is the code of the part being pressed.
  static constexpr uint8_t kHitNone = 6;
  static constexpr uint8_t kHitButton = 7;
  static constexpr uint8_t kHitScrollableHost = 8;
  static constexpr uint8_t kHitTextField = 9;
  static constexpr uint8_t kHitRadioItem = 0x40;  // + the item number
  static constexpr uint8_t kHitDisabled = 0x80;   // added by the dialog
  static constexpr uint8_t kStateNormal = kHitNone;

  // rect, when given, is the frame in the dialog's coordinates.
  ControlPane(uint8_t typeCode, const Rect* rect);

  virtual void SetState(uint8_t state);
  virtual void Enable();
  virtual void Disable();
  virtual void LoseFocus() {}
  virtual void GainFocus() {}
  // p is relative to the control.
  virtual uint8_t HitTest(Point p) const;

  void SetActive(uint8_t active) { active_ = active; }
  // A dialog may keep a button out of the Tab order.
  void SetFocusable(uint8_t on) { focusable_ = on; }

  uint8_t TypeCode() const { return typeCode_; }
  bool IsFocusable() const { return focusable_ != 0; }
  bool TakesEnter() const { return takesEnter_ != 0; }
  bool IsEnabled() const { return enabled_ != 0; }
  uint8_t State() const { return state_; }
  bool IsActive() const { return active_ != 0; }

 protected:
  void SetTypeCode(uint8_t code) { typeCode_ = code; }
  void SetTakesEnter(uint8_t on) { takesEnter_ = on; }
  // The stores behind the virtual operations, for subclasses that redraw
  // differently.
  void StoreState(uint8_t state) { state_ = state; }
  void StoreEnabled(uint8_t on) { enabled_ = on; }

 private:
  uint8_t typeCode_;
  uint8_t focusable_ = 0;
  uint8_t takesEnter_ = 0;
  uint8_t enabled_ = 1;
  uint8_t state_ = kStateNormal;
  uint8_t active_ = 1;
};
