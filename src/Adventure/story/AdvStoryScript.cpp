// The movie script reader of the story pane: lines, pieces, text and the
// "#file" directive.
#include <string>
#include <vector>

#include "Adventure/story/AdvStoryPane.h"
#include "Adventure/story/TextRollPane.h"
#include "core/FastFile.h"

namespace {
constexpr uint8_t kAdvStoryLineFeed = 10;
constexpr uint8_t kAdvStoryReturn = 13;

bool AdvStoryIsLeadByte(uint8_t c) { return c >= 128; }

// Words of a directive: runs of bytes from 33 to 127.
std::vector<std::string_view> AdvStoryWords(std::string_view piece) {
  std::vector<std::string_view> words;
  size_t start = 0;
  for (size_t i = 0; i <= piece.size(); ++i) {
    const bool separator = i == piece.size() || static_cast<uint8_t>(piece[i]) < 33 ||
                           static_cast<uint8_t>(piece[i]) >= 128;
    if (!separator) continue;
    if (i > start) words.push_back(piece.substr(start, i - start));
    start = i + 1;
  }
  return words;
}
}  // namespace

void AdvStoryPane::LoadScript(const uint8_t* data, size_t size) {
  if (!data) return;
  std::string line;
  for (size_t i = 0; i < size;) {
    const uint8_t c = data[i];
    if (c == kAdvStoryLineFeed) {
      ParseLine(line);
      line.clear();
      ++i;
    } else if (AdvStoryIsLeadByte(c)) {
      // A lead byte takes the byte after it; one with nothing to pair with
      // (a line feed or the end of the script) is dropped.
      if (i + 1 < size && data[i + 1] != kAdvStoryLineFeed) {
        line.push_back(static_cast<char>(c));
        line.push_back(static_cast<char>(data[i + 1]));
        i += 2;
      } else {
        ++i;
      }
    } else {
      line.push_back(static_cast<char>(c));
      ++i;
    }
  }
  ParseLine(line);
}

void AdvStoryPane::ParseLine(std::string_view line) {
  // Pieces of at most 80 bytes, never splitting a double-byte character.
  size_t pos = 0;
  while (pos < line.size()) {
    size_t take = 0;
    while (pos + take < line.size()) {
      const size_t at = pos + take;
      const size_t bytes = AdvStoryIsLeadByte(static_cast<uint8_t>(line[at])) && at + 1 < line.size() ? 2 : 1;
      if (take + bytes > kPieceBytes) break;
      take += bytes;
    }
    HandlePiece(line.substr(pos, take));
    pos += take;
  }
}

void AdvStoryPane::HandlePiece(std::string_view piece) {
  if (!piece.empty() && static_cast<uint8_t>(piece.front()) == kAdvStoryReturn) piece.remove_prefix(1);
  if (piece.empty() || piece.front() != '#') {
    // Text keeps a carriage return at its end.
    if (textPane_) textPane_->AddLine(piece);
    return;
  }
  if (static_cast<uint8_t>(piece.back()) == kAdvStoryReturn) piece.remove_suffix(1);
  const std::vector<std::string_view> words = AdvStoryWords(piece);
  if (words.size() < 2 || words[0] != "#file") return;
  const int32_t fade = words.size() >= 3 && words[2] == "not_fade" ? 0 : 1;
  // Entry names only: the archive's directory is all a name can reach.
  const std::string entry(words[1]);
  uint32_t size = 0;
  const uint8_t* data = GetAdvGArchive()->FindEntryData(entry.c_str(), &size);
  if (data) AddPicture(data, size, fade);
}

void AdvStoryPane::AddPicture(const uint8_t* data, size_t size, int32_t fade) {
  Picture picture;
  if (data && size > 0) picture.pcx.assign(data, data + size);
  picture.fade = fade;
  pictures_.push_back(std::move(picture));
}
