// Lays screenshots out as one PNG picture: the play-through's shots (and,
// given them, the pane gallery's) at half size in rows of four, each under
// its file name.
//
//   contact-sheet <out.png> <shot.bmp | folder>...
//
// A folder stands for its BMP files in name order; files keep the order
// given.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FontConverter.h"
#include "platform/File.h"
#include "support/formats/CaptionWriter.h"
#include "support/formats/ContactSheetWriter.h"

namespace {

// Shots per row of the sheet, and the factor each shot's size is divided by (2 gives half size).
constexpr int kColumns = 4;
constexpr int kShrink = 2;

// Compares the last four characters without regard to case, so "a.BMP" matches; names shorter than
// four characters never do.
bool EndsWithBmp(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".bmp";
}

// Only '/' separates directories here, so the base name is whatever follows the last slash.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: contact-sheet <out.png> <shot.bmp | folder>...\n");
    return 2;
  }
  std::string note;
  // The caption font is set before any sheet is built. SampleGlyphs falls back to built-in boxes
  // when the system fonts cannot be read, and its note is not printed.
  qvfmt::SetCaptionFont(fontconv::SampleGlyphs(fontconv::kLatinFontPath, fontconv::kHangulFontPath, &note));
  std::vector<std::string> files;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    std::error_code ec;
    if (std::filesystem::is_directory(arg, ec)) {
      std::vector<std::string> names;
      for (const auto& entry : std::filesystem::directory_iterator(arg, ec))
        if (entry.is_regular_file(ec) && EndsWithBmp(entry.path().filename().string()))
          names.push_back(entry.path().string());
      // Paths from one folder share a prefix, so sorting the full paths gives name order; each
      // folder's shots stay together, after those of earlier arguments.
      std::sort(names.begin(), names.end());
      files.insert(files.end(), names.begin(), names.end());
    } else {
      files.push_back(arg);
    }
  }
  std::vector<qvfmt::ContactShot> shots;
  for (const std::string& file : files) {
    std::vector<uint8_t> bytes;
    qvfmt::ContactShot shot;
    std::string why;
    // One unreadable file or picture stops the whole run; the reader's reason is shown when it
    // gave one.
    if (!plat::ReadWholeFile(file, bytes) || !qvfmt::ReadBmpPicture(bytes, &shot.picture, &why)) {
      std::fprintf(stderr, "contact-sheet: %s: %s\n", file.c_str(), why.empty() ? "cannot read" : why.c_str());
      return 1;
    }
    std::string caption = BaseName(file);
    // Drops the four-character extension, so "shot01.bmp" is captioned "shot01".
    caption.resize(caption.size() - 4);
    shot.caption = caption;
    shots.push_back(std::move(shot));
  }
  if (shots.empty()) {
    std::fprintf(stderr, "contact-sheet: no screenshots\n");
    return 1;
  }
  const std::vector<uint8_t> png = qvfmt::BuildPng(qvfmt::BuildContactSheet(shots, kColumns, kShrink));
  // An empty PNG means the sheet could not be encoded, and it is reported the same way as a failed
  // write.
  if (png.empty() || !plat::AtomicWriteFile(argv[1], png.data(), png.size())) {
    std::fprintf(stderr, "contact-sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("contact-sheet: %zu shots in %s\n", shots.size(), argv[1]);
  return 0;
}
