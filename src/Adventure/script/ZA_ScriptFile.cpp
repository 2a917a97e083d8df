/*
 * Splits a byte buffer the caller owns into lines of tokens. ReadLine pulls characters through
 * ReadChar and gathers them into token text, which StoreToken copies into one growing char store
 * as an offset and start column. ReadLine forgets the previous tokens but not their text, so the
 * store fills until ClearText or FreeText, and GetToken's pointers last only until it next grows.
 */
#include "Adventure/script/ZA_ScriptFile.h"

#include <cstring>
#include <string_view>

#include "platform/CodePage.h"

const ClassInfo ZA_ScriptFile::classInfo{nullptr, &LObject::classInfo};

void ZA_ScriptFile::SetSource(const uint8_t* bytes, size_t count) {
  cursor_ = bytes;
  remaining_ = bytes ? count : 0;
  lineStart_ = bytes;
  tokens_.clear();
}

const char* ZA_ScriptFile::GetToken(int32_t i) const {
  if (i < 0 || i >= GetTokenCount()) return nullptr;
  return store_.data() + tokens_[static_cast<size_t>(i)].offset;
}

int32_t ZA_ScriptFile::GetTokenColumn(int32_t i) const {
  if (i < 0 || i >= GetTokenCount()) return 0;
  return tokens_[static_cast<size_t>(i)].column;
}

int32_t ZA_ScriptFile::ReadChar() {
  if (remaining_ == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(cursor_), remaining_);
  const uint8_t b = *cursor_++;
  --remaining_;
  // Lead 0x81 with trail 0x40 returns 0x81 * 256 + 0x40 = 0x8140; a CR not followed by LF returns
  // 13.
  if (plat::CharLength(rest, 0) == 2) {
    const uint8_t t = *cursor_++;
    --remaining_;
    return b * 256 + t;
  }
  if (b == '\r' && remaining_ > 0 && *cursor_ == '\n') {
    ++cursor_;
    --remaining_;
    return '\n';
  }
  return b;
}

char* ZA_ScriptFile::AllocText(int32_t n) {
  if (n < 0) return nullptr;
  const size_t need = used_ + static_cast<size_t>(n) + 1;
  // Example: used_ 0 and n 5 need 6 bytes; an empty store gets (6 - 0) / 1024 + 1 = 1 step of 1024
  // bytes. An exact fit also grows.
  if (need >= store_.size()) {
    // Grows in fixed steps; tokens are kept as offsets, so they survive.
    const size_t steps = (need - store_.size()) / kStoreStep + 1;
    store_.resize(store_.size() + steps * kStoreStep);
  }
  char* p = store_.data() + used_;
  used_ = need;
  return p;
}

void ZA_ScriptFile::ClearText() {
  used_ = 0;
  tokens_.clear();
}

int32_t ZA_ScriptFile::FreeText() {
  std::vector<char>().swap(store_);
  used_ = 0;
  tokens_.clear();
  return 0;
}

void ZA_ScriptFile::StoreToken(const std::vector<char>& text, int32_t column) {
  const size_t offset = used_;
  char* p = AllocText(static_cast<int32_t>(text.size()));
  if (!text.empty()) std::memcpy(p, text.data(), text.size());
  p[text.size()] = 0;
  tokens_.push_back(Token{offset, column});
}

int32_t ZA_ScriptFile::ReadLine() {
  tokens_.clear();
  lineStart_ = cursor_;
  std::vector<char> token;
  int32_t tokenColumn = 0;
  bool inQuotes = false, slashSeen = false, inComment = false, atEnd = false;

  auto append = [&](int32_t c, int32_t column) {
    if (token.empty()) tokenColumn = column;
    if (c > 0xFF) token.push_back(static_cast<char>(c >> 8));
    token.push_back(static_cast<char>(c & 0xFF));
  };
  auto store = [&] {
    if (token.empty()) return;
    StoreToken(token, tokenColumn);
    token.clear();
  };

  for (;;) {
    const int32_t column = lineStart_ ? static_cast<int32_t>(cursor_ - lineStart_) : 0;
    const int32_t c = ReadChar();
    if (c == 0) {
      atEnd = true;
      break;
    }
    // Inside quotes everything, LF included, is kept until the closing quote, which ends the
    // quoted state but not the token; a quote opens it only at a token's start.
    if (inQuotes) {
      append(c, column);
      if (c == '"') inQuotes = false;
      continue;
    }
    if (c == '\n') break;
    if (c <= 32) {
      store();
      continue;
    }
    // slashSeen is never reset on the line, so each slash is dropped and any later one starts the
    // comment; ab/cd gives the token abcd.
    if (c == '/') {
      if (slashSeen) inComment = true;
      slashSeen = true;
      continue;
    }
    if (inComment) continue;
    if (c == '"' && token.empty()) {
      append(c, column);
      inQuotes = true;
      continue;
    }
    append(c, column);
  }
  store();
  // A last line with tokens but no LF returns 1; the next call returns 0.
  return atEnd && tokens_.empty() ? 0 : 1;
}
