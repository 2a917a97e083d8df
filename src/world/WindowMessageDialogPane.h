#pragma once
// The message window of server messages 8, 9 and 10: a scrolling read-only
// text with a close button (style 0), or a plain text on wood that Enter or
// Escape closes (style 1). Several may be open at once; each lives until
// its first control is activated.
#include <cstdint>
#include <string>

#include "panes/DialogPane.h"

class TextEditPane;

class WindowMessageDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr Rect kMapFrame{60, 140, 240, 500};
  static constexpr int32_t kCloseButton = 3;
  static constexpr const char* kWoodImage = "woodbk.epf";
  static constexpr int32_t kCell = 12;

  enum Style : uint8_t { kScrolling = 0, kPlain = 1 };

  // length bytes of text (the packet's own count, already cut to the bytes
  // present); attached to the back pane, or to the main menu without one.
  WindowMessageDialogPane(const Rect& frame, const uint8_t* text, uint32_t length, uint8_t style);
  ~WindowMessageDialogPane() override;

  void OnControlEvent(int32_t index, int32_t code) override;
  void Close();

  int32_t Columns() const { return columns_; }
  int32_t Rows() const { return rows_; }
  const std::string& Text() const { return text_; }
  // The scrolling style's editor; null in the plain style.
  TextEditPane* Editor() const { return editor_; }

 private:
  std::string text_;
  int32_t columns_ = 0;
  int32_t rows_ = 0;
  TextEditPane* editor_ = nullptr;
  bool closed_ = false;
};
