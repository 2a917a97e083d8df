#pragma once
// The answers of the server's message dialogs (client packet 0x3A in its
// plain, choice and text forms) and the spoken line (0x0E) the simple kinds
// say first. They go out at once through the one link; with no link they
// are dropped.
#include <cstdint>
#include <string_view>

struct MessageDialogPacket;

class pck_writer;

class MessageDialogReply {
 public:
  MessageDialogReply(uint8_t kind, uint32_t objectId, uint16_t dialogId, uint16_t page)
      : kind_(kind), objectId_(objectId), dialogId_(dialogId), page_(page) {}
  explicit MessageDialogReply(const MessageDialogPacket& packet);

  // Pages are counted in 16 bits: the previous page of page 0 is 0xFFFF.
  bool Previous() const { return SendPlain(static_cast<uint16_t>(page_ - 1)); }
  bool Next() const { return SendPlain(static_cast<uint16_t>(page_ + 1)); }
  // Closing keeps the page.
  bool Stay() const { return SendPlain(page_); }
  // Answer entry number n, counted from 1.
  bool Choose(uint8_t number) const;
  // The typed text, cut to 255 bytes at a character.
  bool SendText(std::string_view text) const;

  // {0x0E, mode 0, u8 length, text}: the player's character says text
  // aloud, cut to 255 bytes at a character.
  static bool Say(std::string_view text);

  static constexpr uint32_t kPlainSize = 10;
  static constexpr uint32_t kChoiceSize = 12;

 private:
  bool SendPlain(uint16_t answer) const;
  // The 0x3A head every answer starts with, up to the page it answers.
  void PutAnswerHead(pck_writer& w, uint16_t page) const;

  uint8_t kind_;
  uint32_t objectId_;
  uint16_t dialogId_;
  uint16_t page_;
};
