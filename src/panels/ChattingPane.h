#pragma once
// The chat log of the side panel's chat page: a read-only text view that
// collects what is said around the player and the server's chat-type
// messages, each kind in its colour, with a speaker's name coloured by the
// rank digit in front of it. Alt+J records everything it shows into a text
// file of the adventure folder until the next Alt+J.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "panes/TextEditPane.h"
#include "platform/File.h"

class SSay;
class SMessage;

class ChattingPane : public TextEditPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kViewWidth = 432, kViewHeight = 96, kTextWidth = 408;
  static constexpr uint32_t kDefaultColour = 255, kBackColour = 31;
  static constexpr uint32_t kSayColour = 255;
  static constexpr uint32_t kNoticeColour = 88, kWorldColour = 119, kGuideColour = 84;
  static constexpr uint32_t kRecordingColour = 40;
  static constexpr const char* kStartRecording = "\nStart Recording...\n";
  static constexpr const char* kEndRecording = "\nEnd Recording...\n";
  static constexpr const char* kRecordNameFormat = "%s%02d%02d%02d%02d.txt";

  // Makes the program-relative path of an adventure folder file (empty
  // when the name is refused). The application installs it; without one
  // nothing is recorded.
  using PathMaker = std::function<std::string(std::string_view name)>;
  static void SetRecordPathMaker(PathMaker maker);

  ChattingPane();
  ~ChattingPane() override;

  bool OnKeyEvent(Event& event) override;
  // Shows say and message packets and leaves them to the other panes.
  bool HandlePacket(Event& event) override;
  // The log's text area ignores the mouse.
  bool OnContentMouseEvent(Event& event) override;

  void AddSay(const SSay& say);
  void AddMessage(const SMessage& message);
  // The same from raw payloads (opcode first): say {0x0D, u8 type, u32
  // object id, u8 length, text}, message {0x0A, u8 type, u16 length, text}.
  // False, nothing shown, for another opcode or a payload that is cut or
  // runs on past its text; true when it went to AddSay or AddMessage.
  bool OnRawSay(const uint8_t* bytes, size_t size);
  bool OnRawMessage(const uint8_t* bytes, size_t size);
  // Every text reaches the log through here.
  void AddPiece(std::string_view piece, uint32_t colour);
  // A caller's line: the rank name and the rest, without a break in front.
  void AddLine(std::string_view line, uint32_t colour);

  void StartRecording();
  void StopRecording();
  bool IsRecording() const { return recording_; }
  bool HasText() const { return hasText_; }

  // The record's file name for a player and a local time: the name is one
  // component, so bytes that would leave the folder become '_'.
  static std::string RecordFileName(const char* playerName, int32_t month, int32_t day, int32_t hour, int32_t minute);

 private:
  void AddShownLine(std::string_view text, uint32_t colour);
  void WriteRecord(std::string_view piece);

  bool hasText_ = false;
  bool recording_ = false;
  std::unique_ptr<plat::WritableFile> record_;
};
