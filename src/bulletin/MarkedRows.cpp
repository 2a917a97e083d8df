// The marked article numbers of an article list.
#include "bulletin/MarkedRows.h"

#include <cstddef>

int32_t MarkedRows::IndexOf(int16_t number) const {
  // This is a linear scan; at most kCapacity numbers are held.
  for (std::size_t i = 0; i < numbers_.size(); ++i)
    if (numbers_[i] == number) return static_cast<int32_t>(i);
  return -1;
}

bool MarkedRows::Add(int16_t number) {
  // A number already marked is not stored twice. Only a new number can hit the capacity and fail.
  if (Contains(number)) return true;
  if (Count() >= kCapacity) return false;
  numbers_.push_back(number);
  return true;
}

bool MarkedRows::Remove(int16_t number) {
  const int32_t at = IndexOf(number);
  if (at < 0) return false;
  // The last number fills the gap, so order is not kept. For example, [3, 8, 5] with 3 removed
  // becomes [5, 8].
  numbers_[static_cast<std::size_t>(at)] = numbers_.back();
  numbers_.pop_back();
  return true;
}
