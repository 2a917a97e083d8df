// Building, sending and answering the character dialog pages.
#include "Adventure/ZA_PursuitMessage.h"

#include <algorithm>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_Object.h"
#include "Adventure/script/ZA_Script.h"
#include "core/ByteOrder.h"
#include "link/DeliverServerPacket.h"
#include "link/LinkLog.h"
#include "packet/Opcodes.h"
#include "packet/pck_writer.h"
#include "platform/CodePage.h"

void ZA_PursuitMessage::SetSpeaker(const ZA_Object* speaker) {
  if (!speaker) {
    speakerId_ = 0;
    speakerKind_ = 0;
    picture_ = 0;
    return;
  }
  speakerKind_ = dynamic_cast<const ZA_HumanObject*>(speaker) ? kHumanSpeaker : 0;
  speakerId_ = speaker->GetId();
  picture_ = static_cast<uint16_t>(speaker->GetSpriteNumber());
}

std::vector<uint8_t> ZA_PursuitMessage::BuildPacket() const {
  std::vector<uint8_t> bytes;
  bytes.reserve(64);
  pck_writer out(bytes, static_cast<uint32_t>(kMaxPacketBytes));
  out.PutU8(ServerOp::MessageDialog);
  out.PutU8(GetDialogType());
  out.PutU8(speakerKind_);
  out.PutU32(speakerId_);
  out.PutU8(0);
  out.PutU16(picture_);
  out.PutU8(0);
  out.PutU8(0);
  out.PutU24(0);  // not read by the client
  out.PutU16(kDialogId);
  out.PutU16(kPage);
  out.PutU8(optionA_);
  out.PutU8(optionB_);
  WriteBody(out);
  // The texts are cut to their fields, so the bound always holds.
  if (out.Failed()) {
    LinkLog("dialog page: packet over %zu bytes, not sent", kMaxPacketBytes);
    return {};
  }
  return bytes;
}

void ZA_PursuitMessage::Send() {
  const std::vector<uint8_t> packet = BuildPacket();
  if (!packet.empty()) DeliverServerPacket(packet.data(), static_cast<uint32_t>(packet.size()));
  LocalServer* server = LocalServer::GetInstance();
  if (!server) return;
  const uint8_t previous = server->SetUserInputBlocked(0);
  // Only the first page before an answer saw the scene's own state; later
  // ones would save the freed input and leave a blocked scene open.
  if (!awaitingReply_) savedInputBlock_ = previous;
  awaitingReply_ = true;
}

void ZA_PursuitMessage::TakeOverWait(ZA_PursuitMessage& previous) {
  if (&previous == this || !previous.awaitingReply_) return;
  savedInputBlock_ = previous.savedInputBlock_;
  awaitingReply_ = true;
  previous.awaitingReply_ = false;
}

void ZA_PursuitMessage::ReadReply(const uint8_t* packet, size_t length) {
  if (!packet || length < kReplyDataOffset) return;
  // A second answer (the client may have several dialogs open) must not undo
  // what the scene did with the input since the first.
  if (awaitingReply_) {
    awaitingReply_ = false;
    if (LocalServer* server = LocalServer::GetInstance()) server->SetUserInputBlocked(savedInputBlock_);
  }
  const uint16_t answer = Load16<ByteOrder::kBig>(packet + kAnswerOffset);
  OnReply(answer, packet + kReplyDataOffset, length - kReplyDataOffset);
}

void ZA_PursuitMessage::PostDialogEvent(int32_t kind, int32_t value) {
  LocalServer* server = LocalServer::GetInstance();
  if (!server) return;
  const ZA_SCRIPT_EVENT event = kind == ZA_SCRIPT_EVENT::kMenu ? ZA_SCRIPT_EVENT::Menu(kDialogId, value)
                                                               : ZA_SCRIPT_EVENT::HelperWindow(kDialogId, value);
  server->PostScriptEvent(&event);
}

// ---- the text page ----------------------------------------------------------

void ZA_BasicPursuitMessage::SetText(const char* text) {
  text_ = text ? std::string(plat::CutText(text, kMaxTextBytes)) : std::string();
}

size_t ZA_BasicPursuitMessage::WriteBody(pck_writer& out) const {
  if (text_.empty()) return 0;
  const size_t before = out.Size();
  out.PutString16(text_);
  return out.Size() - before;
}

int32_t ZA_BasicPursuitMessage::OnReply(uint16_t answer, const uint8_t*, size_t) {
  // Below the page: back; the page itself: closed; beyond it: next.
  const int32_t value = answer < kPage ? 0 : answer == kPage ? 2 : 1;
  PostDialogEvent(ZA_SCRIPT_EVENT::kHelperWindow, value);
  return 0;
}

// ---- the menu page ----------------------------------------------------------

void ZA_MenuPursuitMessage::SetEntries(int32_t count, const char* const* texts) {
  entries_.clear();
  if (count < 1 || !texts) return;
  const int32_t n = std::min(count, kMaxEntries);
  entries_.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const char* text = texts[i];
    entries_.emplace_back(text ? plat::CutText(text, kMaxEntryBytes) : std::string_view());
  }
}

size_t ZA_MenuPursuitMessage::WriteBody(pck_writer& out) const {
  const size_t before = out.Size();
  ZA_BasicPursuitMessage::WriteBody(out);
  out.PutU8(static_cast<uint8_t>(entries_.size()));
  for (const std::string& entry : entries_) out.PutString8(entry);
  return out.Size() - before;
}

int32_t ZA_MenuPursuitMessage::OnReply(uint16_t answer, const uint8_t* data, size_t size) {
  if (answer < kPage) return 0;
  if (answer == kPage) {
    // Closed without a choice: the scripts take the last entry.
    if (ZA_Script_Manager::GetInstance() && !entries_.empty())
      PostDialogEvent(ZA_SCRIPT_EVENT::kMenu, static_cast<int32_t>(entries_.size()));
    return 0;
  }
  // A choice: form 1 and the entry's number.
  if (size < 2 || data[0] != 1) return 1;
  PostDialogEvent(ZA_SCRIPT_EVENT::kMenu, static_cast<int8_t>(data[1]));
  return 2;
}
