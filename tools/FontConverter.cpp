// Converts X11 bitmap fonts into the program's font file.
//
//   font-converter <out.lft> [latin.pcf[.gz] [hangul.pcf[.gz]]]
//
// Without font arguments the fonts of the Debian packages are used, and the
// built-in glyph set stands in for any that is missing.
#include <cstdio>
#include <string>
#include <vector>

#include "FontConverter.h"
#include "platform/File.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: font-converter <out.lft> [latin.pcf[.gz] [hangul.pcf[.gz]]]\n");
    return 2;
  }
  const std::string latin = argc > 2 ? argv[2] : fontconv::kLatinFontPath;
  const std::string hangul = argc > 3 ? argv[3] : fontconv::kHangulFontPath;
  std::vector<uint8_t> lft;
  std::string note;
  if (!fontconv::BuildSampleFont(latin, hangul, &lft, &note)) {
    std::fprintf(stderr, "font-converter: cannot build the font\n");
    return 1;
  }
  if (!plat::AtomicWriteFile(argv[1], lft.data(), lft.size())) {
    std::fprintf(stderr, "font-converter: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("font-converter: %s: %s\n", argv[1], note.c_str());
  return 0;
}
