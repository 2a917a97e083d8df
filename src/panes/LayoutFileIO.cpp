// The layout text's tokenizer, block reader and block writer.
#include "panes/LayoutFileIO.h"

#include <cstring>

#include "panes/LayoutControl.h"

namespace {
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// ASCII letters compare without case and the lengths must match: 'endcontrol' equals 'ENDCONTROL',
// but 'NAMES' does not equal 'NAME'.
bool SameKeyword(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return *a == *b;
}
}  // namespace

bool LayoutFileIO::ReadToken(char* buf, int bufSize, int* kind) {
  // One byte of text plus the terminator is the least that can be returned.
  if (!buf || bufSize < 2) return false;
  const int limit = bufSize - 1;
  int c = GetChar();
  while (c >= 0 && c <= 32) c = GetChar();
  if (c < 0) {
    buf[0] = 0;
    return false;
  }
  int stored = 0;
  bool quoted = false;
  // A token is a number only when every byte, the first included, is a digit, so '"12"' and '-5'
  // are words.
  bool numberLike = IsDigit(c);
  if (c == '"')
    quoted = true;
  else
    buf[stored++] = static_cast<char>(c);
  c = GetChar();
  // Quotes toggle anywhere in the token and are dropped, and bytes 0..32 between them are kept:
  // a"b c"d reads as 'ab cd'.
  while (stored < limit) {
    if (c < 0) break;
    if (c <= 32 && !quoted) break;
    if (!IsDigit(c)) numberLike = false;
    if (c == '"')
      quoted = !quoted;
    else
      buf[stored++] = static_cast<char>(c);
    c = GetChar();
  }
  buf[stored] = 0;
  int k = kWord;
  // A tag needs at least one byte between its brackets: '<>' stays a word.
  if (stored > 2 && buf[0] == '<' && buf[stored - 1] == '>')
    k = kTag;
  else if (numberLike)
    k = kNumber;
  if (kind) *kind = k;
  // An empty quoted text uses up its quotes yet returns false.
  return stored > 0;
}

bool LayoutFileIO::ReadWord(char* buf, int bufSize) { return ReadToken(buf, bufSize, nullptr); }

bool LayoutFileIO::ReadTag(char* buf, int bufSize) {
  int kind = kWord;
  if (!ReadToken(buf, bufSize, &kind) || kind != kTag) return false;
  const size_t len = std::strlen(buf);
  // Drops both brackets: '<NAME>' (6 bytes) moves 4 bytes and leaves 'NAME'.
  std::memmove(buf, buf + 1, len - 2);
  buf[len - 2] = 0;
  return true;
}

int32_t LayoutFileIO::ConvertNumber(const char* digits) {
  int64_t value = 0;
  // Stops at the first non-digit, so an empty or non-numeric text gives 0; '2147483648' gives
  // 2147483647.
  for (const char* p = digits; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

bool LayoutFileIO::ReadNumber(int* out) {
  char buf[kTokenSize];
  int kind = kWord;
  if (!ReadToken(buf, sizeof buf, &kind) || kind != kNumber) return false;
  *out = ConvertNumber(buf);
  return true;
}

bool LayoutFileIO::ReadControl(LayoutControl& record) {
  char keyword[kTokenSize];
  char token[kTokenSize];
  record.Clear();
  if (!ReadTag(keyword, sizeof keyword) || !SameKeyword(keyword, "CONTROL")) return false;
  // Set after an IMAGE, VALUE or COLOR list, whose end shows only when the next tag has been read;
  // the loop then uses that tag instead of reading a new one.
  bool pending = false;
  while (true) {
    if (!pending && !ReadTag(keyword, sizeof keyword)) return false;
    pending = false;
    if (SameKeyword(keyword, "ENDCONTROL")) return true;
    if (SameKeyword(keyword, "NAME")) {
      if (!ReadWord(token, sizeof token)) return false;
      record.SetName(token);
    } else if (SameKeyword(keyword, "TYPE")) {
      int type = 0;
      if (!ReadNumber(&type)) return false;
      record.SetType(type);
    } else if (SameKeyword(keyword, "RECT")) {
      int a = 0, b = 0, c = 0, d = 0;
      if (!ReadNumber(&a) || !ReadNumber(&b) || !ReadNumber(&c) || !ReadNumber(&d)) return false;
      // The file gives left, top, right, bottom, and Rect takes top, left, bottom, right: '<RECT>
      // 10 20 110 70' gives left 10, top 20, right 110, bottom 70.
      record.SetRect(Rect{b, a, d, c});
    } else if (SameKeyword(keyword, "IMAGE")) {
      while (true) {
        int kind = kWord;
        // Each image is a name token followed by a frame number; the first tag ends the list, and
        // a missing frame fails the block.
        if (!ReadToken(token, sizeof token, &kind)) return false;
        if (kind == kTag) break;
        int frame = 0;
        if (!ReadNumber(&frame)) return false;
        record.AddImage(LayoutImage{token, frame});
      }
      pending = true;
    } else if (SameKeyword(keyword, "VALUE") || SameKeyword(keyword, "COLOR")) {
      const bool values = SameKeyword(keyword, "VALUE");
      while (true) {
        int kind = kWord;
        if (!ReadToken(token, sizeof token, &kind)) return false;
        if (kind == kTag) break;
        // Only number tokens may stand in these lists.
        if (kind != kNumber) return false;
        const int32_t v = ConvertNumber(token);
        values ? record.AddValue(v) : record.AddColor(v);
      }
      pending = true;
    } else {
      // An unknown keyword fails the whole block.
      return false;
    }
    if (pending) {
      // The tag that ended a list is the next keyword.
      const size_t len = std::strlen(token);
      // token still holds the tag with its brackets, so they are stripped as in ReadTag.
      std::memcpy(keyword, token + 1, len - 2);
      keyword[len - 2] = 0;
    }
  }
}

// Each writer stops at the first byte PutChar refuses and reports false.
bool LayoutFileIO::WriteTabs(int n) {
  for (int i = 0; i < n; ++i)
    if (PutChar(9) < 0) return false;
  return true;
}

bool LayoutFileIO::WriteSpaces(int n) {
  for (int i = 0; i < n; ++i)
    if (PutChar(32) < 0) return false;
  return true;
}

bool LayoutFileIO::WriteBytes(const char* bytes, int len) {
  for (int i = 0; i < len; ++i)
    if (PutChar(static_cast<uint8_t>(bytes[i])) < 0) return false;
  return true;
}

bool LayoutFileIO::WriteTag(const char* text, int len) {
  // A length of 0 means the whole text up to its terminator.
  if (len == 0) len = static_cast<int>(std::strlen(text));
  return PutChar('<') >= 0 && WriteBytes(text, len) && PutChar('>') >= 0;
}

bool LayoutFileIO::WriteQuoted(const char* text, int len) {
  if (len == 0) len = static_cast<int>(std::strlen(text));
  return PutChar('"') >= 0 && WriteBytes(text, len) && PutChar('"') >= 0;
}

bool LayoutFileIO::WriteNumber(int value) {
  char digits[16];
  // Sixteen bytes hold any 32-bit value in decimal, the sign included.
  std::snprintf(digits, sizeof digits, "%d", value);
  return WriteBytes(digits, static_cast<int>(std::strlen(digits)));
}

bool LayoutFileIO::WriteControl(const LayoutControl& record) {
  char name[kTokenSize];
  // The name is cut to 1023 bytes without splitting a double-byte character.
  record.GetName(name, sizeof name);
  const Rect& r = record.GetRect();
  bool ok = WriteTag("CONTROL", 0) && WriteLineBreak();
  // An empty name is written as an empty quoted text (WriteQuoted takes a
  // length of 0 as the whole text).
  ok = ok && WriteTabs(1) && WriteTag("NAME", 0) && WriteSpaces(1) && PutChar('"') >= 0 &&
       WriteBytes(name, static_cast<int>(std::strlen(name))) && PutChar('"') >= 0 && WriteLineBreak();
  ok = ok && WriteTabs(1) && WriteTag("TYPE", 0) && WriteSpaces(1) && WriteNumber(record.GetType()) &&
       WriteLineBreak();
  // Written left, top, right, bottom: the order that ReadControl maps back into the Rect.
  ok = ok && WriteTabs(1) && WriteTag("RECT", 0) && WriteSpaces(1) && WriteNumber(r.left) && WriteSpaces(1) &&
       WriteNumber(r.top) && WriteSpaces(1) && WriteNumber(r.right) && WriteSpaces(1) && WriteNumber(r.bottom) &&
       WriteLineBreak();
  // An empty list writes no section; the reader accepts a block without it.
  if (ok && record.GetImageCount() > 0) {
    ok = WriteTabs(1) && WriteTag("IMAGE", 0) && WriteLineBreak();
    LayoutImage image;
    // GetImage returning false past the last entry ends the loop.
    for (uint32_t i = 0; ok && record.GetImage(i, &image); ++i)
      ok = WriteTabs(2) && PutChar('"') >= 0 && WriteBytes(image.name.data(), static_cast<int>(image.name.size())) &&
           PutChar('"') >= 0 && WriteSpaces(1) && WriteNumber(image.frame) && WriteLineBreak();
  }
  int32_t v = 0;
  if (ok && record.GetValueCount() > 0) {
    ok = WriteTabs(1) && WriteTag("VALUE", 0) && WriteLineBreak();
    for (uint32_t i = 0; ok && record.GetValue(i, &v); ++i) ok = WriteTabs(2) && WriteNumber(v) && WriteLineBreak();
  }
  if (ok && record.GetColorCount() > 0) {
    ok = WriteTabs(1) && WriteTag("COLOR", 0) && WriteLineBreak();
    for (uint32_t i = 0; ok && record.GetColor(i, &v); ++i) ok = WriteTabs(2) && WriteNumber(v) && WriteLineBreak();
  }
  return ok && WriteTag("ENDCONTROL", 0) && WriteLineBreak();
}

void LayoutFromMem::SetBuffer(const void* data, int size) {
  data_ = static_cast<const uint8_t*>(data);
  // A null block reads as empty, whatever size is passed.
  size_ = data ? size : 0;
  position_ = 0;
}

int LayoutFromMem::GetChar() {
  if (position_ >= size_) return -1;
  return data_[position_++];
}

int LayoutFromFile::GetChar() {
  if (!file_) return -1;
  const int c = std::fgetc(file_);
  // fgetc gives EOF or an unsigned char value; the mask keeps the result in 0..255.
  return c == EOF ? -1 : (c & 0xFF);
}
