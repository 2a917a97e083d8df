// The text-input menu: an optional prompt, and the fixed answer to answer
// id 0.
#include "Adventure/ZA_TextInputMerchantMenu.h"

#include "Adventure/ZA_ServerServices.h"
#include "packet/pck_writer.h"

ZA_TextInputMerchantMenu::ZA_TextInputMerchantMenu(const ZA_Object* speaker, const char* title, const char* prompt)
    : ZA_MerchantMenu(kTextInput, speaker, title) {
  // Setting the prompt here replaces the base's kTextInput with kTextInputWithPrompt whenever the
  // prompt is not empty.
  SetPrompt(prompt);
}

void ZA_TextInputMerchantMenu::SetPrompt(const char* prompt) {
  // A null prompt counts as empty; the limit keeps the length within the one byte WriteBody
  // writes.
  prompt_ = FitText(prompt ? prompt : "", kMaxPromptBytes);
  SetType(prompt_.empty() ? kTextInput : kTextInputWithPrompt);
}

uint32_t ZA_TextInputMerchantMenu::WriteBody(pck_writer& out) const {
  const size_t start = out.Size();
  if (GetType() == kTextInputWithPrompt) {
    out.PutU8(static_cast<uint8_t>(prompt_.size()));
    out.PutBytes(prompt_.data(), prompt_.size());
  }
  // The one answer entry, id 0, the only id HandleReply acts on.
  out.PutU16(0);
  return static_cast<uint32_t>(out.Size() - start);
}

uint32_t ZA_TextInputMerchantMenu::HandleReply(const uint8_t*, uint32_t, int16_t answer) {
  ZA_ServerServices* services = ZA_ServerServices::Get();
  // The reply bytes are ignored; without services nothing is sent, and the result is 0 in every
  // case.
  if (answer == 0 && services) services->SendMessage(kAnswerMessageType, kCorrectAnswerText);
  return 0;
}
