/*
 * Stores fixed-size elements in one block from MemoryMan whose capacity is always a whole number
 * of growth steps. Insert, Remove and Move shift elements with memmove and then call
 * ElementsMoved. SetCapacity is the only code that resizes the block, and it zeroes the new slots.
 * SortedList builds on Insert: it finds the position with a linear scan and looks elements up with
 * a binary search.
 */
#include "core/List.h"

#include <cstring>
#include <vector>

#include "core/memoryman.h"

namespace {
// Storage above this many bytes is refused rather than attempted.
constexpr int64_t kMaxBytes = int64_t{1} << 40;
}  // namespace

List::List(int32_t elementSize, int32_t growthStep)
    : elementSize_(elementSize > 0 ? elementSize : 1), step_(growthStep > 0 ? growthStep : 1) {
  int64_t bytes = int64_t{step_} * elementSize_;
  // When one step would need more than 2^40 bytes, the step falls back to one element; for example
  // a size of 2^20 bytes with a step of 2^21 gives a step of 1.
  if (bytes > kMaxBytes) step_ = 1;
  data_ = static_cast<uint8_t*>(MemoryMan::AllocClear(static_cast<size_t>(step_) * elementSize_));
  capacity_ = step_;
}

List::~List() {
  MemoryMan::Free(data_);
  data_ = nullptr;
}

void* List::ElementAt(int32_t index) const {
  // Index 0 gives the start of the storage even when the list is empty.
  if (index == 0) return data_;
  if (index < 0 || index >= count_) return nullptr;
  return Slot(index);
}

bool List::SetCapacity(int64_t elements) {
  if (elements < step_) elements = step_;
  if (elements > INT32_MAX || elements * elementSize_ > kMaxBytes) return false;
  if (elements == capacity_) return true;
  data_ = static_cast<uint8_t*>(MemoryMan::Resize(data_, static_cast<size_t>(elements) * elementSize_));
  // Slots from the count up to the new capacity are zeroed, which keeps the rule that unused slots
  // read as zeros.
  if (elements > capacity_)
    std::memset(Slot(count_), 0, static_cast<size_t>(elements - count_) * elementSize_);
  capacity_ = static_cast<int32_t>(elements);
  return true;
}

int32_t List::Insert(int32_t index, int32_t n, const void* items) {
  if (index < 0 || index > count_ || n < 0 || (n > 0 && !items)) return kRefused;
  if (n == 0) return 0;
  int64_t newCount = int64_t{count_} + n;
  if (newCount > INT32_MAX) return kRefused;
  size_t bytes = static_cast<size_t>(n) * elementSize_;

  // Items taken from this list's own storage would move with a growth.
  std::vector<uint8_t> own;
  const uint8_t* src = static_cast<const uint8_t*>(items);
  auto from = reinterpret_cast<uintptr_t>(src), start = reinterpret_cast<uintptr_t>(data_);
  // When items lie inside this list's own storage they are copied first, because growing may move
  // data_ and the memmove below would shift them.
  if (from + bytes > start && from < start + static_cast<size_t>(capacity_) * elementSize_) {
    own.assign(src, src + bytes);
    src = own.data();
  }
  // Growth rounds up to whole steps: with a step of 4, a count of 5 and 4 new items, Blocks(9) is
  // 3 and the capacity becomes 12.
  if (newCount > capacity_ && !SetCapacity(int64_t{Blocks(newCount)} * step_)) return kRefused;

  std::memmove(Slot(index + n), Slot(index), static_cast<size_t>(count_ - index) * elementSize_);
  std::memcpy(Slot(index), src, bytes);
  count_ = static_cast<int32_t>(newCount);
  ElementsMoved();
  return 0;
}

int32_t List::Remove(int32_t index, int32_t n) {
  if (index < 0 || n < 0 || int64_t{index} + n > count_) return kRefused;
  if (n == 0) return 0;
  int32_t oldCount = count_;
  std::memmove(Slot(index), Slot(index + n), static_cast<size_t>(count_ - index - n) * elementSize_);
  count_ -= n;
  int32_t blocks = Blocks(count_);
  // Storage shrinks only when a whole step has been freed, and never to zero. With a step of 4, a
  // count of 9 and a capacity of 12, removing 2 leaves a count of 7 and a capacity of 8. Removing
  // everything keeps the current capacity.
  if (blocks != 0 && blocks < Blocks(oldCount) && int64_t{blocks} * step_ < capacity_)
    SetCapacity(int64_t{blocks} * step_);  // shrinking cannot be refused
  ElementsMoved();
  return 0;
}

int32_t List::Move(int32_t from, int32_t to) {
  if (from < 0 || from >= count_ || to < 0 || to >= count_) return kRefused;
  if (from == to) return 0;
  // The element is saved first because the shift overwrites its slot.
  std::vector<uint8_t> temp(Slot(from), Slot(from) + elementSize_);
  if (from < to)
    std::memmove(Slot(from), Slot(from + 1), static_cast<size_t>(to - from) * elementSize_);
  else
    std::memmove(Slot(to + 1), Slot(to), static_cast<size_t>(from - to) * elementSize_);
  std::memcpy(Slot(to), temp.data(), elementSize_);
  ElementsMoved();
  return 0;
}

int32_t List::Reserve(int32_t n) {
  // The request never goes below the count, and at least one step is always kept.
  int64_t want = n > count_ ? n : count_;
  int32_t blocks = Blocks(want);
  if (blocks < 1) blocks = 1;
  if (!SetCapacity(int64_t{blocks} * step_)) return kRefused;
  ElementsMoved();
  return 0;
}

SortedList::SortedList(int32_t elementSize, Compare compare, int32_t growthStep)
    : List(elementSize, growthStep), compare_(compare) {}

int32_t SortedList::Add(const void* element) {
  if (!compare_ || !element) return -1;
  int32_t count = GetCount();
  int32_t i = 0;
  while (i < count && compare_(element, Slot(i)) >= 0) ++i;
  return Insert(i, 1, element) == 0 ? i : -1;
}

int32_t SortedList::Find(const void* key) const {
  if (!compare_ || !key) return -1;
  int32_t lo = 0, hi = GetCount() - 1;
  while (lo <= hi) {
    int32_t mid = lo + (hi - lo) / 2;
    int c = compare_(key, Slot(mid));
    if (c == 0) {
      while (mid > 0 && compare_(Slot(mid - 1), Slot(mid)) == 0) --mid;
      return mid;
    }
    if (c < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return -1;
}
