#pragma once
#include <string>

#include "Adventure/ZA_MerchantMenu.h"

// A question the player answers by typing a text. Answer id 0 is told it
// was right; the typed text itself is never examined. With a prompt the
// menu is type 3, without one type 2.
class ZA_TextInputMerchantMenu : public ZA_MerchantMenu {
 public:
  static constexpr size_t kMaxPromptBytes = 127;
  static constexpr const char* kCorrectAnswerText = "Correct Answer!";
  static constexpr uint8_t kAnswerMessageType = 3;

  ZA_TextInputMerchantMenu(const ZA_Object* speaker, const char* title, const char* prompt);

  // Sets the type too: 2 for an empty prompt, 3 otherwise.
  void SetPrompt(const char* prompt);
  const std::string& GetPrompt() const { return prompt_; }

  uint32_t WriteBody(pck_writer& out) const override;
  uint32_t HandleReply(const uint8_t* reply, uint32_t length, int16_t answer) override;

 private:
  std::string prompt_;
};
