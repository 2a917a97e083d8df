#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes screenshot album files ("album.dat") field by field, so that tests
// can make valid albums and every kind of damaged one: a header of 64 bytes,
// one 96-byte record per slot, then the data area.
namespace qvfmt {

struct AlbumSlotContents {
  uint32_t flags = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t offset = 0;  // within the data area
  uint32_t size = 0;
  std::string title;  // at most 76 bytes are written
};

struct AlbumContents {
  uint32_t slotCount = 100;
  uint32_t lastSnapshot = 0;
  uint32_t recordOffset = 64;
  uint32_t dataOffset = 0;               // 0: right after the records
  std::vector<AlbumSlotContents> slots;  // missing records are zeros
  std::vector<uint8_t> data;             // the data area
};

std::vector<uint8_t> BuildAlbum(const AlbumContents& contents);

// The zlib stream of RGB565 pixels, little-endian, as an album stores them.
std::vector<uint8_t> CompressAlbumPicture(const std::vector<uint16_t>& pixels);

// Appends a picture's stream to the album's data area and a used slot record
// for it; returns the record.
AlbumSlotContents& AddAlbumPicture(AlbumContents& contents, uint32_t width, uint32_t height,
                                   const std::vector<uint16_t>& pixels, const std::string& title);

}  // namespace qvfmt
