/*
 * Builds the key/value list from text. A line tokenizer splits the buffer at carriage returns and
 * line feeds, and a second tokenizer using the default blanks takes each line's first word as its
 * key. The bytes after the key's length become the value. LoadFile sends a found file through the
 * same Parse, so its pairs are appended to any already held. First and Next step an index over the
 * pairs, and KeyAt and ValueAt read the pair at an index.
 */
#include "core/TextParser.h"

#include "platform/File.h"
#include "platform/Path.h"

TextParser::TextParser(const void* buffer, int32_t length)
    : lines_(std::make_unique<TextTokenizer>(nullptr, 0, "\r\n")) {
  pairs_.reserve(1024);
  Parse(buffer, length);
}

TextParser::~TextParser() { Clear(); }

void TextParser::Parse(const void* buffer, int32_t length) {
  lines_->SetBuffer(buffer, length);
  int32_t lineLength = 0;
  while (const char* line = lines_->NextTokenRef(&lineLength)) {
    // A fresh tokenizer is made for each line, and a null delimiter set gives it the default
    // blanks; it is used only to find the key.
    TextTokenizer words(line, lineLength, nullptr);
    int32_t keyLength = 0;
    const char* key = words.NextTokenRef(&keyLength);
    // A line of blanks only, or an empty quoted key, adds no pair.
    if (!key || keyLength == 0) continue;
    // The value starts where a key at the line's start would end.
    pairs_.emplace_back(std::string(key, keyLength), std::string(line + keyLength, lineLength - keyLength));
  }
  // Drops the pointer to the caller's bytes, which lines_ does not own; LoadFile's vector frees
  // them as soon as it returns.
  lines_->Reset();
}

void TextParser::LoadFile(const char* fileName) {
  if (!fileName) return;
  auto path = plat::FindFile(fileName);
  if (!path) return;
  std::vector<uint8_t> bytes;
  // A file longer than 0x7FFFFFFF bytes does not fit the int32_t length that Parse takes, so it is
  // skipped.
  if (!plat::ReadWholeFile(*path, bytes) || bytes.size() > 0x7FFFFFFF) return;
  Parse(bytes.data(), static_cast<int32_t>(bytes.size()));
}

int TextParser::First(int32_t* index) const {
  if (pairs_.empty()) return 0;
  if (index) *index = 0;
  return 1;
}

int TextParser::Next(int32_t* index) const {
  if (!index) return 0;
  int32_t i = *index < 0 ? 0 : *index;
  // Example with 3 pairs: index 1 moves to 2 and returns 1, while index 2 returns 0 and is left
  // unchanged. A negative index counts as 0.
  if (i + 1 >= Count()) return 0;
  *index = i + 1;
  return 1;
}

const char* TextParser::KeyAt(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return pairs_[index].first.c_str();
}

const char* TextParser::ValueAt(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return pairs_[index].second.c_str();
}
