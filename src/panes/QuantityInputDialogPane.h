#pragma once
#include <cstdint>

#include "core/LObject.h"
#include "panes/DialogPane.h"

// Asks the player for a number: a prompt, a one-line field, OK and Cancel,
// laid out by "lshop1.txt". On OK the first run of digits typed goes back
// to the pane that opened the dialog as a zero-delay timer (the opener's
// timer id, the number, the opener's extra value); nothing is sent to the
// server.
class QuantityInputDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lshop1.txt";
  static constexpr int32_t kReadBytes = 128;
  // Controls.
  static constexpr int32_t kOk = 0;
  static constexpr int32_t kCancel = 1;
  static constexpr int32_t kPrompt = 2;
  static constexpr int32_t kField = 3;

  // owner may be null (then OK only closes the dialog).
  QuantityInputDialogPane(const char* prompt, Pane* owner, int32_t timerId, int32_t extraValue);
  ~QuantityInputDialogPane() override;

  void OnControlEvent(int32_t index, int32_t code) override;

  // The first run of decimal digits in text, held at the largest i32 when
  // it is longer; false when the text has no digit.
  static bool ReadQuantity(const char* text, int32_t* out);

  Pane* Owner() const { return owner_.Get(); }

 private:
  void Close();

  LiveRef<Pane> owner_;
  int32_t timerId_;
  int32_t extraValue_;
  bool closed_ = false;
};
