#pragma once
// The manufacture window's test fixtures: its layout file (over pictures
// the interface sample data already holds) and golden 0x50 packets of one
// manual of three pages in inventory slot kManualSlot.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "support/formats/ArchiveWriter.h"

namespace manufacture_sample {

inline constexpr uint8_t kContext = 0x21;
inline constexpr uint8_t kManualSlot = 12;
inline constexpr uint8_t kPageCount = 3;
inline constexpr Rect kManufactureFrame{0, 0, 320, 400};
inline constexpr Rect kAdditionalBox{260, 20, 292, 52};

std::string ManufactureLayout();  // "lmanu.txt"
std::vector<qvfmt::ArchiveEntry> Entries();

std::vector<uint8_t> OpenManual(uint8_t pageCount = kPageCount, uint8_t slot = kManualSlot,
                                uint8_t context = kContext);  // type 0
struct ManualPage {
  uint8_t page = 0;
  uint16_t picture = 0;
  std::string name;
  std::string description;
  std::string ingredients;
  uint8_t additional = 0;
};
std::vector<uint8_t> ShowPage(const ManualPage& page);  // type 1
// Page n (0 to 2) of the sample manual; page 1 allows an additional item.
// Its products' pictures are item icons of the sample data set.
inline constexpr uint16_t kTorchPicture = 314, kShieldPicture = 201, kRopePicture = 315;
ManualPage SamplePage(uint8_t n);

struct ManualVector {
  const char* name;
  std::vector<uint8_t> bytes;
};
// The opening and the three pages.
std::vector<ManualVector> GoldenVectors();

}  // namespace manufacture_sample
