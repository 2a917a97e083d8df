#pragma once
#include <string>
#include <vector>

#include "Adventure/ZA_MerchantMenu.h"

// A menu of text options. The answer id picks an option, whose text comes
// back to the player as a system message; with no options (the outcome of a
// purchase) every answer is ignored. With a prompt the client shows it above
// the options (type 1), without one the menu is type 0.
class ZA_TextMerchantMenu : public ZA_MerchantMenu {
 public:
  // Options and the prompt travel with a length the client reads as a
  // signed byte.
  static constexpr size_t kMaxOptionBytes = 127;
  static constexpr uint8_t kAnswerMessageType = 3;

  ZA_TextMerchantMenu(const ZA_Object* speaker, const char* title, const char* prompt);

  // Appends a copy, cut at kMaxOptionBytes on a character boundary; none
  // appends an empty option.
  void AddOption(const char* text);
  // Null for an index outside the options.
  const char* GetOption(int32_t index) const;
  int32_t GetOptionCount() const { return static_cast<int32_t>(options_.size()); }
  void ClearOptions() { options_.clear(); }
  // Sets the type too: 0 for an empty prompt, 1 otherwise.
  void SetPrompt(const char* prompt);
  const std::string& GetPrompt() const { return prompt_; }

  uint32_t WriteBody(pck_writer& out) const override;
  uint32_t HandleReply(const uint8_t* reply, uint32_t length, int16_t answer) override;

 private:
  std::vector<std::string> options_;
  std::string prompt_;
};
