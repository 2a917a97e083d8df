/*
 * Tokenizes a borrowed byte buffer using a 256-entry delimiter table indexed by byte value.
 * position_ is the one cursor shared by NextToken, NextTokenRef, ReadByte, Unget and AtToken, so a
 * call of any kind continues where the previous one stopped. NextToken copies bytes into a
 * caller's array and handles quotes and double-byte characters as it goes, while NextTokenRef
 * returns a pointer into the buffer. SetBuffer rewinds the cursor, and Reset detaches the buffer
 * so later reads find nothing.
 */
#include "core/TextTokenizer.h"

#include <cstring>

#include "platform/CodePage.h"

const char TextTokenizer::kDefaultDelimiters[] = "\t\n\v\f\r ";

namespace {
// True when the byte begins a double-byte character in the platform code page.
bool IsLead(uint8_t c) { return plat::IsLeadByte(static_cast<char>(c)); }
}  // namespace

TextTokenizer::TextTokenizer(const void* buffer, int32_t length, const char* delimiters) {
  SetDelimiters(delimiters ? delimiters : kDefaultDelimiters, 1);
  SetBuffer(buffer, length);
}

void TextTokenizer::SetBuffer(const void* buffer, int32_t length) {
  buffer_ = static_cast<const uint8_t*>(buffer);
  // A null buffer or a length of zero or less gives an empty range, so every read finds no token.
  length_ = buffer_ && length > 0 ? length : 0;
  position_ = 0;
}

void TextTokenizer::Reset() {
  buffer_ = nullptr;
  length_ = 0;
  position_ = 0;
}

void TextTokenizer::SetDelimiters(const char* delimiters, int on) {
  std::memset(delimiters_, 0, sizeof delimiters_);
  // When on is 0 or delimiters is null, the table stays all clear and no byte splits tokens.
  if (!on || !delimiters) return;
  for (const char* p = delimiters; *p; ++p) delimiters_[static_cast<uint8_t>(*p)] = 1;
}

int32_t TextTokenizer::NextToken(char* out, int32_t size) {
  if (!out || size < 1) return 0;
  if (!buffer_) {
    out[0] = '\0';
    return 0;
  }
  int32_t n = 0;
  bool quoted = false, trailPending = false;
  while (position_ < length_) {
    uint8_t c = buffer_[position_++];
    // The previous byte was a lead byte, so this one is its trail and is copied whatever it is,
    // even if it is a quote or a delimiter.
    if (trailPending) {
      if (size - n <= 1) {
        // The character does not fit: both bytes go back for the next call.
        --n;
        // Example with size 4: the lead is written at out[2] and n becomes 3. At the trail, size -
        // n is 1, so n drops back to 2 and position_ moves back onto the lead. The NUL then goes
        // at out[2].
        position_ -= 2;
        break;
      }
      out[n++] = static_cast<char>(c);
      trailPending = false;
      continue;
    }
    // Inside quotes, the closing quote ends the token and is consumed without being copied.
    if (quoted && c == '"') break;
    if (IsLead(c)) {
      // When only the NUL still fits, the lead byte is left for the next call.
      if (size - n <= 1) {
        --position_;
        break;
      }
      out[n++] = static_cast<char>(c);
      trailPending = true;
      continue;
    }
    if (!quoted) {
      if (IsDelimiter(c)) {
        // Delimiters before a token are skipped; the first one after it ends the token and is
        // consumed.
        if (n > 0) break;
        continue;
      }
      // Only a quote at the token's start opens quoting; a quote inside a word is copied as text.
      if (c == '"' && n == 0) {
        quoted = true;
        continue;
      }
    }
    out[n++] = static_cast<char>(c);
    // When the token fills out with no room left for the NUL, the last byte goes back, so a long
    // word comes out in pieces of size - 1 bytes.
    if (n >= size) {
      --n;
      --position_;
      break;
    }
  }
  out[n] = '\0';
  return n;
}

const char* TextTokenizer::NextTokenRef(int32_t* length) {
  if (!buffer_) return nullptr;
  if (length) *length = 0;
  while (position_ < length_ && IsDelimiter(buffer_[position_])) ++position_;
  // Only delimiters were left, so the result is null and *length stays 0.
  if (position_ >= length_) return nullptr;
  // A quoted token starts after its quote and ends before the next quote, and that closing quote
  // is stepped over.
  bool quoted = buffer_[position_] == '"';
  if (quoted) ++position_;
  int32_t start = position_;
  // With no closing delimiter or quote, the token runs to the end of the buffer.
  int32_t end = length_;
  while (position_ < length_) {
    uint8_t c = buffer_[position_];
    if (quoted ? c == '"' : IsDelimiter(c)) {
      end = position_++;
      break;
    }
    // A lead byte advances two bytes so that its trail is never tested as a delimiter or quote; a
    // lead at the last byte advances one.
    position_ += (IsLead(c) && position_ + 1 < length_) ? 2 : 1;
  }
  if (length) *length = end - start;
  return reinterpret_cast<const char*>(buffer_ + start);
}

int TextTokenizer::ReadByte(uint8_t* out) {
  if (!buffer_ || position_ >= length_) return 0;
  if (out) *out = buffer_[position_];
  ++position_;
  return 1;
}

int TextTokenizer::Unget() {
  if (position_ <= 0) return 0;
  --position_;
  return 1;
}

int TextTokenizer::AtToken() {
  uint8_t c;
  // Gives 1 when a token byte comes next and puts that byte back. At the end it gives 0, and on a
  // delimiter it also gives 0 but leaves the delimiter consumed.
  if (!ReadByte(&c) || IsDelimiter(c)) return 0;
  Unget();
  return 1;
}
