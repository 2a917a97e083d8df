#pragma once
// The one-line inputs that carry speech to the server: the say and shout
// line (0x0E), the whisper receiver line with its recent receivers, and the
// whisper text line (0x19); and the openers that put them on the bottom
// bar. The whisper state (the ten recent receivers, the current receiver,
// the receiver line's prompt) lives for the whole run.
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "panes/LineInputPane.h"

class Event;

class ChatInputPane : public LineInputPane {
 public:
  DECLARE_CLASSINFO()
  static constexpr uint8_t kOpcode = 0x0E;
  static constexpr int32_t kMaxLength = 69;
  static constexpr int32_t kMaxSent = 72;

  ChatInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour, uint8_t mode,
                const char* prompt);
  void Submit() override;
  uint8_t GetMode() const { return mode_; }

 private:
  uint8_t mode_;
};

class TellReceiverInputPane : public LineInputPane {
 public:
  DECLARE_CLASSINFO()
  static constexpr int32_t kMaxLength = 13;

  TellReceiverInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour);
  // Up and Down cycle through the recent receivers.
  bool OnKeyEvent(Event& event) override;
  void Submit() override;
};

class TellInputPane : public LineInputPane {
 public:
  DECLARE_CLASSINFO()
  static constexpr uint8_t kOpcode = 0x19;
  static constexpr int32_t kMaxLength = 70;
  static constexpr int32_t kMaxSent = 100;
  static constexpr int32_t kReceiverCap = 255;

  TellInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour, const char* receiver,
                const char* prompt);
  void Submit() override;
  const std::string& GetReceiver() const { return receiver_; }

 private:
  std::string receiver_;
};

namespace chat_lines {

// Where every line opens, on the bottom bar.
inline constexpr Rect kLineFrame{444, 94, 456, 524};
inline constexpr int16_t kLineWidth = 430, kLineHeight = 12;
inline constexpr uint32_t kSayColour = 255, kWhisperColour = 88;
inline constexpr int32_t kRecentCount = 10;
inline constexpr int32_t kNameCap = 12;

// The most recent receiver first; an empty entry is "".
const std::string& RecentWhisperName(int32_t i);
int32_t CycleIndex();
const std::string& CurrentWhisperReceiver();
// "to [" + current receiver + "]? ".
const std::string& WhisperReceiverPrompt();
// Puts the name (cut to 12 bytes at a character) at the front of the
// recent receivers and makes it the current one; an empty name changes
// nothing.
void AddRecentWhisperName(const char* name);
// Back to the state of a fresh run (tests).
void ResetWhisperState();

// The say or shout prompt of a player: ": " after the name for mode 0,
// "! " for mode 1, nothing for others.
std::string ChatPrompt(const char* playerName, int32_t mode);
// The editor's length cap of a line: base minus the prompt, at least 0.
int16_t MaxTextLength(int32_t base, const char* prompt);

// The openers: each makes its line, types the initial text into it,
// attaches it to the bottom bar and registers it for input; the key event,
// when given, is handed to the new line. False (and the line gone again)
// on a pending fatal error or without a bottom bar.
bool OpenChatLine(uint32_t textColour, uint8_t mode, const char* prompt, const char* text, Event* key);
bool OpenWhisperReceiverLine();
// Null: the current receiver.
bool OpenWhisperLine(const char* name);

}  // namespace chat_lines
