#pragma once
// The developer's command console: a line of a command word and its
// arguments is cut into tokens, the arguments go onto an argument stack
// (integers, and texts kept in a text store), and the dispatcher runs the
// named command on the map view. The console exists only in developer
// builds; it edits the map without any of the server's checks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/LObject.h"

// What the dispatcher holds for a command's side work; it holds nothing.
class CommandExecutor {
 public:
  CommandExecutor() = default;
  virtual ~CommandExecutor();
  CommandExecutor(const CommandExecutor&) = delete;
  CommandExecutor& operator=(const CommandExecutor&) = delete;
};

// One entry of the argument stack. A text's value is its offset in the
// dispatcher's text store, never an address: the store may grow and move.
struct CommandArgument {
  enum Type : uint32_t { kText = 0, kInteger = 1 };
  uint32_t type = kText;
  uint32_t value = 0;
};

class CommandDispatcher : public Singleton<CommandDispatcher> {
 public:
  static constexpr int32_t kMaxArguments = 1024;
  static constexpr size_t kTextStoreStep = 2048;

  // Without an executor the dispatcher makes (and later deletes) its own.
  explicit CommandDispatcher(CommandExecutor* executor = nullptr);
  ~CommandDispatcher();
  CommandDispatcher(const CommandDispatcher&) = delete;
  CommandDispatcher& operator=(const CommandDispatcher&) = delete;

  // Each false when kMaxArguments entries are on the stack. A pushed text
  // is copied into the text store; a pushed text entry must name the start
  // of a text already in the store.
  bool PushInteger(uint32_t value);
  bool PushText(const char* text, size_t length);
  bool PushText(const char* text);
  bool Push(const CommandArgument& entry);
  // The top entry; false when the stack is empty.
  bool Pop(CommandArgument* out);
  // Empties the stack and the text store.
  void Clear();
  // Runs the named command, then clears; the command's result, false for a
  // word that names none.
  bool Execute(const char* word);

  // The text of a text entry ("" for an integer or an offset outside the
  // store).
  const char* TextOf(const CommandArgument& entry) const;
  int32_t Count() const { return count_; }
  size_t TextStoreCapacity() const { return store_.size(); }
  size_t TextStoreUsed() const { return used_; }
  CommandExecutor* Executor() const { return executor_; }

 private:
  int32_t count_ = 0;
  CommandArgument stack_[kMaxArguments];
  std::vector<char> store_;
  size_t used_ = 0;
  CommandExecutor* executor_ = nullptr;
  bool ownsExecutor_ = false;
};

namespace command_console {

inline constexpr size_t kMaxLine = 255;
inline constexpr int32_t kHistoryEntries = 256;
inline constexpr size_t kHistoryEntryBytes = 256;

struct Token {
  bool quoted = false;
  std::string text;
};

// Cuts a line (at most kMaxLine bytes are read) into tokens: a double quote
// opens a text that ends at the next one or at the line's end; a letter,
// digit or underscore opens a word of those; every other byte between
// tokens is skipped (so "$12" is the word "12").
std::vector<Token> Tokenize(const char* line, size_t length);
// A word of digits only; its value saturates at the u32 maximum.
bool IsNumber(const Token& token);
uint32_t NumberValue(const std::string& digits);

// Tokenizes the line, pushes the arguments (the first one on top), executes
// the command word and puts it into the history. False for a line without
// tokens, a command that fails or arguments the stack refuses.
bool RunLine(CommandDispatcher& dispatcher, const char* line, size_t length);

// The process-wide history of command words.
int32_t HistoryCount();
// "" outside 0 .. count - 1.
const char* HistoryEntry(int32_t index);
// A word equal to an entry before the last changes places with the last;
// a new word is appended while there is room; a word equal to the last
// changes nothing. Cut to 255 bytes.
void AddToHistory(const char* word);
// Empties the history and forgets every command's last arguments (tests).
void ResetForTests();

}  // namespace command_console
