// The message box: its start text, and the server messages it appends.
#include "panels/SystemMessagePane.h"

#include <string>

#include "core/Event.h"
#include "packet/Packet.h"
#include "packet/RawPacket.h"
#include "packet/SMessage.h"

const ClassInfo SystemMessagePane::classInfo(nullptr, &TextEditPane::classInfo);

SystemMessagePane::SystemMessagePane()
    : TextEditPane(kWidth, kHeight, kWidth, kHeight, kTextColour, kBackColour, 0, 0, kTransparent) {
  // The box starts with kStartLines (9) lines holding one space each, so the first real message is
  // appended under them at the bottom of the area.
  for (int32_t i = 0; i < kStartLines; ++i) InsertText(" \n");
  SetEditable(0);
}

SystemMessagePane::~SystemMessagePane() = default;

void SystemMessagePane::ResetHeight() {
  Rect frame;
  GetFrame(&frame);
  frame.bottom = kResetBottom;
  SetFrame(frame);
}

void SystemMessagePane::AddLine(const char* text, int16_t length) {
  // Only a null text with a positive length is refused here; a null text with length 0 goes on and
  // appends an empty line.
  if (!text && length > 0) return;
  AppendMessage(reinterpret_cast<const uint8_t*>(text), length);
}

// Types 0 to 6, 11 and 12 are shown; a type of 7 or 13 returns false, so OnMessage leaves the
// message to other handlers.
bool SystemMessagePane::ShowsType(uint8_t type) { return type <= 6 || type == 11 || type == 12; }

bool SystemMessagePane::HandlePacket(Event& event) {
  if (!event.packet || event.packet->GetOpcode() != SMessage::kOpcode) return false;
  auto* message = dynamic_cast<SMessage*>(event.packet);
  return message && OnMessage(*message);
}

bool SystemMessagePane::OnMessage(const SMessage& message) {
  if (!ShowsType(message.messageType)) return false;
  // A message with no text is passed on with length 0, so it still adds an empty line.
  AppendMessage(message.text, message.text ? static_cast<int32_t>(message.length) : 0);
  return true;
}

bool SystemMessagePane::OnRawMessage(const uint8_t* bytes, size_t size) {
  SMessage message;
  return ReadRawPacket(message, bytes, size) && OnMessage(message);
}

void SystemMessagePane::AppendMessage(const uint8_t* text, int32_t length) {
  // A 71-byte message exceeds kMaxMessageBytes (70) and leaves the box unchanged, as does a
  // negative length.
  if (length < 0 || length > kMaxMessageBytes) return;
  // A line feed first: the caret stands at the end of the last line.
  std::string line(1, '\n');
  if (length > 0) line.append(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
  // Each carriage return in the message is turned into a space before the text reaches the editor.
  for (char& c : line)
    if (c == '\r') c = ' ';
  InsertText(line.c_str());
  Rect frame;
  GetFrame(&frame);
  SetFrame(frame);
}
