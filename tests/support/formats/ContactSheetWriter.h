#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Screenshots laid out as one picture, so that a whole play of the game can
// be looked at at a glance: the BMP files the program and the pane gallery
// save are read back (16-bit with colour masks or 555, 24- and 32-bit),
// shrunk, set in rows under their names and written as one PNG file.
namespace qvfmt {

// Pixels as 8-bit red, green, blue triples, top row first.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// False with a reason for anything that is not an uncompressed BMP of a
// size it declares (every header field and the pixel rows are checked
// against the bytes present).
bool ReadBmpPicture(const std::vector<uint8_t>& bytes, RgbPicture* out, std::string* error);

// The shots in rows of `columns`, each shrunk by `shrink` (1 keeps the
// size) with its caption below it, drawn with the caption font.
struct ContactShot {
  RgbPicture picture;
  std::string caption;
};
RgbPicture BuildContactSheet(const std::vector<ContactShot>& shots, int columns, int shrink);

// A truecolour PNG of the picture (zlib-compressed, no filter); empty for
// an empty or inconsistent picture.
std::vector<uint8_t> BuildPng(const RgbPicture& picture);

}  // namespace qvfmt
