/*
 * Builds the character file's text in one string, each call appending whole lines that end with
 * the chosen line end. A list writes its section line, one number-and-name line per entry, then
 * the section name followed by "_end".
 */
#include "support/formats/CharacterTextWriter.h"

CharacterTextWriter& CharacterTextWriter::Start() { return Line("_START_HUMAN"); }

CharacterTextWriter& CharacterTextWriter::Field(std::string_view key, std::string_view value) {
  text_.append(key).append(" ").append(value).append(eol_);
  return *this;
}

CharacterTextWriter& CharacterTextWriter::List(std::string_view section,
                                               const std::vector<std::pair<int, std::string>>& entries) {
  Line(section);
  for (const auto& [number, name] : entries) Field(std::to_string(number), name);
  std::string close(section);
  return Line(close + "_end");
}

CharacterTextWriter& CharacterTextWriter::End() { return Line("_END_HUMAN"); }

CharacterTextWriter& CharacterTextWriter::Line(std::string_view raw) {
  text_.append(raw).append(eol_);
  return *this;
}
