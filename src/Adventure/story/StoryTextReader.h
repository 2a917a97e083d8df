#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FastFile;

// Reads the background story's chapters and the staff credits, double-byte
// code-page texts taken byte by byte: line feeds and carriage returns are
// skipped, '}' ends a line, '&' ends a page (when pages are read), '#' ends
// the text, and a byte of 128 or above goes with the byte after it. The
// reader holds its own copy of the text, so the entry may go meanwhile.
//
// The limits are those of the files the texts come in: a line longer than
// the line limit keeps its first whole characters, lines past the page limit
// are dropped, and a text that runs out without '#' ends as if it were there.
// A line left open by the end of a page or text still counts when it has
// anything in it.
class StoryTextReader {
 public:
  enum Ending : int32_t { kNothing = 0, kPageEnd = 1, kTextEnd = 2 };

  StoryTextReader(size_t maxLineBytes, size_t maxLines, bool pages)
      : maxLineBytes_(maxLineBytes), maxLines_(maxLines), pages_(pages) {}

  // Takes a copy of the text; a null text is an empty one.
  void Open(const uint8_t* data, size_t size);
  // The entry of that name in the archive; false (and an empty text, still
  // open) when the archive has no such entry.
  bool OpenEntry(FastFile* archive, const char* name);
  void Close();
  bool IsOpen() const { return open_; }

  // The next page into lines (replacing them): kPageEnd when it ended at
  // '&', kTextEnd at '#' or the end of the text (the reader then closes).
  // kNothing when no text is open.
  Ending ReadPage(std::vector<std::string>* lines);

 private:
  std::string text_;
  size_t pos_ = 0;
  bool open_ = false;
  size_t maxLineBytes_;
  size_t maxLines_;
  bool pages_;
};
