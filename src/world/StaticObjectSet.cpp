// The origin set of the static height map's view comparison.
#include "world/StaticObjectSet.h"

namespace {

bool StaticObjectSetInRange(int32_t v) { return v >= 0 && v < StaticObjectSet::kSide; }

}  // namespace

void StaticObjectSet::Clear() {
  // Only the counts: the places beyond a count are never read.
  for (Bucket& b : buckets_) b.count = 0;
  highestX_ = -1;
  lowestX_ = kSide;
}

int32_t StaticObjectSet::Find(int32_t x, int32_t y) const {
  const Bucket& b = buckets_[x];
  for (int32_t i = 0; i < b.count; ++i)
    if (b.y[i] == y) return i;
  return -1;
}

int32_t StaticObjectSet::Add(int32_t x, int32_t y) {
  // A y outside the range would let a bucket take more than its 256 places.
  if (!StaticObjectSetInRange(x) || !StaticObjectSetInRange(y)) return -1;
  if (Find(x, y) >= 0) return 1;
  Bucket& b = buckets_[x];
  b.y[b.count] = y;
  b.flag[b.count] = 1;
  ++b.count;
  if (x > highestX_) highestX_ = x;
  if (x < lowestX_) lowestX_ = x;
  return 0;
}

int32_t StaticObjectSet::ClearFlag(int32_t x, int32_t y) {
  if (!StaticObjectSetInRange(x) || !StaticObjectSetInRange(y)) return -1;
  const int32_t i = Find(x, y);
  if (i < 0) return 1;
  buckets_[x].flag[i] = 0;
  return 0;
}

int32_t StaticObjectSet::GetFlagged(uint8_t* outX, uint8_t* outY, int32_t maximum) const {
  if (maximum <= 0 || !outX || !outY || IsEmpty()) return 0;
  int32_t written = 0;
  for (int32_t x = lowestX_; x <= highestX_; ++x) {
    const Bucket& b = buckets_[x];
    for (int32_t i = 0; i < b.count; ++i) {
      if (!b.flag[i]) continue;
      outX[written] = static_cast<uint8_t>(x);
      outY[written] = static_cast<uint8_t>(b.y[i]);
      if (++written == maximum) return written;
    }
  }
  return written;
}
