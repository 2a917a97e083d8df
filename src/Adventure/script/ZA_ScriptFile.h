#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/LObject.h"

// Splits a script text held in memory into lines, and each line into
// blank-separated tokens: a double-quoted token may hold blanks, a second
// slash on a line starts a comment, a double-byte character is never split.
class ZA_ScriptFile : public LObject {
  DECLARE_CLASSINFO()

 public:
  static constexpr int32_t kStoreStep = 1024;

  ZA_ScriptFile() = default;
  ~ZA_ScriptFile() override = default;
  ZA_ScriptFile(const ZA_ScriptFile&) = delete;
  ZA_ScriptFile& operator=(const ZA_ScriptFile&) = delete;

  // The bytes stay the caller's and must outlive the reading.
  void SetSource(const uint8_t* bytes, size_t count);
  // 1 when a line was read (perhaps without tokens), 0 at the end.
  int32_t ReadLine();

  int32_t GetTokenCount() const { return static_cast<int32_t>(tokens_.size()); }
  const char* GetToken(int32_t i) const;
  int32_t GetTokenColumn(int32_t i) const;
  const uint8_t* GetLineStart() const { return lineStart_; }

  // The next character: a lead byte and its trail byte as one code (lead
  // times 256 plus trail), CR LF as LF, else the byte; 0 when none is left.
  int32_t ReadChar();

  // Room for n bytes and a terminator at the end of the text store; valid
  // until the store next grows.
  char* AllocText(int32_t n);
  // Forgets every token text; the store keeps its memory.
  void ClearText();
  int32_t FreeText();

 private:
  struct Token {
    size_t offset;
    int32_t column;
  };
  void StoreToken(const std::vector<char>& text, int32_t column);

  const uint8_t* cursor_ = nullptr;
  size_t remaining_ = 0;
  std::vector<char> store_;
  size_t used_ = 0;
  std::vector<Token> tokens_;
  const uint8_t* lineStart_ = nullptr;
};
