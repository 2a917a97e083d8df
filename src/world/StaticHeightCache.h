#pragma once
// The pixel heights of the static object pictures by picture number, asked
// of the static object image library once each, missing pictures included.
#include <cstdint>

#include "world/TArray.h"

class StaticHeightCache : public TArray<int, 1024> {
 public:
  static constexpr int kUnknown = -1;
  static constexpr int kNoPicture = -2;
  // Picture numbers are u16 tile numbers.
  static constexpr int32_t kHighestPicture = 0xFFFF;

  StaticHeightCache() = default;
  ~StaticHeightCache() override = default;

  // Rows of picture n, or kNoPicture when it cannot be loaded. A missing
  // picture is remembered and never asked for again. A number outside 0 to
  // kHighestPicture names no picture: kNoPicture, and nothing is stored.
  int GetHeight(int32_t n);
};
