#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The starting character file ("human1.txt"): blocks of field lines and
// list sections, one line per call.
class CharacterTextWriter {
 public:
  explicit CharacterTextWriter(std::string lineEnd = "\r\n") : eol_(std::move(lineEnd)) {}
  CharacterTextWriter& Start();
  CharacterTextWriter& Field(std::string_view key, std::string_view value);
  CharacterTextWriter& List(std::string_view section, const std::vector<std::pair<int, std::string>>& entries);
  CharacterTextWriter& End();
  CharacterTextWriter& Line(std::string_view raw);
  const std::string& Text() const { return text_; }

 private:
  std::string eol_;
  std::string text_;
};
