// The chat log: its lines, the view that stays where the reader scrolled
// it, the scrolling keys and the chat record.
#include "panels/ChattingPane.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "core/ClientPlayerName.h"
#include "core/Event.h"
#include "core/General.h"
#include "core/Seams.h"
#include "packet/Packet.h"
#include "packet/RawPacket.h"
#include "packet/SMessage.h"
#include "packet/SSay.h"
#include "platform/CodePage.h"
#include "platform/LocalTime.h"
#include "platform/Path.h"

const ClassInfo ChattingPane::classInfo(nullptr, &TextEditPane::classInfo);

namespace {

constexpr uint8_t kChatKeyUp = 129, kChatKeyDown = 131, kChatKeyPageUp = 147, kChatKeyPageDown = 148;
constexpr int32_t kChatAllText = 32767;

ChattingPane::PathMaker& ChatRecordPathMaker() {
  static ChattingPane::PathMaker maker;
  return maker;
}

// Where a raw payload's text length lies: behind the opcode, the type and
// (for a say) the object id.
constexpr uint32_t kChatSayLengthAt = 6, kChatMessageLengthAt = 2;

// Whether a raw payload ends exactly where its text does: one that is cut
// or runs on past its text is not the packet it claims to be.
bool ChatRawTextIsWhole(const uint8_t* bytes, size_t size, uint32_t lengthAt, uint32_t lengthBytes) {
  if (!bytes || size > UINT32_MAX) return false;
  pck_reader reader(bytes, static_cast<uint32_t>(size));
  reader.SetPosition(lengthAt);
  const uint32_t declared = lengthBytes == 1 ? reader.ReadU8() : reader.ReadU16();
  return !reader.Overrun() && reader.Remaining() == declared;
}

// The colour of a message type the log shows; 0 for the types it leaves.
uint32_t ChatMessageColour(uint8_t type) {
  switch (type) {
    case 0:
      return ChattingPane::kNoticeColour;
    case 11:
      return ChattingPane::kWorldColour;
    case 12:
      return ChattingPane::kGuideColour;
    default:
      return 0;
  }
}

}  // namespace

void ChattingPane::SetRecordPathMaker(PathMaker maker) { ChatRecordPathMaker() = std::move(maker); }

ChattingPane::ChattingPane()
    : TextEditPane(kViewWidth, kViewHeight, kTextWidth, kViewHeight, kDefaultColour, kBackColour, 0, 1,
                   TextEditPane::kTransparent) {
  SetEditable(false);
}

ChattingPane::~ChattingPane() { StopRecording(); }

bool ChattingPane::OnContentMouseEvent(Event&) { return false; }

bool ChattingPane::HandlePacket(Event& event) {
  const server_pck* packet = event.packet;
  if (!packet) return false;
  if (packet->GetOpcode() == SSay::kOpcode) {
    if (auto* say = dynamic_cast<const SSay*>(packet)) AddSay(*say);
  } else if (packet->GetOpcode() == SMessage::kOpcode) {
    if (auto* message = dynamic_cast<const SMessage*>(packet)) AddMessage(*message);
  }
  return false;
}

void ChattingPane::AddSay(const SSay& say) {
  if (say.sayKind == SSay::kNotLogged) return;
  const size_t cap = std::min<size_t>(say.textLength, sizeof say.text);
  const char* text = reinterpret_cast<const char*>(say.text);
  // The text ends at its zero byte.
  const void* zero = std::memchr(text, 0, cap);
  const size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : cap;
  AddShownLine(std::string_view(text, length), kSayColour);
}

void ChattingPane::AddMessage(const SMessage& message) {
  const uint32_t colour = ChatMessageColour(message.messageType);
  if (colour == 0) return;
  const char* text = reinterpret_cast<const char*>(message.text);
  AddShownLine(text ? std::string_view(text, message.length) : std::string_view(), colour);
}

bool ChattingPane::OnRawSay(const uint8_t* bytes, size_t size) {
  SSay say;
  if (!ChatRawTextIsWhole(bytes, size, kChatSayLengthAt, 1) || !ReadRawPacket(say, bytes, size)) return false;
  AddSay(say);
  return true;
}

bool ChattingPane::OnRawMessage(const uint8_t* bytes, size_t size) {
  SMessage message;
  if (!ChatRawTextIsWhole(bytes, size, kChatMessageLengthAt, 2) || !ReadRawPacket(message, bytes, size)) return false;
  AddMessage(message);
  return true;
}

void ChattingPane::AddShownLine(std::string_view text, uint32_t colour) {
  std::string line;
  if (hasText_) line = "\n";
  hasText_ = true;
  line.append(text);
  std::string_view rest(line);
  while (!rest.empty() && rest.front() == '\n') {
    AddPiece("\n", colour);
    rest.remove_prefix(1);
  }
  AddLine(rest, colour);
}

void ChattingPane::AddLine(std::string_view line, uint32_t colour) {
  if (line.size() >= 2 && line[0] >= '0' && line[0] <= '9' && line[1] == ':') {
    size_t end = 2;
    while (end < line.size() && line[end] != ':' && line[end] != ' ') ++end;
    int32_t rank = 0;
    if (GetIndexLevel(line[0] - '0', &rank)) {
      AddPiece(line.substr(2, end - 2), static_cast<uint32_t>(rank));
      line.remove_prefix(end);
    }
  }
  AddPiece(line, colour);
}

void ChattingPane::AddPiece(std::string_view piece, uint32_t colour) {
  // No piece outgrows what the editor can hold, and none ends in half a
  // character.
  piece = plat::CutText(piece, static_cast<size_t>(kMaxTextBytes));
  const int32_t p = GetScrollPosition(kVertical);
  const int32_t r = GetScrollRange(kVertical);
  InsertStyledText(reinterpret_cast<const uint8_t*>(piece.data()), static_cast<int16_t>(piece.size()), nullptr,
                   nullptr);
  SetSelection(kChatAllText, kChatAllText);
  int16_t start = 0, e = 0;
  GetSelection(&start, &e);
  SetSelection(static_cast<int16_t>(std::max<int32_t>(e - static_cast<int32_t>(piece.size()), 0)), e);
  TextStyleValues values;
  values.colour = colour;
  SetStyle(kStyleColour, &values);
  SetSelection(kChatAllText, kChatAllText);
  // A reader who scrolled away from the newest text keeps the view;
  // otherwise the view follows the text.
  const int32_t now = GetContentPosition(kVertical);
  const int32_t target = p != r ? p : GetScrollRange(kVertical);
  if (now != target)
    ScrollTo(kVertical, now, target);
  else
    SetScrollBarPosition(target, kVertical);
  if (recording_) WriteRecord(piece);
}

bool ChattingPane::OnKeyEvent(Event& event) {
  if (event.kind != kKeyDown) return false;
  const uint8_t key = event.keyCode;
  if ((event.modifiers & kModAlt) && (key == 'j' || key == 'J')) {
    if (recording_)
      StopRecording();
    else
      StartRecording();
    return true;
  }
  if (event.modifiers != kModShift) return false;
  const int32_t position = GetScrollPosition(kVertical);
  const int32_t range = GetScrollRange(kVertical);
  int32_t next;
  switch (key) {
    case kChatKeyUp:
      next = std::max(position - 1, 0);
      break;
    case kChatKeyPageUp:
      next = std::max(position - GetPageStep(kVertical), 0);
      break;
    case kChatKeyDown:
      next = std::min(position + 1, range);
      break;
    case kChatKeyPageDown:
      next = std::min(position + GetPageStep(kVertical), range);
      break;
    default:
      return false;
  }
  ScrollTo(kVertical, position, next);
  return true;
}

std::string ChattingPane::RecordFileName(const char* playerName, int32_t month, int32_t day, int32_t hour,
                                         int32_t minute) {
  std::string name = playerName ? playerName : "";
  // Trail bytes of the code page are never one of these.
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '.') c = '_';
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d", month % 100, day % 100, hour % 100, minute % 100);
  return name + stamp + ".txt";
}

void ChattingPane::StartRecording() {
  if (recording_) return;
  const plat::LocalTimeFields now = plat::LocalTime();
  const std::string name = RecordFileName(ClientPlayerName(), now.month, now.day, now.hour, now.minute);
  const PathMaker& maker = ChatRecordPathMaker();
  const std::string systemPath = maker ? maker(name) : std::string();
  if (systemPath.empty()) return;
  const std::string host = plat::PathForWrite(systemPath);
  if (host.empty()) return;
  auto record = std::make_unique<plat::WritableFile>();
  if (!record->Open(host)) return;
  record_ = std::move(record);
  recording_ = true;
  AddPiece(kStartRecording, kRecordingColour);
}

void ChattingPane::StopRecording() {
  recording_ = false;
  if (!record_) return;
  AddPiece(kEndRecording, kRecordingColour);
  record_.reset();
}

void ChattingPane::WriteRecord(std::string_view piece) {
  if (!record_) return;
  // The record is a text file of the host it was made for: line feeds are
  // written as CR LF; every other byte goes as the log received it.
  std::string text;
  text.reserve(piece.size() + 16);
  for (const char c : piece) {
    if (c == '\n') text += '\r';
    text += c;
  }
  record_->Write(text.data(), text.size());
}

QV_SEAM("ChattingPane.RecordPathMaker", [] { return bool(ChatRecordPathMaker()); });
