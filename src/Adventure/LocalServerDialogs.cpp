// The script operations that make characters talk to the player in dialog
// pages, and the player's answers to them (client packet 0x3A).
#include "Adventure/LocalServer.h"
#include "Adventure/ZA_Pursuit.h"

int32_t LocalServer::ZidedWindow(uint32_t id, int32_t flags, int32_t, const char* message) {
  ZA_Object* speaker = FindObject(id);
  ZA_Pursuit* pursuit = ZA_Pursuit::GetInstance();
  if (!speaker || !pursuit) return 0;
  const auto optionA = static_cast<uint8_t>(flags & 1);
  const auto optionB = static_cast<uint8_t>((flags >> 1) & 1);
  return pursuit->ShowBasicMessage(speaker, optionA, optionB, message);
}

int32_t LocalServer::AskMenu(uint32_t id, const char* question, int32_t count, const char* const* options) {
  ZA_Object* speaker = FindObject(id);
  ZA_Pursuit* pursuit = ZA_Pursuit::GetInstance();
  if (!speaker || !pursuit) return 0;
  return pursuit->ShowMenuMessage(speaker, question, count, options);
}

uint32_t LocalServer::OnDialogReply(pck_reader&, const uint8_t* bytes, uint32_t length) {
  ZA_Pursuit* pursuit = ZA_Pursuit::GetInstance();
  return pursuit ? pursuit->HandleReply(bytes, length) : 0;
}
