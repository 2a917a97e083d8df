#pragma once
// The message dialogs that ask the player to type an answer: the text
// dialog (type 4), the speaker's portrait and text in the NPC dialog frame
// over a prompt, a field as wide as the allowed length and a note; and the
// simple text dialog (type 5), the prompt, field and note alone in the
// standard dialog frame, which says the three aloud when sending.
#include <cstdint>
#include <string>

#include "panes/MessageDialogBase.h"

class TextMessageDialog : public MessageDialogBase {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kPrevious = 0;
  static constexpr int32_t kSend = 1;
  static constexpr int32_t kClose = 2;

  // Builds, places and shows the dialog of a read packet of type 4.
  explicit TextMessageDialog(const MessageDialogPacket& packet);

  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;

  // The field follows the portrait, which a picture may not have.
  int32_t FieldIndex() const { return field_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 private:
  int32_t field_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// The field's text as the answer carries it: at most 255 bytes, cut at a
// character.
std::string MessageDialogTypedText(const ControlPane* field);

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
