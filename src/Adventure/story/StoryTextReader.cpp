// The reader of the background story's and the credits' texts.
#include "Adventure/story/StoryTextReader.h"

#include "core/FastFile.h"

void StoryTextReader::Open(const uint8_t* data, size_t size) {
  if (data && size)
    text_.assign(reinterpret_cast<const char*>(data), size);
  else
    text_.clear();
  pos_ = 0;
  open_ = true;
}

bool StoryTextReader::OpenEntry(FastFile* archive, const char* name) {
  uint32_t size = 0;
  const uint8_t* data = archive && name ? archive->FindEntryData(name, &size) : nullptr;
  Open(data, data ? size : 0);
  return data != nullptr;
}

void StoryTextReader::Close() {
  text_.clear();
  text_.shrink_to_fit();
  pos_ = 0;
  open_ = false;
}

StoryTextReader::Ending StoryTextReader::ReadPage(std::vector<std::string>* lines) {
  lines->clear();
  if (!open_) return kNothing;
  std::string line;
  // Once a character does not fit, the rest of the line is dropped, so that
  // it stops on a whole character and nothing after the cut follows it.
  bool cut = false;
  auto append = [&](size_t n) {
    if (!cut && line.size() + n <= maxLineBytes_)
      line.append(text_, pos_, n);
    else
      cut = true;
  };
  auto endLine = [&](bool always) {
    if ((always || !line.empty()) && lines->size() < maxLines_) lines->push_back(line);
    line.clear();
    cut = false;
  };
  while (pos_ < text_.size()) {
    const auto c = static_cast<uint8_t>(text_[pos_]);
    if (c >= 0x80) {
      // A lead byte with nothing after it is dropped, never read past.
      if (pos_ + 1 >= text_.size()) break;
      append(2);
      pos_ += 2;
      continue;
    }
    ++pos_;
    switch (c) {
      case '\n':
      case '\r':
        break;
      case '}':
        endLine(true);
        break;
      case '#':
        endLine(false);
        Close();
        return kTextEnd;
      case '&':
        if (pages_) {
          endLine(false);
          return kPageEnd;
        }
        [[fallthrough]];
      default:
        --pos_;
        append(1);
        ++pos_;
        break;
    }
  }
  endLine(false);
  Close();
  return kTextEnd;
}
