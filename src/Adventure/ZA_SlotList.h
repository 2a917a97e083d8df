#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>

// The fixed number of slots of a living object's inventory, skill or spell
// list. It owns what it holds and deletes it when it goes. The first-free
// hint promises only that no free slot lies below it.
template <class T>
class ZA_SlotList {
 public:
  // A negative capacity makes an empty list.
  explicit ZA_SlotList(int16_t capacity)
      : capacity_(std::max<int16_t>(capacity, 0)), slots_(std::make_unique<T*[]>(capacity_)) {}
  ~ZA_SlotList() {
    // Through the raw array: every human's lists go with every world, and
    // an instrumented build calls the smart pointer's indexing per slot.
    T** const slots = slots_.get();
    for (int32_t i = 0; i < capacity_; ++i) delete slots[i];
  }
  ZA_SlotList(const ZA_SlotList&) = delete;
  ZA_SlotList& operator=(const ZA_SlotList&) = delete;

  int16_t GetCapacity() const { return capacity_; }
  int16_t GetFirstFree() const { return firstFree_; }
  bool IsFull() const { return firstFree_ >= capacity_; }

  // Null for an empty slot or one outside the list.
  T* Get(int32_t slot) const { return slot >= 0 && slot < capacity_ ? slots_[slot] : nullptr; }
  bool IsFree(int32_t slot) const { return slot >= 0 && slot < capacity_ && !slots_[slot]; }

  // Stores the element in a free slot of the list; false otherwise (the
  // caller keeps it).
  bool Put(int32_t slot, T* element) {
    if (!element || !IsFree(slot)) return false;
    slots_[slot] = element;
    if (slot == firstFree_) {
      while (firstFree_ < capacity_ && slots_[firstFree_]) ++firstFree_;
    }
    return true;
  }

  // Takes the element out of a slot; the caller owns it. Null when empty.
  T* Remove(int32_t slot) {
    T* element = Get(slot);
    if (!element) return nullptr;
    slots_[slot] = nullptr;
    if (slot < firstFree_) firstFree_ = static_cast<int16_t>(slot);
    return element;
  }

 private:
  int16_t capacity_;
  int16_t firstFree_ = 0;
  std::unique_ptr<T*[]> slots_;
};
