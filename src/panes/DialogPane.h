#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "panes/Pane.h"

class ControlPane;

// The base of every dialog. A dialog owns an ordered list of controls,
// attached as its children but never registered for input: it receives
// every mouse, key and input-method event itself and routes it. On top of
// the routing it keeps a focus control (Tab, Shift+Tab), a default control
// (Enter, Space) and a cancel control (Escape, a right press), counts a
// click only when the left button is released over the part it pressed,
// and can be dragged by a free spot of its surface. Subclasses react to
// their controls in OnControlEvent.
//
// Control indices are positions in the list; -1 means none. A stored index
// that no longer names a control (after RemoveControl) acts as none.
class DialogPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kNoControl = -1;
  // The hit code of a dialog that has never had a control.
  static constexpr uint8_t kHitNoList = 0xFF;
  static constexpr uint8_t kKeyTab = 0x09;
  static constexpr uint8_t kKeyEnter = 0x0D;
  static constexpr uint8_t kKeyEscape = 0x1B;
  static constexpr uint8_t kKeySpace = 0x20;
  static constexpr const char* kBackImage = "DlgBack.epf";
  static constexpr uint8_t kNamedBackColour = 24;
  static constexpr int32_t kBackTilingMode = 0;

  DialogPane(const char* title, int32_t copyMode, uint8_t takesAllMouse);
  ~DialogPane() override;

  // Reacts to a control: code 7 is a click, or Enter, Space or Escape
  // activating the default or cancel control.
  virtual void OnControlEvent(int32_t index, int32_t code);
  virtual void DrawFrame();
  virtual void DrawFramePieces();
  virtual void SetFocusControl(int32_t index);
  // Subclasses enable and disable their controls here; runs after every
  // routed event.
  virtual void UpdateControls() {}

  bool WantsImeInput() const override;
  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event&) override { return false; }
  bool OnImeEvent(Event& event) override;
  void Draw() override;

  // The dialog owns the control from now on.
  void AddControl(ControlPane* control);
  // Takes the entry out of the list without deleting or detaching the
  // control; later controls move down one index.
  void RemoveControl(int32_t index);
  int32_t GetControlCount() const { return static_cast<int32_t>(controls_.size()); }
  // Null for an index that names no control.
  ControlPane* GetControl(int32_t index) const;

  void SetDefaultControl(int32_t index) { default_ = index; }
  void SetCancelControl(int32_t index) { cancel_ = index; }
  void ActivateDefaultControl();
  void ActivateCancelControl();
  void FocusNextControl();
  void FocusPreviousControl();
  // p is relative to the dialog; indexOut (may be null) gets the control.
  uint8_t HitTestControls(Point p, int32_t* indexOut) const;

  // In the parent's coordinates; the dialog may not leave it while dragged.
  void SetDragRect(const Rect& r);
  void ClearDragRect() { hasDragRect_ = 0; }
  void SetDraggable(int32_t on) { draggable_ = on; }
  void SetPassesUnhandledKeys(uint8_t on) { passesUnhandledKeys_ = on; }
  // Copied into every control added after it.
  void SetActiveFlag(uint8_t on) { active_ = on; }
  void SetTitle(const char* title);
  const std::string& GetTitle() const { return title_; }
  // The dialog's own background, frame 0 of the named picture of the main
  // archive (SetBackgroundImage) or of the interface archive
  // (SetGuiBackground); without one it draws the standard back and frame.
  void SetBackgroundImage(const char* name);
  void SetGuiBackground(const char* name);
  void RefreshDefaultButton();

  int32_t GetFocusControl() const { return Named(focus_); }
  int32_t GetDefaultControl() const { return Named(default_); }
  int32_t GetCancelControl() const { return Named(cancel_); }
  int32_t GetHotControl() const { return Named(hot_); }
  bool IsDragging() const { return dragging_ != 0; }
  bool IsPressing() const { return pressed_ != 0; }
  const std::string& GetBackgroundName() const { return backgroundName_; }

 protected:
  void SetHotControl(int32_t index, uint8_t code);
  void ForwardMouseEvent(Event& event, int32_t index);

 private:
  // The index when it names a control, else -1.
  int32_t Named(int32_t index) const { return GetControl(index) ? index : kNoControl; }
  bool InBounds(Point p) const;
  // Where the Tab cycle stops, searching from the focus control.
  int32_t TabTarget(bool forward) const;
  void DragTo();
  bool OnOrdinaryKey(Event& event);

  uint8_t passesUnhandledKeys_ = 0;
  uint8_t active_ = 1;
  std::string title_;
  bool hasControlList_ = false;
  std::vector<ControlPane*> controls_;
  int32_t default_ = kNoControl;
  int32_t cancel_ = kNoControl;
  uint8_t dragging_ = 0;
  Point dragAnchor_;
  int32_t focus_ = kNoControl;
  uint8_t pressed_ = 0;
  int32_t pressedControl_ = kNoControl;
  uint8_t pressedCode_ = 0;
  int32_t hot_ = kNoControl;
  uint8_t hotCode_ = 0;
  uint8_t takesAllMouse_;
  uint8_t hasDragRect_ = 0;
  Rect dragRect_;
  std::string backgroundName_;
  PixMap background_;
  int32_t draggable_ = 1;
};
