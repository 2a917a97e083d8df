#pragma once
// The pages through which story characters talk to the player: a text page
// and a menu page. A page goes to the client as server packet 0x30 (the
// client's message dialogs show it) and the player's answer comes back as
// client packet 0x3A, which the page turns into a script event.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ZA_Object;
class pck_writer;

class ZA_PursuitMessage {
 public:
  static constexpr uint8_t kHumanSpeaker = 0xFE;
  // The dialog id the client returns, and the page number it counts from;
  // the scripts wait for events of this id.
  static constexpr uint16_t kDialogId = 2;
  static constexpr uint16_t kPage = 2;
  static constexpr size_t kHeaderBytes = 21;
  // Client packet 0x3A: opcode, kind, object id, dialog id, then the answer
  // and its data.
  static constexpr size_t kAnswerOffset = 8;
  static constexpr size_t kReplyDataOffset = 10;
  // The longest text the client's dialogs hold, and of one menu entry.
  static constexpr size_t kMaxTextBytes = 1023;
  static constexpr size_t kMaxEntryBytes = 255;
  static constexpr int32_t kMaxEntries = 127;
  // The longest packet a page can make: header, text, count and entries.
  static constexpr size_t kMaxPacketBytes =
      kHeaderBytes + 2 + kMaxTextBytes + 1 + static_cast<size_t>(kMaxEntries) * (1 + kMaxEntryBytes);

  ZA_PursuitMessage() = default;
  virtual ~ZA_PursuitMessage() = default;
  ZA_PursuitMessage(const ZA_PursuitMessage&) = delete;
  ZA_PursuitMessage& operator=(const ZA_PursuitMessage&) = delete;

  virtual uint8_t GetDialogType() const = 0;
  // Appends what follows the header; the bytes written.
  virtual size_t WriteBody(pck_writer& out) const {
    (void)out;
    return 0;
  }
  // The player's answer and the bytes behind it (size of them may be 0).
  virtual int32_t OnReply(uint16_t answer, const uint8_t* data, size_t size) {
    (void)answer;
    (void)data;
    (void)size;
    return 0;
  }

  // Null clears the speaker; a human speaks with kind kHumanSpeaker.
  void SetSpeaker(const ZA_Object* speaker);
  void SetPicture(uint16_t picture) { picture_ = picture; }
  void SetOptions(uint8_t a, uint8_t b) {
    optionA_ = a;
    optionB_ = b;
  }

  // Packet 0x30 as the page stands.
  std::vector<uint8_t> BuildPacket() const;
  // Delivers the page and frees the player's input. The input state it
  // replaced is what the answer restores; a page sent while one still awaits
  // its answer keeps the state saved first (TakeOverWait).
  void Send();
  // The page becomes the one awaiting an answer in place of previous.
  void TakeOverWait(ZA_PursuitMessage& previous);
  // A whole client packet 0x3A, opcode first; shorter than the plain answer
  // it is ignored.
  void ReadReply(const uint8_t* packet, size_t length);

  uint32_t GetSpeakerId() const { return speakerId_; }
  uint8_t GetSpeakerKind() const { return speakerKind_; }
  uint16_t GetPicture() const { return picture_; }
  uint8_t GetOptionA() const { return optionA_; }
  uint8_t GetOptionB() const { return optionB_; }
  uint8_t GetSavedInputBlock() const { return savedInputBlock_; }
  bool IsAwaitingReply() const { return awaitingReply_; }

 protected:
  // Posts a script event of this kind with (kDialogId, value) when the
  // local server exists.
  static void PostDialogEvent(int32_t kind, int32_t value);

 private:
  uint32_t speakerId_ = 0;
  uint8_t speakerKind_ = 0;
  uint16_t picture_ = 0;
  uint8_t optionA_ = 0;
  uint8_t optionB_ = 0;
  uint8_t savedInputBlock_ = 0;
  bool awaitingReply_ = false;
};

// A helper window: one text, answered by closing or paging.
class ZA_BasicPursuitMessage : public ZA_PursuitMessage {
 public:
  uint8_t GetDialogType() const override { return text_.empty() ? 1 : 0; }
  size_t WriteBody(pck_writer& out) const override;
  int32_t OnReply(uint16_t answer, const uint8_t* data, size_t size) override;

  // Null empties the text; a longer text is cut at a character boundary.
  void SetText(const char* text);
  const std::string& GetText() const { return text_; }

 private:
  std::string text_;
};

// A text with entries to choose from.
class ZA_MenuPursuitMessage : public ZA_BasicPursuitMessage {
 public:
  uint8_t GetDialogType() const override { return GetText().empty() ? 3 : 2; }
  size_t WriteBody(pck_writer& out) const override;
  int32_t OnReply(uint16_t answer, const uint8_t* data, size_t size) override;

  // The first count texts (none below 1, at most kMaxEntries); a null text is
  // an empty entry, a longer one is cut at a character boundary.
  void SetEntries(int32_t count, const char* const* texts);
  const std::vector<std::string>& GetEntries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
};
