// The console's argument stack and text store, its tokenizer and its
// history of command words.
#include "panels/Command.h"

#include <algorithm>
#include <cstring>

#include "panels/ConsoleCommands.h"

CommandExecutor::~CommandExecutor() = default;

// ---------------------------------------------------------------- CommandDispatcher

CommandDispatcher::CommandDispatcher(CommandExecutor* executor) : executor_(executor) {
  // Without a given executor the dispatcher makes its own and deletes it in the destructor. A
  // given one stays the caller's.
  if (!executor_) {
    executor_ = new CommandExecutor;
    ownsExecutor_ = true;
  }
}

CommandDispatcher::~CommandDispatcher() {
  if (ownsExecutor_) delete executor_;
}

bool CommandDispatcher::Push(const CommandArgument& entry) {
  if (count_ >= kMaxArguments) return false;
  // Only integer and text entries are accepted.
  if (entry.type != CommandArgument::kInteger && entry.type != CommandArgument::kText) return false;
  // A text entry names a text of the store, never anything beyond it.
  if (entry.type == CommandArgument::kText && entry.value >= used_) return false;
  stack_[count_++] = entry;
  return true;
}

bool CommandDispatcher::PushInteger(uint32_t value) {
  if (count_ >= kMaxArguments) return false;
  stack_[count_++] = CommandArgument{CommandArgument::kInteger, value};
  return true;
}

bool CommandDispatcher::PushText(const char* text, size_t length) {
  if (count_ >= kMaxArguments) return false;
  if (!text) length = 0;
  // Offsets are u32 values of the stack's entries.
  if (length > UINT32_MAX - 1 - used_) return false;
  const size_t need = used_ + length + 1;
  if (need > store_.size()) {
    // Grows the store by whole kTextStoreStep blocks, rounding the shortfall up.
    const size_t steps = (need - store_.size() + kTextStoreStep - 1) / kTextStoreStep;
    store_.resize(store_.size() + steps * kTextStoreStep);
  }
  const size_t at = used_;
  if (length > 0) std::memcpy(store_.data() + at, text, length);
  store_[at + length] = '\0';
  used_ = need;
  // The entry keeps an offset, not a pointer, so earlier entries stay valid when the store is
  // resized.
  stack_[count_++] = CommandArgument{CommandArgument::kText, static_cast<uint32_t>(at)};
  return true;
}

bool CommandDispatcher::PushText(const char* text) { return PushText(text, text ? std::strlen(text) : 0); }

bool CommandDispatcher::Pop(CommandArgument* out) {
  if (count_ <= 0) return false;
  *out = stack_[--count_];
  return true;
}

void CommandDispatcher::Clear() {
  count_ = 0;
  // Forgets the texts without shrinking the store, so later pushes reuse its space.
  used_ = 0;
}

bool CommandDispatcher::Execute(const char* word) {
  const command_console::CommandProc proc = command_console::FindCommand(word);
  // An unknown word gives false. The stack and store are cleared in either case, so the next
  // command starts empty.
  const bool result = proc && proc(*this);
  Clear();
  return result;
}

const char* CommandDispatcher::TextOf(const CommandArgument& entry) const {
  // Any entry that is not text, or that points past the used store, reads as "".
  if (entry.type != CommandArgument::kText || entry.value >= used_) return "";
  return store_.data() + entry.value;
}

// ---------------------------------------------------------------- tokenizer

namespace command_console {
namespace {

bool ConsoleWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

struct ConsoleHistory {
  char entries[kHistoryEntries][kHistoryEntryBytes] = {};
  int32_t count = 0;
};

ConsoleHistory& ConsoleHistoryTable() {
  static ConsoleHistory history;
  return history;
}

}  // namespace

std::vector<Token> Tokenize(const char* line, size_t length) {
  std::vector<Token> tokens;
  if (!line) return tokens;
  // Longer input is cut to kMaxLine bytes.
  length = std::min(length, kMaxLine);
  // The line may hold a zero before its length: it ends there.
  length = static_cast<size_t>(std::find(line, line + length, '\0') - line);
  size_t i = 0;
  while (i < length) {
    const char c = line[i];
    // A quoted token runs to the closing quote, or to the end of the line when there is none. For
    // example, say "hi there" gives say and a quoted "hi there".
    if (c == '"') {
      const size_t start = i + 1;
      size_t end = start;
      while (end < length && line[end] != '"') ++end;
      tokens.push_back(Token{true, std::string(line + start, end - start)});
      // Steps over the closing quote when one exists.
      i = end < length ? end + 1 : end;
    } else if (ConsoleWordByte(c)) {
      size_t end = i;
      while (end < length && ConsoleWordByte(line[end])) ++end;
      tokens.push_back(Token{false, std::string(line + i, end - i)});
      i = end;
    } else {
      // Any other byte only separates tokens.
      ++i;
    }
  }
  return tokens;
}

bool IsNumber(const Token& token) {
  // Quoted digits stay text.
  return !token.quoted && !token.text.empty() && token.text.find_first_not_of("0123456789") == std::string::npos;
}

uint32_t NumberValue(const std::string& digits) {
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Saturates instead of wrapping. For example, "4294967296" gives UINT32_MAX.
    if (value > UINT32_MAX) return UINT32_MAX;
  }
  return static_cast<uint32_t>(value);
}

bool RunLine(CommandDispatcher& dispatcher, const char* line, size_t length) {
  const std::vector<Token> tokens = Tokenize(line, length);
  if (tokens.empty()) return false;
  dispatcher.Clear();
  // Pushes the arguments from last to first, leaving the command word out. For "give 5 sword",
  // "sword" goes in first, so Pop returns 5 first.
  for (size_t i = tokens.size(); i-- > 1;) {
    const Token& t = tokens[i];
    const bool pushed =
        IsNumber(t) ? dispatcher.PushInteger(NumberValue(t.text)) : dispatcher.PushText(t.text.data(), t.text.size());
    // A full stack or store abandons the whole line, and no command runs.
    if (!pushed) {
      dispatcher.Clear();
      return false;
    }
  }
  const bool result = dispatcher.Execute(tokens[0].text.c_str());
  // The command word enters the history whether or not it ran successfully.
  AddToHistory(tokens[0].text.c_str());
  return result;
}

// ---------------------------------------------------------------- history

int32_t HistoryCount() { return ConsoleHistoryTable().count; }

const char* HistoryEntry(int32_t index) {
  const ConsoleHistory& h = ConsoleHistoryTable();
  return index >= 0 && index < h.count ? h.entries[index] : "";
}

void AddToHistory(const char* word) {
  if (!word) return;
  ConsoleHistory& h = ConsoleHistoryTable();
  char cut[kHistoryEntryBytes] = {};
  // Cut to kHistoryEntryBytes - 1 bytes. The zeroed buffer keeps it terminated.
  std::strncpy(cut, word, kHistoryEntryBytes - 1);
  for (int32_t i = 0; i < h.count; ++i) {
    if (std::strcmp(h.entries[i], cut) != 0) continue;
    // A word already present swaps places with the last entry, so it becomes the most recent, and
    // the former last entry takes its old slot.
    if (i != h.count - 1) {
      std::memcpy(h.entries[i], h.entries[h.count - 1], kHistoryEntryBytes);
      std::memcpy(h.entries[h.count - 1], cut, kHistoryEntryBytes);
    }
    return;
  }
  // Once the table is full, new words are not added.
  if (h.count >= kHistoryEntries) return;
  std::memcpy(h.entries[h.count++], cut, kHistoryEntryBytes);
}

void ResetForTests() {
  ConsoleHistoryTable() = ConsoleHistory{};
  ForgetLastArguments();
}

}  // namespace command_console
