#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Failures that stop the program. Throwers create the error with new and
// throw the pointer; the one handler of the entry routine formats it, shows
// it and deletes it. Every text is bounded by the buffer it is written into.
class Error {
 public:
  static constexpr size_t kContextSize = 2048;
  static constexpr size_t kMessageSize = 256;

  Error();
  virtual ~Error() = default;

  // "<context>::<message>\n"
  virtual void Format(char* out, size_t size) const;
  virtual void FormatCode(char* out, size_t size) const = 0;
  std::string Text() const;  // FormatCode into a 1024-byte text

  const char* Context() const { return context_; }
  const char* Message() const { return message_; }

 protected:
  void SetMessage(const char* message);

  char context_[kContextSize] = {};
  char message_[kMessageSize] = {};
};

class Win32Error : public Error {
 public:
  // The code is the system's last error at construction.
  explicit Win32Error(const char* message);
  Win32Error(const char* message, uint32_t code);
  void FormatCode(char* out, size_t size) const override;
  uint32_t code = 0;
};

class DDError : public Error {
 public:
  DDError(const char* message, uint32_t code);
  void FormatCode(char* out, size_t size) const override;
  uint32_t code = 0;
};

class DSError : public Error {
 public:
  DSError(const char* message, uint32_t code);
  void FormatCode(char* out, size_t size) const override;
  uint32_t code = 0;
};

class GeneralError : public Error {
 public:
  explicit GeneralError(const char* text);
  void FormatCode(char* out, size_t size) const override;
  const char* GetText() const { return text_; }

 private:
  char text_[kMessageSize] = {};
};

// A stack of up to 256 context names that label errors made inside them.
void PushErrorContext(const char* name);
void PopErrorContext();
int ErrorContextDepth();

// Pushes a context name for the life of the object.
class ErrorContextScope {
 public:
  explicit ErrorContextScope(const char* name) { PushErrorContext(name); }
  ~ErrorContextScope() { PopErrorContext(); }
  ErrorContextScope(const ErrorContextScope&) = delete;
  ErrorContextScope& operator=(const ErrorContextScope&) = delete;
};
