// Building and sending the message dialogs' answers.
#include "panes/MessageDialogReply.h"

#include "link/Socket.h"
#include "packet/Opcodes.h"
#include "packet/pck_writer.h"
#include "panes/MessageDialogPacket.h"

namespace {

// The longest answer: the text form with 255 bytes, and the writer's room.
constexpr uint32_t kMessageReplyCapacity = 12 + 255;

// Nothing goes out when there is no link or the writer overflowed its buffer. The length is sent
// as a 16-bit count.
bool SendMessageReplyBytes(const pck_writer& w, const uint8_t* buffer) {
  Socket* link = Socket::GetLink();
  if (!link || w.Failed()) return false;
  link->SendPacket(buffer, static_cast<int16_t>(w.Length()));
  return true;
}

}  // namespace

MessageDialogReply::MessageDialogReply(const MessageDialogPacket& packet)
    : MessageDialogReply(packet.kind, packet.objectId, packet.dialogId, packet.page) {}

// Opcode, kind, object id, dialog id and page make the 10 bytes of kPlainSize.
void MessageDialogReply::PutAnswerHead(pck_writer& w, uint16_t page) const {
  w.PutU8(ClientOp::DialogAnswer);
  w.PutU8(kind_);
  w.PutU32(objectId_);
  w.PutU16(dialogId_);
  w.PutU16(page);
}

// The page field itself carries the answer: the previous page, the next page or the same page.
bool MessageDialogReply::SendPlain(uint16_t answer) const {
  uint8_t buffer[kMessageReplyCapacity];
  pck_writer w(buffer);
  PutAnswerHead(w, answer);
  return SendMessageReplyBytes(w, buffer);
}

// The head with the next page, then form 1 and the number, makes 12 bytes (kChoiceSize).
bool MessageDialogReply::Choose(uint8_t number) const {
  uint8_t buffer[kMessageReplyCapacity];
  pck_writer w(buffer);
  PutAnswerHead(w, static_cast<uint16_t>(page_ + 1));
  w.PutU8(1);
  w.PutU8(number);
  return SendMessageReplyBytes(w, buffer);
}

// The 10-byte head, the form byte, the length byte and up to 255 bytes of text fill the 267-byte
// buffer exactly.
bool MessageDialogReply::SendText(std::string_view text) const {
  uint8_t buffer[kMessageReplyCapacity];
  pck_writer w(buffer);
  PutAnswerHead(w, static_cast<uint16_t>(page_ + 1));
  w.PutU8(2);
  w.PutString8(text);
  return SendMessageReplyBytes(w, buffer);
}

// Opcode, mode and length byte take 3 bytes, leaving 255 for the text.
bool MessageDialogReply::Say(std::string_view text) {
  uint8_t buffer[3 + 255];
  pck_writer w(buffer);
  w.PutU8(ClientOp::Say);
  w.PutU8(0);
  w.PutString8(text);
  return SendMessageReplyBytes(w, buffer);
}
