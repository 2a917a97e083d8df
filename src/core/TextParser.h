#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/TextTokenizer.h"

// Turns a text into an ordered list of {key, value} pairs, one per line: the
// key is the line's first word, the value the rest of the line with the
// separator after the key included. Keys and values are owned copies.
class TextParser {
 public:
  TextParser(const void* buffer, int32_t length);
  ~TextParser();
  TextParser(const TextParser&) = delete;
  TextParser& operator=(const TextParser&) = delete;

  // Appends the pairs of a file inside the program's folder; a file that
  // cannot be read changes nothing.
  void LoadFile(const char* fileName);

  int First(int32_t* index) const;
  int Next(int32_t* index) const;
  const char* KeyAt(int32_t index) const;
  const char* ValueAt(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(pairs_.size()); }
  void Clear() { pairs_.clear(); }

 private:
  void Parse(const void* buffer, int32_t length);

  std::unique_ptr<TextTokenizer> lines_;
  std::vector<std::pair<std::string, std::string>> pairs_;
};
