#pragma once
// A growable array of values that grows in whole blocks, every new entry
// taking a fill value shared by the instantiation: for int entries -1, which
// the height cache reads as "not known yet".
#include <cstddef>
#include <cstdint>
#include <vector>

template <class T>
inline constexpr T kTArrayFill = T{};
template <>
inline constexpr int kTArrayFill<int> = -1;

template <class T, int32_t Block>
class TArray {
  static_assert(Block > 0, "entries grow in blocks of at least one");

 public:
  TArray() : fill_(kTArrayFill<T>), spare_(fill_) {}
  virtual ~TArray() = default;
  TArray(const TArray&) = delete;
  TArray& operator=(const TArray&) = delete;

  // Entry i. An array of i entries or fewer first grows to the smallest
  // multiple of Block entries above i. A negative index names no entry: it
  // gets a spare slot, reset to the fill value on every such call, so a
  // stray write lands nowhere.
  T& At(int32_t i) {
    if (i < 0) {
      spare_ = fill_;
      return spare_;
    }
    const size_t index = static_cast<size_t>(i);
    if (index >= entries_.size()) entries_.resize((index / Block + 1) * Block, fill_);
    return entries_[index];
  }

  size_t Size() const { return entries_.size(); }
  T Fill() const { return fill_; }

 private:
  std::vector<T> entries_;
  T fill_;
  T spare_;
};
