#pragma once
// A set of static object origins (x, y), each member with a flag, with room
// for every possible origin so that filling and clearing it allocates
// nothing. It serves the static height map's comparison of two views: the
// members of the old view are added flagged, those seen again are cleared,
// and the flagged rest have left.
#include <cstdint>

class StaticObjectSet {
 public:
  static constexpr int32_t kSide = 256;

  StaticObjectSet() { Clear(); }

  // Every bucket empty.
  void Clear();
  // -1 when x or y lies outside 0 to 255 (the set unchanged); 1 when (x, y)
  // is a member already, its flag unchanged; otherwise 0, the member added
  // with its flag set.
  int32_t Add(int32_t x, int32_t y);
  // -1 when x or y lies outside 0 to 255; 1 when (x, y) is no member;
  // otherwise 0, the flag cleared (it stays a member).
  int32_t ClearFlag(int32_t x, int32_t y);
  // The flagged members, by ascending x and within one x in the order they
  // were added, into at most maximum places of the two arrays; the number
  // written.
  int32_t GetFlagged(uint8_t* outX, uint8_t* outY, int32_t maximum) const;

  bool IsEmpty() const { return highestX_ < lowestX_; }
  int32_t HighestX() const { return highestX_; }
  int32_t LowestX() const { return lowestX_; }

 private:
  struct Bucket {
    int32_t y[kSide];
    uint8_t flag[kSide];
    int32_t count;
  };
  // The place of y in bucket x, or -1.
  int32_t Find(int32_t x, int32_t y) const;

  Bucket buckets_[kSide];
  int32_t highestX_ = -1;
  int32_t lowestX_ = kSide;
};
