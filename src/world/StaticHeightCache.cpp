// The height cache over the static object image library.
#include "world/StaticHeightCache.h"

#include "display/ImageLib.h"

int StaticHeightCache::GetHeight(int32_t n) {
  // Beyond the u16 range a number would either alias another picture or
  // grow the array without bound.
  if (n < 0 || n > kHighestPicture) return kNoPicture;
  int& entry = At(n);
  if (entry == kUnknown) {
    // Without the library nothing can be known yet: not remembered, so the
    // picture is asked for once the library is there.
    StaticObjImageLib* images = StaticObjImageLib::GetInstance();
    if (!images) return kNoPicture;
    const int32_t height = images->GetImageHeight(static_cast<uint16_t>(n));
    entry = height < 0 ? kNoPicture : height;
  }
  return entry;
}
