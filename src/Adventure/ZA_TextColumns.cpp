/*
 * Tokenizes table text and parses numbers from it. ZA_TextColumns keeps a position into a borrowed
 * view and a 256-entry delimiter table; Next skips delimiters, then reads a quoted or plain token,
 * stepping whole characters so a cut never splits one. The za_columns helpers build on NextToken
 * and NextTokenRef, and the three number parsers share ReadDecimal, whose unsigned arithmetic
 * wraps instead of overflowing.
 */
#include "Adventure/ZA_TextColumns.h"

#include "platform/CodePage.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Sign and decimal digits from position i; digits counts them.
uint32_t ReadDecimal(std::string_view text, size_t& i, size_t& digits) {
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t value = 0;
  digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + static_cast<uint32_t>(text[i++] - '0');
    ++digits;
  }
  // Negation in unsigned arithmetic: "-5" gives 0xFFFFFFFB, which the callers cast back to -5.
  return negative ? 0u - value : value;
}
}  // namespace

ZA_TextColumns::ZA_TextColumns(std::string_view text, const char* delimiters) : text_(text) {
  SetDelimiters(delimiters);
}

void ZA_TextColumns::SetText(std::string_view text) {
  text_ = text;
  pos_ = 0;
}

void ZA_TextColumns::SetDelimiters(const char* delimiters) {
  // The tables read a reader per line: the blanks' set is made once.
  static const std::array<bool, 256> kBlankSet = [] {
    std::array<bool, 256> set{};
    for (const char* d = kBlanks; *d; ++d) set[static_cast<uint8_t>(*d)] = true;
    return set;
  }();
  // The blank set is recognised by pointer identity; another string with the same blanks builds an
  // equal table the slow way.
  if (!delimiters || delimiters == kBlanks) {
    delimiter_ = kBlankSet;
    return;
  }
  // Cleared first so the delimiters of an earlier call do not stay set.
  delimiter_ = {};
  for (const char* d = delimiters; *d; ++d) delimiter_[static_cast<uint8_t>(*d)] = true;
}

bool ZA_TextColumns::Next(std::string_view& token, size_t maxBytes) {
  while (pos_ < text_.size() && delimiter_[static_cast<uint8_t>(text_[pos_])]) ++pos_;
  if (pos_ >= text_.size()) {
    token = {};
    return false;
  }
  // A quote counts only at the start of a token; inside a plain token it is an ordinary byte.
  bool quoted = quotes_ && text_[pos_] == '"';
  if (quoted) ++pos_;
  size_t start = pos_;
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    // In a quoted token only the closing quote ends it; the ending quote or delimiter is consumed,
    // and a missing closing quote runs to the end of the text.
    if (quoted ? c == '"' : delimiter_[static_cast<uint8_t>(c)]) {
      token = text_.substr(start, pos_ - start);
      ++pos_;
      return true;
    }
    size_t n = plat::CharLength(text_, pos_);
    // The stop comes before a character that would pass maxBytes, leaving pos_ on it: a 300-byte
    // token with maxBytes 255 gives 255 bytes now and 45 next time.
    if (pos_ + n - start > maxBytes) break;
    pos_ += n;
  }
  // The end of the text also ends a token, which still counts as found.
  token = text_.substr(start, pos_ - start);
  return true;
}

// A limit equal to the whole text never cuts.
bool ZA_TextColumns::NextTokenRef(std::string_view& token) { return Next(token, text_.size()); }

std::string ZA_TextColumns::NextToken(size_t maxBytes) {
  std::string token;
  NextToken(maxBytes, token);
  return token;
}

bool ZA_TextColumns::NextToken(size_t maxBytes, std::string& token) {
  std::string_view view;
  bool found = Next(view, maxBytes);
  token.assign(view);
  return found;
}

int32_t ZA_TextToInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  size_t digits;
  // "  -12abc" reads -12; "abc" reads 0.
  return static_cast<int32_t>(ReadDecimal(text, i, digits));
}

bool ZA_ScanInt(std::string_view text, int32_t& value, size_t& consumed) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  size_t digits;
  uint32_t v = ReadDecimal(text, i, digits);
  // A lone sign or no digits leaves value and consumed untouched.
  if (digits == 0) return false;
  value = static_cast<int32_t>(v);
  // consumed includes the blanks and the sign: "  +7x" gives 7 and 4.
  consumed = i;
  return true;
}

uint32_t ZA_TextToHex(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The prefix is skipped only when a hex digit follows, so "0x" alone reads the 0 and stops at x.
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && HexDigit(text[i + 2]) >= 0)
    i += 2;
  uint32_t value = 0;
  for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) value = value * 16 + static_cast<uint32_t>(HexDigit(text[i]));
  return negative ? 0u - value : value;
}

bool ZA_EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only ASCII letters fold; the bytes of double-byte characters compare exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

namespace za_columns {

int32_t ReadNumber(ZA_TextColumns& columns) { return ZA_TextToInt(columns.NextToken(kShortText)); }

std::string ReadShortText(ZA_TextColumns& columns) { return columns.NextToken(kShortText); }

std::string ReadWholeText(ZA_TextColumns& columns) {
  std::string_view token;
  // When no column is left the token stays empty and the result is an empty string.
  columns.NextTokenRef(token);
  return std::string(token);
}

Pair SplitNumbers(std::string_view column, const char* separator) {
  ZA_TextColumns parts(column, separator);
  Pair pair;
  pair.first = ZA_TextToInt(parts.NextToken(kShortText));
  std::string second;
  // "5" or "5/" has no second part, so hasSecond stays false; "12m20" split at "m" gives 12 and
  // 20.
  if (parts.NextToken(kShortText, second)) {
    pair.second = ZA_TextToInt(second);
    pair.hasSecond = true;
  }
  return pair;
}

Pair ReadPair(ZA_TextColumns& columns) {
  std::string_view column;
  columns.NextTokenRef(column);
  // The whole column is taken before splitting, so a long pair is not cut at 255 bytes.
  return SplitNumbers(column, "/");
}

std::string FirstPart(std::string_view column, const char* separator) {
  // Leading separators are skipped, so "/a/b" split at "/" gives "a".
  ZA_TextColumns parts(column, separator);
  std::string_view part;
  parts.NextTokenRef(part);
  return std::string(part);
}

}  // namespace za_columns
