#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads the settings text files the way their line patterns describe them:
// a blank in a pattern skips any run of white space (none included), "%d"
// skips white space and takes a signed decimal number, every other pattern
// character must match the next input character. Works on a copy of the
// file's bytes in text mode (CR LF read as LF), so it never reads past them.
class FormatScanner {
 public:
  explicit FormatScanner(std::string text) : text_(std::move(text)) {}
  // The bytes of a file as text mode reads them: CR LF becomes LF.
  static std::string TextMode(const std::vector<uint8_t>& bytes);

  // True when the pattern's number was read; a pattern without "%d" is true
  // when all of it matched. The position stays where matching stopped.
  bool Scan(const char* pattern, int32_t* value = nullptr);
  // Skips white space, then takes up to maxBytes bytes of the next word
  // (never half a double-byte character); false when no word is left. The
  // rest of a longer word stays unread.
  bool ReadWord(std::string& out, size_t maxBytes);
  // Moves past the next occurrence of c; false at the end of the text.
  bool SkipPast(char c);
  // The bytes up to the next c (which is consumed); false when the text ends
  // first, the bytes read so far in out.
  bool ReadUntil(char c, std::string& out);

  bool AtEnd() const { return pos_ >= text_.size(); }
  size_t Position() const { return pos_; }
  void Rewind() { pos_ = 0; }

 private:
  void SkipSpace();

  std::string text_;
  size_t pos_ = 0;
};

// Copies text into a fixed field of size bytes, cut so that no double-byte
// character is split, always zero-terminated. Returns the bytes stored.
size_t CopyText(char* field, size_t size, std::string_view text);
template <size_t N>
size_t CopyText(char (&field)[N], std::string_view text) {
  return CopyText(field, N, text);
}
// The longest prefix of text of at most maxBytes bytes that ends on a
// character boundary.
std::string_view CutText(std::string_view text, size_t maxBytes);
