#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

class LayoutControl;

// The layout text: control blocks of tags ("<CONTROL>", "<NAME>", ...),
// words and numbers, separated by bytes 0..32 outside double quotes. The
// character streams it is read from and written to, the tokenizer, and the
// reader and writer of one control block.
//
// A stream is a plain object without a virtual destructor; its owner
// deletes the concrete stream.
class LayoutFileIO {
 public:
  enum TokenKind : int { kTag = 0, kWord = 1, kNumber = 2 };
  // The reader's token buffers; a longer token is cut to kTokenSize - 1.
  static constexpr int kTokenSize = 1024;

  virtual int GetLineBreak() { return 10; }
  // The next byte 0..255, or -1 at the end.
  virtual int GetChar() = 0;
  // Negative when the character cannot be written.
  virtual int PutChar(int c) = 0;

  // Reads the next token into buf (terminated, at most bufSize - 1 bytes);
  // false when no byte was stored (the end, or an empty quoted text).
  bool ReadToken(char* buf, int bufSize, int* kind);
  bool ReadWord(char* buf, int bufSize);
  // A token that must be a tag; buf receives the keyword.
  bool ReadTag(char* buf, int bufSize);
  // A number token. Digit strings past the 32-bit range saturate at
  // 2,147,483,647.
  bool ReadNumber(int* out);
  // One whole block up to "<ENDCONTROL>"; false on any syntax error, with
  // what was read so far left in the record.
  bool ReadControl(LayoutControl& record);

  bool WriteControl(const LayoutControl& record);
  bool WriteLineBreak() { return PutChar(GetLineBreak()) >= 0; }
  bool WriteTabs(int n);
  bool WriteSpaces(int n);
  bool WriteTag(const char* text, int len);
  bool WriteQuoted(const char* text, int len);
  bool WriteNumber(int value);
  bool WriteBytes(const char* bytes, int len);

  // The value of a number token's digits, saturated at the i32 maximum.
  static int32_t ConvertNumber(const char* digits);

 protected:
  LayoutFileIO() = default;
  ~LayoutFileIO() = default;
};

// Reads a block of bytes in place; the block must outlive the reading.
class LayoutFromMem : public LayoutFileIO {
 public:
  LayoutFromMem() = default;
  void SetBuffer(const void* data, int size);
  int GetChar() override;
  int PutChar(int) override { return -1; }

 private:
  const uint8_t* data_ = nullptr;
  int32_t size_ = 0;
  int32_t position_ = 0;
};

// Reads a stdio stream that its owner opened and closes.
class LayoutFromFile : public LayoutFileIO {
 public:
  explicit LayoutFromFile(std::FILE* file) : file_(file) {}
  int GetChar() override;
  int PutChar(int) override { return -1; }

 private:
  std::FILE* file_;
};

// Writes into a string: the output stream with which the layout files are
// made.
class LayoutToString : public LayoutFileIO {
 public:
  int GetChar() override { return -1; }
  int PutChar(int c) override {
    text_.push_back(static_cast<char>(c));
    return c & 0xFF;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};
