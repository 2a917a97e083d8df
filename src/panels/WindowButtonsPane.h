#pragma once
// The window button row of the game screen: options, board, users and the
// emoticon, with their keys Q W E R, and T, F3 and F4 for the town map, the
// macro dialog and the game settings. The board and the users list work
// only online and answer with a notice. The row hears input above every
// modal dialog, where only the options menu stays reachable.
#include <cstdint>

#include "core/LObject.h"
#include "panes/Pane.h"

class EmoticonSelectPane;

class WindowButtonsPane : public Pane, public Singleton<WindowButtonsPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kButtons = 4;
  static constexpr int32_t kEmoticonButton = 3;
  static constexpr int32_t kAlertStyle = 15;
  static constexpr uint8_t kKeyF3 = 0x87;
  static constexpr uint8_t kKeyF4 = 0x88;
  static constexpr const char* kBoardNotice = "게시판 기능은 온라인에서만 사용가능합니다.";
  static constexpr const char* kUsersNotice = "유저 리스트 기능은 온라인에서만 사용가능합니다.";

  // Attached at its place under root (the game screen's root pane) and
  // registered; makes the user count window and the emoticon chooser.
  explicit WindowButtonsPane(Pane* root);
  ~WindowButtonsPane() override;

  // Called by the windows the row opened when they close.
  void ClearPressedButton();
  // The player's emoticon changed.
  void InvalidateEmoticonButton();
  // The button's action (also the keys').
  void OpenWindow(int8_t button);

  // The button under a point of the row, -1 for none; its rectangle.
  int8_t HitTest(int32_t v, int32_t h) const;
  static Rect ButtonRect(int32_t button);

  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  void Draw() override;

  int8_t PressedButton() const { return pressed_; }
  Pane* UserCountWindow() const { return users_.Get(); }
  EmoticonSelectPane* EmoticonChooser() const;

 private:
  void Press(int8_t button);

  int8_t pressed_ = -1;
  LiveRef<Pane> users_;
  LiveRef<Pane> chooser_;  // an EmoticonSelectPane
};
