#pragma once
// The message dialogs that ask the player to type an answer. Built so far:
// the simple text dialog (type 5), a prompt, a one-line field and a note
// in the standard dialog frame; sending says the three aloud first.
#include <cstdint>
#include <string>

#include "panes/MessageDialogBase.h"

class SimpleTextMessageDialog : public MessageDialogBase {
 public:
  DECLARE_CLASSINFO()

  // Controls, in order.
  static constexpr int32_t kPrevious = 0;
  static constexpr int32_t kSend = 1;
  static constexpr int32_t kClose = 2;
  static constexpr int32_t kPrompt = 3;
  static constexpr int32_t kField = 4;
  static constexpr int32_t kNote = 5;
  static constexpr int32_t kWidth = 240;
  static constexpr int32_t kHeight = 102;

  // Builds, places and shows the dialog of a read packet of type 5.
  explicit SimpleTextMessageDialog(const MessageDialogPacket& packet);

  void OnControlEvent(int32_t index, int32_t code) override;

  // The field's text as the answer carries it: at most 255 bytes, cut at
  // a character.
  std::string TypedText() const;
};
