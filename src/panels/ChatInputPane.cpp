// The say, shout and whisper lines, the recent receivers and the openers.
#include "panels/ChatInputPane.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Error.h"
#include "core/Event.h"
#include "panels/GameScreenPanes.h"
#include "panels/PanelSupport.h"
#include "panels/SidePanelDoor.h"
#include "panes/TextEditPane.h"
#include "world/UserPane.h"

const ClassInfo ChatInputPane::classInfo(nullptr, &LineInputPane::classInfo);
const ClassInfo TellReceiverInputPane::classInfo(nullptr, &LineInputPane::classInfo);
const ClassInfo TellInputPane::classInfo(nullptr, &LineInputPane::classInfo);

namespace chat_lines {
namespace {

constexpr uint8_t kChatLineKeyUp = 129, kChatLineKeyDown = 131;

// Shared by every whisper line for the whole run. The recent receivers are ordered newest first,
// and cycle is the index the receiver line's Up/Down keys last showed.
struct WhisperState {
  std::string recent[kRecentCount];
  int32_t cycle = 0;
  std::string current;
  std::string prompt = "to []? ";
};

// A function-local static, so it is built on first use.
WhisperState& Whisper() {
  static WhisperState state;
  return state;
}

// Keeps the receiver line's prompt in step with the current receiver. For example, "Ann" gives "to
// [Ann]? ".
void SetCurrentReceiver(const std::string& name) {
  Whisper().current = name;
  Whisper().prompt = "to [" + name + "]? ";
}

// The move-to-front step: an existing copy leaves its place, else the
// oldest entry drops out.
void MoveToFront(const std::string& name) {
  WhisperState& w = Whisper();
  // Starts past the end, so a name that is not found selects the last slot. That slot's entry
  // drops out when the others shift down.
  int32_t i = kRecentCount;
  for (int32_t k = 0; k < kRecentCount; ++k)
    if (w.recent[k] == name) {
      i = k;
      break;
    }
  i = std::min(i, kRecentCount - 1);
  // For example, with [A,B,C,...] and C found at index 2, B and A shift to indexes 2 and 1, then C
  // goes to the front: [C,A,B,...].
  for (int32_t k = i; k >= 1; --k) w.recent[k] = w.recent[k - 1];
  w.recent[0] = name;
  // Resetting cycle makes the next Up start from index 1, the receiver before the newest.
  w.cycle = 0;
}

// The line's text, at most cap bytes.
std::string LineText(LineInputPane& line, int32_t cap) {
  // One extra byte beyond cap. The returned count is clamped to 0..cap, so a negative or oversized
  // count never reaches the string constructor.
  std::vector<char> buffer(static_cast<size_t>(cap) + 1);
  const int32_t n = line.GetText(buffer.data(), static_cast<int16_t>(cap));
  return std::string(buffer.data(), static_cast<size_t>(std::clamp(n, 0, cap)));
}

bool AttachLine(LineInputPane* line, const char* text, Event* key) {
  // The openers make the line with new. Every failure path hands it to ThrowAway, so a false
  // return leaves no line behind.
  if (GetFatalError() != 0) {
    panels::ThrowAway(line);
    return false;
  }
  // The initial text is typed in before the line is attached.
  if (text && *text && line->Editor()) line->Editor()->InsertText(text);
  Pane* parent = panels::FloatingParent();
  if (!parent) {
    panels::ThrowAway(line);
    return false;
  }
  line->Attach(kLineFrame, nullptr, parent);
  line->RegisterInput(nullptr, parent);
  // A failure after attaching undoes registration and attachment in reverse order before
  // discarding the line.
  if (GetFatalError() != 0) {
    line->UnregisterInput();
    line->Detach();
    panels::ThrowAway(line);
    return false;
  }
  // While the game screen stands, its teardown (a quit) closes the line.
  if (!game_screen::Recorded().empty()) game_screen::Record(line);
  // Replays the keystroke that opened the line, so it lands in the new line.
  if (key) line->OnKeyEvent(*key);
  return true;
}

}  // namespace

const std::string& RecentWhisperName(int32_t i) {
  static const std::string none;
  // An index outside 0..9 gets a shared empty string instead of a slot.
  return i >= 0 && i < kRecentCount ? Whisper().recent[i] : none;
}

int32_t CycleIndex() { return Whisper().cycle; }

const std::string& CurrentWhisperReceiver() { return Whisper().current; }

const std::string& WhisperReceiverPrompt() { return Whisper().prompt; }

void AddRecentWhisperName(const char* name) {
  // Cuts the name to 12 bytes. An empty result leaves the list, the current receiver and the
  // prompt unchanged.
  const std::string cut = panels::CutText(name, kNameCap);
  if (cut.empty()) return;
  MoveToFront(cut);
  SetCurrentReceiver(cut);
}

void ResetWhisperState() { Whisper() = WhisperState{}; }

std::string ChatPrompt(const char* playerName, int32_t mode) {
  // For example, "Ann" with mode 0 gives "Ann: ". A null name leaves only the suffix.
  std::string prompt = playerName ? playerName : "";
  if (mode == 0)
    prompt += ": ";
  else if (mode == 1)
    prompt += "! ";
  return prompt;
}

int16_t MaxTextLength(int32_t base, const char* prompt) {
  const size_t used = prompt ? std::strlen(prompt) : 0;
  // For example, base 69 with the prompt "Ann: " (5 bytes) gives 64. A prompt at least as long as
  // base gives 0, not a negative length.
  return static_cast<int16_t>(used >= static_cast<size_t>(base) ? 0 : base - static_cast<int32_t>(used));
}

bool OpenChatLine(uint32_t textColour, uint8_t mode, const char* prompt, const char* text, Event* key) {
  return AttachLine(new ChatInputPane(kLineWidth, kLineHeight, textColour, 0, mode, prompt), text, key);
}

bool OpenWhisperReceiverLine() {
  return AttachLine(new TellReceiverInputPane(kLineWidth, kLineHeight, kWhisperColour, 0), nullptr, nullptr);
}

bool OpenWhisperLine(const char* name) {
  // A null name falls back to the current receiver. It is cut to 255 bytes, so its length fits the
  // packet's one-byte field.
  const std::string receiver = panels::CutText(name ? name : Whisper().current.c_str(), TellInputPane::kReceiverCap);
  // For example, "Ann" gives "-> Ann: ".
  const std::string prompt = "-> " + receiver + ": ";
  return AttachLine(new TellInputPane(kLineWidth, kLineHeight, kWhisperColour, 0, receiver.c_str(), prompt.c_str()),
                    nullptr, nullptr);
}

}  // namespace chat_lines

// ---------------------------------------------------------------- ChatInputPane

ChatInputPane::ChatInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour, uint8_t mode,
                             const char* prompt)
    : LineInputPane(width, height, textColour, backColour, prompt), mode_(mode) {
  if (Editor()) Editor()->SetMaxLength(chat_lines::MaxTextLength(kMaxLength, prompt));
  side_panel_door::HideDescriptionSoon();
}

void ChatInputPane::Submit() {
  const std::string text = chat_lines::LineText(*this, kMaxSent);
  // The packet is the opcode, the mode, a length byte and the text. The text is read at most 72
  // bytes long, so its length fits the byte.
  std::vector<uint8_t> packet{kOpcode, mode_, static_cast<uint8_t>(text.size())};
  packet.insert(packet.end(), text.begin(), text.end());
  panels::SendPacket(packet.data(), static_cast<int32_t>(packet.size()));
}

// ---------------------------------------------------------------- TellReceiverInputPane

TellReceiverInputPane::TellReceiverInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour)
    : LineInputPane(width, height, textColour, backColour, chat_lines::WhisperReceiverPrompt().c_str()) {
  if (Editor()) Editor()->SetMaxLength(kMaxLength);
  side_panel_door::HideDescriptionSoon();
}

bool TellReceiverInputPane::OnKeyEvent(Event& event) {
  using chat_lines::kRecentCount;
  // Key-ups and every key other than Up and Down go to the line's own handling.
  if (event.kind != kKeyDown ||
      (event.keyCode != chat_lines::kChatLineKeyUp && event.keyCode != chat_lines::kChatLineKeyDown))
    return LineInputPane::OnKeyEvent(event);
  chat_lines::WhisperState& w = chat_lines::Whisper();
  int32_t shown = -1;
  if (event.keyCode == chat_lines::kChatLineKeyUp) {
    // Up moves to the slot after cycle, wrapping 9 to 0. If that slot is empty, it falls back to
    // the newest entry. For example, cycle 0 with only "Ann" stored shows slot 0.
    const int32_t i = (w.cycle + 1) % kRecentCount;
    if (!w.recent[i].empty())
      shown = i;
    else if (!w.recent[0].empty())
      shown = 0;
  } else {
    // Down searches backwards from the slot before cycle (slot 9 when cycle is 0) for the first
    // filled slot. For example, cycle 0 with three names stored shows slot 2.
    for (int32_t i = w.cycle == 0 ? kRecentCount - 1 : w.cycle - 1; i >= 0; --i)
      if (!w.recent[i].empty()) {
        shown = i;
        break;
      }
  }
  // When nothing could be shown, cycle goes back to 0.
  w.cycle = std::max(shown, 0);
  if (shown >= 0 && Editor()) {
    // Selecting everything first makes the insert replace the typed text.
    Editor()->SetSelection(0, 32767);
    Editor()->InsertText(w.recent[shown].c_str());
  }
  // Up and Down are always consumed, even when the list is empty.
  return true;
}

void TellReceiverInputPane::Submit() {
  // The line takes 13 bytes; the name keeps 12, never half a character.
  const std::string typed = chat_lines::LineText(*this, kMaxLength);
  const std::string name = panels::CutText(typed.c_str(), chat_lines::kNameCap);
  if (!name.empty()) {
    // The receiver is remembered the same way as AddRecentWhisperName does it.
    chat_lines::MoveToFront(name);
    chat_lines::SetCurrentReceiver(name);
  }
  if (UserPane* user = UserPane::GetInstance()) user->PostWhisperInput(nullptr);
}

// ---------------------------------------------------------------- TellInputPane

TellInputPane::TellInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour,
                             const char* receiver, const char* prompt)
    : LineInputPane(width, height, textColour, backColour, prompt), receiver_(panels::CutText(receiver, kReceiverCap)) {
  if (Editor()) Editor()->SetMaxLength(chat_lines::MaxTextLength(kMaxLength, prompt));
  side_panel_door::HideDescriptionSoon();
}

void TellInputPane::Submit() {
  const std::string text = chat_lines::LineText(*this, kMaxSent);
  // The packet is the opcode, the receiver's length byte and bytes, then the text's length byte
  // and bytes. The text is read at most 100 bytes long.
  std::vector<uint8_t> packet{kOpcode, static_cast<uint8_t>(receiver_.size())};
  packet.insert(packet.end(), receiver_.begin(), receiver_.end());
  packet.push_back(static_cast<uint8_t>(text.size()));
  packet.insert(packet.end(), text.begin(), text.end());
  panels::SendPacket(packet.data(), static_cast<int32_t>(packet.size()));
}
