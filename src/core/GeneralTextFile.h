#pragma once
#include <cstdint>

class FastFile;

// Reads word tokens, lines and bytes from a text held in memory (an archive
// entry or a buffer the caller keeps alive). Double-byte characters of the
// active code page are never split.
class GeneralTextFile {
 public:
  // ReadToken results.
  static constexpr int kToken = 0;
  static constexpr int kTokenEndsLine = 1;
  static constexpr int kNoToken = 2;
  // ReadLine results.
  static constexpr int kLineEnded = 1;
  static constexpr int kLineCut = 2;

  GeneralTextFile() { BuildTokenTable(); }
  static GeneralTextFile FromBuffer(const void* buffer, int32_t size);
  // An entry of an archive; a missing entry gives an empty reader.
  static GeneralTextFile FromArchiveEntry(const char* name, FastFile* archive);
  void Attach(const void* buffer, int32_t size);

  // The next token into buffer (maxLength bytes and a NUL): a run of token
  // characters, a run of double-byte characters, or one other printable
  // byte; '#' starts a comment to the end of the line.
  int ReadToken(char* buffer, int32_t maxLength);
  // With on, double-byte characters count as word characters: a run of
  // both kinds is one token.
  void SetDoubleByteJoinsWords(bool on) { joinDoubleByte_ = on; }
  bool DoubleByteJoinsWords() const { return joinDoubleByte_; }
  // The bytes up to the next line feed (consumed, not stored).
  int ReadLine(char* buffer, int32_t maxLength);
  int ReadByte(uint8_t* out);
  void SkipLine();

  int32_t Position() const { return position_; }
  int32_t Size() const { return size_; }
  static bool IsTokenChar(uint8_t c) { return (tokenTable_[c] & 1) != 0; }

 private:
  static void BuildTokenTable();
  void PutBack() {
    if (position_ > 0) --position_;
  }

  const uint8_t* buffer_ = nullptr;
  int32_t size_ = 0;
  int32_t position_ = 0;
  bool joinDoubleByte_ = false;
  static uint32_t tokenTable_[256];
};
