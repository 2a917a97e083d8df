// The text menu: options written with their indexes, and the chosen one
// echoed as a system message.
#include "Adventure/ZA_TextMerchantMenu.h"

#include <algorithm>

#include "Adventure/ZA_ServerServices.h"
#include "packet/pck_writer.h"

ZA_TextMerchantMenu::ZA_TextMerchantMenu(const ZA_Object* speaker, const char* title, const char* prompt)
    : ZA_MerchantMenu(kTextMenu, speaker, title) {
  SetPrompt(prompt);
}

void ZA_TextMerchantMenu::AddOption(const char* text) {
  // A null text still appends an empty option, so later indexes stay where they were.
  options_.emplace_back(FitText(text ? text : "", kMaxOptionBytes));
}

const char* ZA_TextMerchantMenu::GetOption(int32_t index) const {
  // Negative answers from the signed reply fall outside here and give null.
  if (index < 0 || index >= GetOptionCount()) return nullptr;
  return options_[static_cast<size_t>(index)].c_str();
}

void ZA_TextMerchantMenu::SetPrompt(const char* prompt) {
  // The prompt shares the options' limit because it travels with the same length byte.
  prompt_ = FitText(prompt ? prompt : "", kMaxOptionBytes);
  SetType(prompt_.empty() ? kTextMenu : kTextMenuWithPrompt);
}

uint32_t ZA_TextMerchantMenu::WriteBody(pck_writer& out) const {
  const size_t start = out.Size();
  if (GetType() == kTextMenuWithPrompt) {
    out.PutU8(static_cast<uint8_t>(prompt_.size()));
    out.PutBytes(prompt_.data(), prompt_.size());
  }
  // The count travels in one byte; options past 255 are not offered.
  const size_t count = std::min<size_t>(options_.size(), 0xFF);
  out.PutU8(static_cast<uint8_t>(count));
  for (size_t i = 0; i < count; ++i) {
    out.PutU8(static_cast<uint8_t>(options_[i].size()));
    out.PutBytes(options_[i].data(), options_[i].size());
    // Each option carries its index as its answer id, which HandleReply maps back through
    // GetOption.
    out.PutU16(static_cast<uint16_t>(i));
  }
  return static_cast<uint32_t>(out.Size() - start);
}

uint32_t ZA_TextMerchantMenu::HandleReply(const uint8_t*, uint32_t, int16_t answer) {
  ZA_ServerServices* services = ZA_ServerServices::Get();
  // An unknown answer or absent services sends nothing.
  if (const char* option = GetOption(answer); option && services) services->SendMessage(kAnswerMessageType, option);
  return 0;
}
