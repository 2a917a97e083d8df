/*
 * Reads text through a position pos_ that each reading call moves past what it consumed, so calls
 * take the text in order; Scan follows scanf-like whitespace and %d rules, and the cutting helpers
 * keep code-page characters whole.
 */
#include "screens/FormatScanner.h"

#include <cstring>

#include "platform/CodePage.h"

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

std::string FormatScanner::TextMode(const std::vector<uint8_t>& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Only a CR directly before LF is dropped, so CR LF becomes LF while a lone CR stays.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out.push_back(static_cast<char>(bytes[i]));
  }
  return out;
}

void FormatScanner::SkipSpace() {
  while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
}

// Whitespace in the pattern skips any amount, %d reads an optional sign and digits, any other
// character must match; a failure returns false at once with pos_ left after what already matched.
bool FormatScanner::Scan(const char* pattern, int32_t* value) {
  bool sawNumber = false;
  for (const char* p = pattern; *p; ++p) {
    if (IsSpace(*p)) {
      SkipSpace();
      continue;
    }
    if (p[0] == '%' && p[1] == 'd') {
      ++p;
      SkipSpace();
      size_t i = pos_;
      bool negative = false;
      if (i < text_.size() && (text_[i] == '-' || text_[i] == '+')) negative = text_[i++] == '-';
      if (i >= text_.size() || text_[i] < '0' || text_[i] > '9') return false;
      // Like the C library's conversion: the value wraps to 32 bits; the
      // accumulator is held below overflow so huge numbers stay defined.
      uint64_t n = 0;
      while (i < text_.size() && text_[i] >= '0' && text_[i] <= '9') {
        // Past 2^40, digits are still consumed but no longer added.
        if (n < (uint64_t(1) << 40)) n = n * 10 + uint64_t(text_[i] - '0');
        ++i;
      }
      pos_ = i;
      // Negation is two's complement in 64 bits, then the low 32 bits: "-5" gives 0xFFFFFFFB, read
      // back as -5.
      uint32_t bits = static_cast<uint32_t>(negative ? (~n + 1) : n);
      if (value) *value = static_cast<int32_t>(bits);
      sawNumber = true;
      continue;
    }
    if (pos_ >= text_.size() || text_[pos_] != *p) return false;
    ++pos_;
  }
  return sawNumber || std::strstr(pattern, "%d") == nullptr;
}

bool FormatScanner::ReadWord(std::string& out, size_t maxBytes) {
  out.clear();
  SkipSpace();
  if (AtEnd()) return false;
  while (pos_ < text_.size() && !IsSpace(text_[pos_])) {
    size_t len = plat::CharLength(text_, pos_);
    // A lead byte followed by whitespace counts alone, so the word never takes the space.
    if (len == 2 && IsSpace(text_[pos_ + 1])) len = 1;
    // A character that would pass maxBytes ends the word there, leaving the rest unread; true is
    // returned even if out stays empty.
    if (out.size() + len > maxBytes) break;
    out.append(text_, pos_, len);
    pos_ += len;
  }
  return true;
}

bool FormatScanner::SkipPast(char c) {
  size_t at = text_.find(c, pos_);
  if (at == std::string::npos) {
    pos_ = text_.size();
    return false;
  }
  pos_ = at + 1;
  return true;
}

bool FormatScanner::ReadUntil(char c, std::string& out) {
  size_t at = text_.find(c, pos_);
  if (at == std::string::npos) {
    out.assign(text_, pos_, std::string::npos);
    pos_ = text_.size();
    return false;
  }
  out.assign(text_, pos_, at - pos_);
  pos_ = at + 1;
  return true;
}

std::string_view CutText(std::string_view text, size_t maxBytes) {
  size_t i = 0;
  while (i < text.size()) {
    size_t len = plat::CharLength(text, i);
    // Stops before a character that would pass maxBytes: two 2-byte characters with maxBytes 3
    // keep only the first.
    if (i + len > maxBytes) break;
    i += len;
  }
  return text.substr(0, i);
}

size_t CopyText(char* field, size_t size, std::string_view text) {
  if (!field || size == 0) return 0;
  // Text after the first NUL is ignored and at most size minus 1 bytes are copied, so the field is
  // always terminated.
  std::string_view cut = CutText(text.substr(0, text.find('\0')), size - 1);
  std::memcpy(field, cut.data(), cut.size());
  field[cut.size()] = '\0';
  return cut.size();
}
