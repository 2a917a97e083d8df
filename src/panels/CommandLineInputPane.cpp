// The console's input line, its history keys and its opener.
#include "panels/CommandLineInputPane.h"

#include <algorithm>
#include <string>

#include "core/Error.h"
#include "core/Event.h"
#include "panels/ChatInputPane.h"
#include "panels/Command.h"
#include "panels/GameScreenPanes.h"
#include "panels/PanelSupport.h"
#include "panes/TextEditPane.h"

const ClassInfo CommandLineInputPane::classInfo(nullptr, &LineInputPane::classInfo);

namespace {
// The two history keys; any other key, and any event that is not a key press, goes on to the plain
// line input unchanged.
constexpr uint8_t kConsoleKeyUp = 129, kConsoleKeyDown = 131;
// The line that is open, if any: the key opens one at a time.
LiveRef<Pane>& OpenConsoleLine() {
  // A function-local static that outlives every line; HandleDeveloperKey reads it to keep one
  // console line open at a time, and OpenLine sets it.
  static LiveRef<Pane> line;
  return line;
}
}  // namespace

CommandLineInputPane::CommandLineInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour,
                                           const char* prompt)
    : LineInputPane(width, height, textColour, backColour, prompt) {
  // The editor stops typing at kMaxLine bytes, the same limit Submit reads back and Tokenize cuts
  // at.
  if (Editor()) Editor()->SetMaxLength(static_cast<int16_t>(command_console::kMaxLine));
}

CommandLineInputPane::~CommandLineInputPane() = default;

bool CommandLineInputPane::OnKeyEvent(Event& event) {
  if (event.kind != kKeyDown || (event.keyCode != kConsoleKeyUp && event.keyCode != kConsoleKeyDown))
    return LineInputPane::OnKeyEvent(event);
  const int32_t count = command_console::HistoryCount();
  // An empty history still takes the key, so the editor never sees it.
  if (count <= 0) return true;
  // Up walks toward older words and wraps from 0 to the last; Down walks forward and wraps to 0.
  // From the starting -1 with three words, the first Up gives 2 (the newest word) and the first
  // Down gives 0.
  if (event.keyCode == kConsoleKeyUp)
    historyIndex_ = historyIndex_ <= 0 ? count - 1 : historyIndex_ - 1;
  else
    historyIndex_ = historyIndex_ >= count - 1 ? 0 : historyIndex_ + 1;
  if (TextEditPane* editor = Editor()) {
    // The trailing space leaves the caret ready for the arguments after the recalled word.
    const std::string text = std::string(command_console::HistoryEntry(historyIndex_)) + " ";
    // A selection end past any line's length, so the insert below replaces the whole line.
    editor->SetSelection(0, 32767);
    editor->InsertText(text.c_str());
  }
  return true;
}

void CommandLineInputPane::Submit() {
  CommandDispatcher* dispatcher = CommandDispatcher::GetInstance();
  if (!dispatcher) return;
  // Zero-filled with one spare byte, so the text stays terminated even when it fills kMaxLine
  // bytes.
  char line[command_console::kMaxLine + 1] = {};
  const int32_t n = GetText(line, static_cast<int16_t>(command_console::kMaxLine));
  // A zero or negative count becomes an empty line, which RunLine turns down as having no tokens;
  // the clamp keeps the length inside the buffer.
  const size_t length = n <= 0 ? 0 : std::min(static_cast<size_t>(n), command_console::kMaxLine);
  command_console::RunLine(*dispatcher, line, length);
}

namespace command_console {

bool OpenLine() {
  auto* line = new CommandLineInputPane(chat_lines::kLineWidth, chat_lines::kLineHeight, kLineColour, 0, kPrompt);
  Pane* parent = panels::FloatingParent();
  // The pane is built before the check, so on failure it goes to ThrowAway rather than being left
  // behind.
  if (GetFatalError() != 0 || !parent) {
    panels::ThrowAway(line);
    return false;
  }
  line->Attach(chat_lines::kLineFrame, nullptr, parent);
  line->RegisterInput(nullptr, parent);
  if (GetFatalError() != 0) {
    // Registration failed: attach and registration are undone in reverse order before the pane is
    // thrown away.
    line->UnregisterInput();
    line->Detach();
    panels::ThrowAway(line);
    return false;
  }
  // Recorded only while the game screen records panes, so the line is taken down with the screen.
  if (!game_screen::Recorded().empty()) game_screen::Record(line);
  OpenConsoleLine() = LiveRef<Pane>(line);
  return true;
}

bool HandleDeveloperKey(Event& event) {
  if (event.kind != kKeyDown || event.keyCode != kDeveloperKey) return false;
  Pane* open = OpenConsoleLine().Get();
  // A new line opens when none was ever opened or the last one has left the pane tree; in both
  // cases the key counts as handled.
  if (!open || !open->IsInTree()) OpenLine();
  return true;
}

}  // namespace command_console
