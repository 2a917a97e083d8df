/*
 * A read cursor over a borrowed byte buffer that gives tokens, lines or single bytes without
 * splitting double-byte characters of the active code page. The constructor fills the shared
 * token-character table once; FromBuffer, FromArchiveEntry or Attach then set the data, and every
 * read moves position_ forward within size_. ReadToken hands back a byte it read too far with
 * PutBack, so the next call starts at that byte.
 */
#include "core/GeneralTextFile.h"

#include <cstring>

#include "core/FastFile.h"
#include "platform/CodePage.h"

uint32_t GeneralTextFile::tokenTable_[256];

void GeneralTextFile::BuildTokenTable() {
  // The static initialiser runs only once however many readers are built, so the table is filled a
  // single time.
  static const bool built = [] {
    for (const char* p = "._ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"; *p; ++p)
      tokenTable_[static_cast<uint8_t>(*p)] |= 1;
    return true;
  }();
  (void)built;
}

GeneralTextFile GeneralTextFile::FromBuffer(const void* buffer, int32_t size) {
  GeneralTextFile f;
  f.Attach(buffer, size);
  return f;
}

GeneralTextFile GeneralTextFile::FromArchiveEntry(const char* name, FastFile* archive) {
  GeneralTextFile f;
  if (!archive) return f;
  FastFileHandle* h = archive->OpenEntry(name);
  if (!h) return f;
  f.Attach(archive->GetData(h), FastFile::GetSize(h));
  FastFile::CloseEntry(h);
  return f;
}

void GeneralTextFile::Attach(const void* buffer, int32_t size) {
  buffer_ = static_cast<const uint8_t*>(buffer);
  // A null buffer or a size below 1 leaves an empty reader whose reads return at once.
  size_ = buffer_ && size > 0 ? size : 0;
  position_ = 0;
}

int GeneralTextFile::ReadByte(uint8_t* out) {
  if (position_ >= size_) return 0;
  if (out) *out = buffer_[position_];
  ++position_;
  return 1;
}

int GeneralTextFile::ReadToken(char* buffer, int32_t maxLength) {
  enum Kind { kNone, kWord, kDouble };
  if (!buffer) return kNoToken;
  if (maxLength < 1) {
    buffer[0] = '\0';
    return kNoToken;
  }
  int32_t n = 0;
  int result = kNoToken;
  // trailPending stores the next byte unchecked as a trail byte; gap records that whitespace or a
  // comment followed some text, so the next byte other than '#' ends the token.
  bool trailPending = false, gap = false;
  Kind kind = kNone;
  while (position_ < size_) {
    uint8_t c = buffer_[position_++];
    if (trailPending) {
      buffer[n++] = static_cast<char>(c);
      trailPending = false;
    } else if (c <= 32) {
      if (n > 0) {
        gap = true;
        if (c == '\n') result = kTokenEndsLine;
      }
      continue;
    } else if (gap && c != '#') {
      PutBack();
      break;
    } else if (IsTokenChar(c)) {
      if (kind == kDouble && !joinDoubleByte_) {
        PutBack();
        break;
      }
      buffer[n++] = static_cast<char>(c);
      kind = kWord;
    } else if (plat::IsLeadByte(static_cast<char>(c))) {
      if (kind == kWord && !joinDoubleByte_) {
        PutBack();
        break;
      }
      if (n + 2 > maxLength) {
        // No room for the whole character: it starts the next token. A
        // buffer too small for any double-byte character drops it.
        if (n > 0) {
          PutBack();
          break;
        }
        if (position_ < size_) ++position_;
        continue;
      }
      buffer[n++] = static_cast<char>(c);
      kind = kDouble;
      trailPending = true;
      continue;  // the trail byte is taken whatever the room
    } else if (c == '#') {
      while (position_ < size_ && buffer_[position_++] != '\n') {
      }
      if (n > 0) {
        gap = true;
        result = kTokenEndsLine;
      }
      continue;
    } else {
      // A punctuation byte is a token of its own when it comes first; after text it is put back
      // for the next call.
      if (n == 0) buffer[n++] = static_cast<char>(c);
      else PutBack();
      break;
    }
    // A full buffer ends the token; the rest of the word starts the next call.
    if (n >= maxLength) break;
  }
  buffer[n] = '\0';
  if (n == 0) return kNoToken;
  return result == kTokenEndsLine ? kTokenEndsLine : kToken;
}

int GeneralTextFile::ReadLine(char* buffer, int32_t maxLength) {
  if (!buffer) return kLineCut;
  int32_t n = 0;
  // Stays kLineCut when the buffer fills or the data ends before a line feed; buffer needs
  // maxLength bytes plus the NUL.
  int result = kLineCut;
  while (n < maxLength && position_ < size_) {
    uint8_t c = buffer_[position_];
    if (c == '\n') {
      ++position_;
      result = kLineEnded;
      break;
    }
    // A lead byte is paired only when its trail byte exists and is not a line feed, so that line
    // feed still ends the line.
    if (plat::IsLeadByte(static_cast<char>(c)) && position_ + 1 < size_ && buffer_[position_ + 1] != '\n') {
      if (n + 2 > maxLength) break;  // the character goes to the next call whole
      buffer[n++] = static_cast<char>(c);
      buffer[n++] = static_cast<char>(buffer_[position_ + 1]);
      position_ += 2;
      continue;
    }
    buffer[n++] = static_cast<char>(c);
    ++position_;
  }
  buffer[n] = '\0';
  return result;
}

void GeneralTextFile::SkipLine() {
  while (position_ < size_) {
    uint8_t c = buffer_[position_++];
    if (c == '\n') return;
    if (plat::IsLeadByte(static_cast<char>(c)) && position_ < size_) ++position_;
  }
}
