#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Splits code-page text into tokens at a set of delimiter bytes, the way the
// adventure's text tables are written: runs of delimiters count as one, a
// token that begins with a double quote runs to the next double quote
// (delimiters inside it belong to the token, the quotes do not), and the
// trail byte of a double-byte character is never taken for a delimiter or a
// quote. The text is not owned and must outlive the reader.
//
// This is the small part of the core text tokenizer that the adventure's
// readers need; it reads from a bounded view, never past its end.
class ZA_TextColumns {
 public:
  // Space, tab, CR, LF, vertical tab and form feed.
  static constexpr const char* kBlanks = " \t\r\n\v\f";

  explicit ZA_TextColumns(std::string_view text = {}, const char* delimiters = kBlanks);

  void SetText(std::string_view text);
  void SetDelimiters(const char* delimiters);
  // With quotes off a double quote is an ordinary byte (for cutting lines).
  void SetQuotes(bool on) { quotes_ = on; }

  // The next token, whole. False when no token is left.
  bool NextTokenRef(std::string_view& token);
  // The next token, at most maxBytes bytes of it and never half of a
  // double-byte character (maxBytes is at least 2); the rest of a longer
  // token stays unread and is the next token. Empty when no token is left.
  std::string NextToken(size_t maxBytes);
  bool NextToken(size_t maxBytes, std::string& token);

  // The unread rest of the text.
  std::string_view Rest() const { return text_.substr(pos_); }
  size_t Position() const { return pos_; }

 private:
  bool Next(std::string_view& token, size_t maxBytes);

  std::string_view text_;
  size_t pos_ = 0;
  std::array<bool, 256> delimiter_{};
  bool quotes_ = true;
};

// The columns of the adventure's text rows. Numbers and short texts pass
// through a 256-byte buffer: at most 255 bytes of a column count, and the
// rest of a longer column is read as the next column.
namespace za_columns {
constexpr size_t kShortText = 255;

int32_t ReadNumber(ZA_TextColumns& columns);
std::string ReadShortText(ZA_TextColumns& columns);
std::string ReadWholeText(ZA_TextColumns& columns);

// A column split again at its own separator ("a/b", "12m20"): the parts as
// numbers, the second one only when present. A missing column reads 0.
struct Pair {
  int32_t first = 0;
  int32_t second = 0;
  bool hasSecond = false;
};
Pair SplitNumbers(std::string_view column, const char* separator);
// The next column, split at '/'.
Pair ReadPair(ZA_TextColumns& columns);
// The column up to the first separator byte.
std::string FirstPart(std::string_view column, const char* separator);
}  // namespace za_columns

// Decimal number as the C library's atoi reads it: leading blanks, an
// optional sign, digits up to the first other byte; no digits gives 0. A
// number too large keeps its low 32 bits instead of overflowing.
int32_t ZA_TextToInt(std::string_view text);

// As the "%d" conversion of formatted scanning: true and the number and the
// bytes consumed when the text (after blanks) holds a number.
bool ZA_ScanInt(std::string_view text, int32_t& value, size_t& consumed);

// As the "%x" conversion: hexadecimal digits, an optional 0x; 0 when the
// text does not start with a hexadecimal digit.
uint32_t ZA_TextToHex(std::string_view text);

// Compares ASCII letters without regard to case, other bytes exactly.
bool ZA_EqualsNoCase(std::string_view a, std::string_view b);
