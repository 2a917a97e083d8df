// Showing the character dialog pages and routing the player's answers.
#include "Adventure/ZA_Pursuit.h"

#include "Adventure/ZA_AdventureRules.h"
#include "Adventure/ZA_PursuitMessage.h"

ZA_Pursuit::ZA_Pursuit() = default;

ZA_Pursuit::~ZA_Pursuit() = default;

// Each rules context owns one pursuit, and this returns null while there is no context.
ZA_Pursuit* ZA_Pursuit::GetInstance() {
  ZA_AdventureRules* rules = ZA_AdventureRules::GetInstance();
  return rules ? &rules->Pursuit() : nullptr;
}

// The text page is made on first use and then reused. Every call overwrites its speaker, options
// and text before it is resent.
int16_t ZA_Pursuit::ShowBasicMessage(const ZA_Object* speaker, uint8_t optionA, uint8_t optionB, const char* text) {
  if (!textPage_) textPage_ = std::make_unique<ZA_BasicPursuitMessage>();
  textPage_->SetSpeaker(speaker);
  textPage_->SetOptions(optionA, optionB);
  textPage_->SetText(text);
  Present(*textPage_);
  return static_cast<int16_t>(ZA_PursuitMessage::kDialogId);
}

int16_t ZA_Pursuit::ShowMenuMessage(const ZA_Object* speaker, const char* message, int32_t count,
                                    const char* const* entries) {
  if (!menuPage_) menuPage_ = std::make_unique<ZA_MenuPursuitMessage>();
  menuPage_->SetSpeaker(speaker);
  // Menu pages always carry both options as 0.
  menuPage_->SetOptions(0, 0);
  menuPage_->SetText(message);
  menuPage_->SetEntries(count, entries);
  Present(*menuPage_);
  return static_cast<int16_t>(ZA_PursuitMessage::kDialogId);
}

// TakeOverWait has to run while current_ still names the old page, so that the input state it
// saved moves over. Send comes last, and it then sees the page awaiting and keeps that state.
void ZA_Pursuit::Present(ZA_PursuitMessage& page) {
  if (current_) page.TakeOverWait(*current_);
  current_ = &page;
  page.Send();
}

// Only a page that is current gets the reply. The result is 1 whatever the page does with it.
uint32_t ZA_Pursuit::HandleReply(const uint8_t* packet, size_t length) {
  if (!current_ || !packet || length < ZA_PursuitMessage::kReplyDataOffset) return 0;
  current_->ReadReply(packet, length);
  return 1;
}

// Unlike Present, this hands over no wait state and sends nothing.
ZA_PursuitMessage* ZA_Pursuit::SetCurrent(ZA_PursuitMessage* page) {
  ZA_PursuitMessage* previous = current_;
  current_ = page;
  return previous;
}

// When the page still awaits its answer, sending it again keeps the input state it saved first.
void ZA_Pursuit::ResendCurrent() {
  if (current_) current_->Send();
}
