// The field forms of the information window's tables.
#include "dialogs/info/InfoTableText.h"

#include <cstring>
#include <limits>

#include "panes/MetaTable.h"
#include "platform/CodePage.h"

namespace {

// Bounds the view twice, by the length and by the first 0 byte inside it: "ab\0cd" with length 5
// gives "ab", and a null pointer or a length of 0 or less gives an empty view.
std::string_view InfoTextUpToZero(const char* data, int32_t length) {
  if (!data || length <= 0) return {};
  const void* zero = std::memchr(data, '\0', static_cast<size_t>(length));
  const size_t n = zero ? static_cast<size_t>(static_cast<const char*>(zero) - data) : static_cast<size_t>(length);
  return std::string_view(data, n);
}

bool InfoIsDigit(char c) { return c >= '0' && c <= '9'; }

// Position of the first byte c in text that is not the second half of a
// double-byte character, or npos. A lead byte at the very end stands alone.
size_t InfoFindSingleByte(std::string_view text, char c) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == c) return i;
    // After a lead byte the loop steps over the next byte, so a second byte equal to c is never
    // reported; the size check keeps a lead byte at the end from stepping past it.
    if (plat::IsLeadByte(text[i]) && i + 1 < text.size()) ++i;
  }
  return std::string_view::npos;
}

}  // namespace

std::string_view MetaFieldText(const MetaRow& row, int32_t i) {
  return InfoTextUpToZero(row.GetField(i), row.GetFieldLength(i));
}

std::string_view MetaKeyText(const MetaRow& row) { return InfoTextUpToZero(row.GetKey(), row.GetKeyLength()); }

int32_t ReadDigitNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && !InfoIsDigit(text[i])) ++i;
  int64_t value = 0;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  for (; i < text.size() && InfoIsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping after each digit keeps value inside int64 however many digits follow: "99999999999"
    // gives 2147483647.
    if (value > kMax) value = kMax;
  }
  return static_cast<int32_t>(value);
}

int32_t ParseSlashNumbers(std::string_view text, int32_t n, int32_t* out) {
  if (n <= 0 || !out) return 0;
  // Every one of the n slots is zeroed first, so each has a value even when the text has fewer
  // parts or is empty.
  for (int32_t i = 0; i < n; ++i) out[i] = 0;
  if (text.empty()) return 0;
  int32_t parts = 0;
  size_t start = 0;
  // Each pass reads the part up to the next '/'. A closing '/' adds one more empty part, which
  // reads as 0: "3/4/" with n = 3 gives 3, 4, 0 and returns 3.
  while (parts < n) {
    const size_t slash = text.find('/', start);
    const size_t end = slash == std::string_view::npos ? text.size() : slash;
    out[parts++] = ReadDigitNumber(text.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

bool SplitNameAndNumber(std::string_view text, std::string* name, int32_t* number) {
  const size_t slash = InfoFindSingleByte(text, '/');
  if (slash == std::string_view::npos) {
    if (name) name->assign(text);
    if (number) *number = 0;
    return false;
  }
  if (name) name->assign(text.substr(0, slash));
  const std::string_view rest = text.substr(slash + 1);
  if (number) *number = ReadDigitNumber(rest);
  // "abc/" gives the name "abc", the number 0 and false.
  return !rest.empty();
}

void SplitAtDollar(std::string_view text, std::vector<std::string>* lines) {
  if (!lines) return;
  for (;;) {
    const size_t dollar = InfoFindSingleByte(text, '$');
    if (dollar == std::string_view::npos) {
      lines->emplace_back(text);
      return;
    }
    lines->emplace_back(text.substr(0, dollar));
    // A '$' at the very end leaves an empty text, which the next pass appends as the last line.
    text.remove_prefix(dollar + 1);
  }
}
