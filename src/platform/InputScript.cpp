// The input script's lines read into steps; every field is checked here, so
// that the player never meets a step it cannot carry out.
#include "platform/InputScript.h"

#include <cstdlib>

#include "platform/CodePage.h"
#include "platform/File.h"

namespace plat {
namespace {

// A lower-case key name and its scan code. ScanCodeOfKeyName lowercases the name before it
// compares, so every name here must be lower case. Several names share one code, such as "esc" and
// "escape".
struct KeyName {
  const char* name;
  uint16_t scan;
};
// Letters and digits are found by their place in the rows of the keyboard.
constexpr KeyName kKeyNames[] = {
    {"escape", 0x01},   {"esc", 0x01},         {"minus", 0x0C},        {"equals", 0x0D},     {"backspace", 0x0E},
    {"tab", 0x0F},      {"leftbracket", 0x1A}, {"rightbracket", 0x1B}, {"enter", 0x1C},      {"return", 0x1C},
    {"ctrl", 0x1D},     {"leftctrl", 0x1D},    {"semicolon", 0x27},    {"apostrophe", 0x28}, {"grave", 0x29},
    {"shift", 0x2A},    {"leftshift", 0x2A},   {"backslash", 0x2B},    {"comma", 0x33},      {"period", 0x34},
    {"slash", 0x35},    {"rightshift", 0x36},  {"alt", 0x38},          {"leftalt", 0x38},    {"space", 0x39},
    {"capslock", 0x3A}, {"numlock", 0x45},     {"scrolllock", 0x46},   {"f11", 0x57},        {"f12", 0x58},
    {"padenter", 0x9C}, {"rightctrl", 0x9D},   {"rightalt", 0xB8},     {"home", 0xC7},       {"up", 0xC8},
    {"pageup", 0xC9},   {"left", 0xCB},        {"right", 0xCD},        {"end", 0xCF},        {"down", 0xD0},
    {"pagedown", 0xD1}, {"insert", 0xD2},      {"delete", 0xD3},       {"hanja", 0xF1},      {"hangul", 0xF2},
};
// A letter's code is its row's start plus its place in the row. For example, 'e' sits at place 2
// of the first row, so its code is 0x10 + 2 = 0x12.
constexpr const char* kLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr uint16_t kLetterRowStart[] = {0x10, 0x1E, 0x2C};

// Only ASCII letters change; bytes of UTF-8 text pass through as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCopy(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

// The words of a line, split at spaces and tabs.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // A blank run at the end of the line leaves i == start, so no empty word is added.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A whole decimal number in [low, high].
bool Number(std::string_view word, uint64_t low, uint64_t high, uint64_t* out) {
  // With at most 12 digits, v stays below 10^12 and cannot overflow. Leading zeros count toward
  // the 12, and an empty word is refused.
  if (word.empty() || word.size() > 12) return false;
  uint64_t v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v < low || v > high) return false;
  *out = v;
  return true;
}

// kMaxWait bounds every pass count. kDefaultWaitFor applies when "wait for" gives no count.
// kMaxScriptBytes is 1 << 20 = 1048576 bytes.
constexpr uint64_t kMaxWait = 10'000'000;
constexpr uint64_t kDefaultWaitFor = 2000;
constexpr size_t kMaxScriptBytes = 1 << 20;

// The longest reason an error gives: a reason may quote its line, and a line
// may be as long as the whole script.
constexpr size_t kMaxReasonBytes = 160;

// line is set by ParseInputScript before each line is parsed, and it counts from 1. Fail always
// returns false, so callers can write "return r.Fail(...)".
struct LineReader {
  int line;
  std::string* error;
  bool Fail(const std::string& why) {
    std::string reason(why);
    if (reason.size() > kMaxReasonBytes) reason = std::string(CutText(reason, kMaxReasonBytes)) + "...";
    *error = "line " + std::to_string(line) + ": " + reason;
    return false;
  }
};

// Needs exactly four words: the verb, the action, X and Y. For example, "mouse click 640 10" fails
// because X goes up to 639 only.
bool ParsePoint(LineReader& r, const std::vector<std::string_view>& w, InputStep* step) {
  uint64_t x = 0, y = 0;
  if (w.size() != 4) return r.Fail("a mouse step takes X and Y");
  if (!Number(w[2], 0, 639, &x) || !Number(w[3], 0, 479, &y))
    return r.Fail("the point " + std::string(w[2]) + " " + std::string(w[3]) + " is not on the 640x480 screen");
  step->x = static_cast<int32_t>(x);
  step->y = static_cast<int32_t>(y);
  return true;
}

bool ParseLine(LineReader& r, std::string_view line, std::vector<InputStep>* steps) {
  const std::vector<std::string_view> w = Words(line);
  // Every word has at least one character, so w[0][0] exists. Any first word that begins with '#'
  // makes the line a comment, such as "#x" or "# x".
  if (w.empty() || w[0][0] == '#') return true;
  InputStep step;
  step.line = r.line;
  const std::string verb = LowerCopy(w[0]);
  if (verb == "step") {
    if (w.size() < 2) return r.Fail("a step needs a name");
    // The name is taken from w[1]'s place in the line, so blanks inside it stay as written: "step
    // open  the door" gives "open  the door". The caller has already trimmed the line's ends.
    step.kind = InputStepKind::Step;
    // The name runs from its first word on, which may be the verb's word.
    step.text = std::string(line.substr(static_cast<size_t>(w[1].data() - line.data())));
  } else if (verb == "key") {
    std::string_view name;
    // "key down" alone has two words, so it is read as a press of the key named "down", which is
    // the Down arrow.
    if (w.size() == 3 && LowerCopy(w[1]) == "down") {
      step.kind = InputStepKind::KeyDown;
      name = w[2];
    } else if (w.size() == 3 && LowerCopy(w[1]) == "up") {
      step.kind = InputStepKind::KeyUp;
      name = w[2];
    } else if (w.size() == 2) {
      step.kind = InputStepKind::KeyPress;
      name = w[1];
    } else {
      return r.Fail("a key step reads 'key NAME', 'key down NAME' or 'key up NAME'");
    }
    step.scan = ScanCodeOfKeyName(name);
    if (step.scan == 0) return r.Fail("no key is named '" + std::string(name) + "'");
  } else if (verb == "text") {
    // Everything after the one space that follows the word is typed.
    const size_t at = line.find_first_of(" \t");
    // The caller trimmed the line, so a bare "text" has no blank and is refused. Only the first
    // blank is dropped, so "text  hi" types " hi" with its leading space.
    if (at == std::string_view::npos || at + 1 >= line.size()) return r.Fail("a text step needs the text");
    step.kind = InputStepKind::Text;
    step.text = std::string(line.substr(at + 1));
  } else if (verb == "mouse") {
    if (w.size() < 2) return r.Fail("a mouse step needs what the mouse does");
    const std::string what = LowerCopy(w[1]);
    if (what == "move")
      step.kind = InputStepKind::MouseMove;
    else if (what == "down")
      step.kind = InputStepKind::MouseDown;
    else if (what == "up")
      step.kind = InputStepKind::MouseUp;
    else if (what == "click")
      step.kind = InputStepKind::Click;
    else if (what == "right-click")
      step.kind = InputStepKind::RightClick;
    else if (what == "double-click")
      step.kind = InputStepKind::DoubleClick;
    else
      return r.Fail("the mouse cannot '" + std::string(w[1]) + "'");
    // All six mouse actions share this check, so "mouse click" without a point is refused here.
    if (!ParsePoint(r, w, &step)) return false;
  } else if (verb == "wait") {
    if (w.size() >= 3 && LowerCopy(w[1]) == "for") {
      // "wait for no PANE": the pane's name moves one word on.
      const size_t name = w.size() >= 4 && LowerCopy(w[2]) == "no" ? 3 : 2;
      step.kind = name == 3 ? InputStepKind::WaitForNo : InputStepKind::WaitFor;
      step.text = std::string(w[name]);
      step.passes = kDefaultWaitFor;
      if (w.size() > name + 2 || (w.size() == name + 2 && !Number(w[name + 1], 1, kMaxWait, &step.passes)))
        return r.Fail("a wait for a pane reads 'wait for [no] PANE [PASSES]'");
    } else if (w.size() == 2 && Number(w[1], 1, kMaxWait, &step.passes)) {
      step.kind = InputStepKind::Wait;
    } else {
      return r.Fail("a wait reads 'wait PASSES' (1 to " + std::to_string(kMaxWait) + ") or 'wait for [no] PANE [PASSES]'");
    }
  } else if (verb == "screenshot") {
    if (w.size() != 2) return r.Fail("a screenshot step names one file");
    step.kind = InputStepKind::Screenshot;
    // The file is a single word, so its name cannot hold blanks.
    step.text = std::string(w[1]);
  } else {
    // The whole line is quoted; Fail shortens it if it is longer than kMaxReasonBytes.
    return r.Fail("unknown line '" + std::string(line) + "'");
  }
  steps->push_back(std::move(step));
  return true;
}

}  // namespace

// A single character is a digit or letter only: 1 to 9 give 0x02 to 0x0A, and 0 gives 0x0B. Any
// other single character gives 0, even where a word such as "semicolon" names it.
uint16_t ScanCodeOfKeyName(std::string_view name) {
  const std::string n = LowerCopy(name);
  if (n.size() == 1) {
    const char c = n[0];
    if (c >= '1' && c <= '9') return static_cast<uint16_t>(0x02 + (c - '1'));
    if (c == '0') return 0x0B;
    for (size_t row = 0; row < 3; ++row) {
      const std::string_view letters = kLetterRows[row];
      const size_t at = letters.find(c);
      if (at != std::string_view::npos) return static_cast<uint16_t>(kLetterRowStart[row] + at);
    }
    return 0;
  }
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
    uint64_t f = 0;
    // Only F1 to F10 are found here; f10 gives 0x3B + 9 = 0x44. "f11" and "f12" fail the 1..10
    // range and are found in the table. "f01" also passes as F1.
    if (Number(std::string_view(n).substr(1), 1, 10, &f)) return static_cast<uint16_t>(0x3B + f - 1);
  }
  for (const KeyName& k : kKeyNames)
    if (n == k.name) return k.scan;
  return 0;
}

bool ParseInputScript(std::string_view text, std::vector<InputStep>* steps, std::string* error) {
  steps->clear();
  LineReader reader{0, error};
  size_t at = 0;
  // Empty text is one empty line, which gives no steps and returns true. A trailing newline adds
  // one more empty line, which is counted in line numbers but skipped.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // At most one carriage return is dropped, then the blanks at both ends are removed.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    ++reader.line;
    if (line.find('\0') != std::string_view::npos) {
      // Steps are cleared on every failure, so a caller never gets part of a script.
      steps->clear();
      return reader.Fail("a NUL byte in the line");
    }
    if (!ParseLine(reader, line, steps)) {
      steps->clear();
      return false;
    }
    if (end == text.size()) break;
    at = end + 1;
  }
  return true;
}

bool LoadInputScript(const std::string& path, std::vector<InputStep>* steps, std::string* error) {
  std::vector<uint8_t> bytes;
  // ReadFileUpTo's answer does not separate a missing file from one over the limit, so the message
  // names both.
  if (!ReadFileUpTo(path, kMaxScriptBytes, bytes)) {
    *error = "the input script " + path + " cannot be read (missing, or over 1 MiB)";
    return false;
  }
  std::string why;
  if (!ParseInputScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), steps, &why)) {
    *error = "the input script " + path + ", " + why;
    return false;
  }
  return true;
}

}  // namespace plat
