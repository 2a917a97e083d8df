#pragma once
#include <cstdint>

// Splits a byte buffer (not owned) at a set of delimiter bytes. A token
// that starts with a double quote runs to the next double quote, delimiters
// included. The trail byte of a double-byte character is never taken for a
// delimiter, and a token never ends inside a character.
class TextTokenizer {
 public:
  // Tab, line feed, vertical tab, form feed, carriage return and space.
  static const char kDefaultDelimiters[];

  TextTokenizer(const void* buffer = nullptr, int32_t length = 0, const char* delimiters = nullptr);
  ~TextTokenizer() { Reset(); }

  void SetBuffer(const void* buffer, int32_t length);
  void Reset();
  void SetDelimiters(const char* delimiters, int on);

  // Copies the next token, NUL-terminated, into out (size bytes); its
  // length, or 0 when there is none.
  int32_t NextToken(char* out, int32_t size);
  // The next token in place (not terminated) and its length; null at the
  // end.
  const char* NextTokenRef(int32_t* length);

  bool IsDelimiter(uint8_t c) const { return delimiters_[c] != 0; }
  int ReadByte(uint8_t* out);
  int Unget();
  int AtToken();

 private:
  const uint8_t* buffer_ = nullptr;
  int32_t length_ = 0;
  int32_t position_ = 0;
  uint8_t delimiters_[256] = {};
};
