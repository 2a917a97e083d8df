#pragma once
// The text questions (menu types 2 and 3): the speaker's text, a prompt, an
// input line and OK, return and close on the stacked pictures of
// "lmerc.txt" with one middle row. OK answers with the typed text and the
// menu id; the argumented question (type 3) sends its argument with it.
#include <cstdint>
#include <string>

#include "dialogs/MerchantDialogPane.h"

class TextEditControlPane;

class TextInputMenuDialog : public MerchantDialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kFrameStyle = 2;
  static constexpr int32_t kPromptControl = 2;
  static constexpr int32_t kFieldControl = 3;
  static constexpr int32_t kOkControl = 4;
  static constexpr int32_t kReturnControl = 5;
  static constexpr int32_t kCloseControl = 6;
  // The prompt's text in the message table.
  static constexpr int32_t kPromptMessage = 22;
  // An answer travels behind a one-byte length.
  static constexpr int16_t kMaxAnswerBytes = 255;
  static constexpr uint32_t kMaxArgumentBytes = 255;

  // payload: the whole 0x2F packet. The rectangle gives nothing: the dialog
  // is as large as its pictures, and Open centres it.
  TextInputMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length, int32_t frameStyle);
  ~TextInputMenuDialog() override;

  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateControls() override;

  // The typed text, at most 255 bytes, answered.
  void Submit();
  // False when the packet was too short for the question; never shown.
  bool IsBuilt() const { return built_; }
  uint16_t MenuId() const { return menuId_; }
  TextEditControlPane* Field() const;

 protected:
  struct Argumented {};
  TextInputMenuDialog(const uint8_t* payload, uint32_t length, int32_t frameStyle, Argumented);
  virtual void SendReply(const std::string& text);
  std::string argument_;

 private:
  void Build(const uint8_t* payload, uint32_t length, bool argumented);

  bool built_ = false;
};

class ArgumentedTextInputMenuDialog : public TextInputMenuDialog {
 public:
  DECLARE_CLASSINFO()

  ArgumentedTextInputMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length, int32_t frameStyle);
  ~ArgumentedTextInputMenuDialog() override;

  const std::string& Argument() const { return argument_; }

 protected:
  void SendReply(const std::string& text) override;
};
