#pragma once
#include <cstddef>
#include <cstdint>

#include "core/LObject.h"

// A growable array of fixed-size elements, copied in and out by bytes. The
// storage always holds a whole number of growth steps (at least one), so the
// data pointer is never null while the list lives. Slots past the count read
// as zeros after every growth.
class List : public LObject {
 public:
  // Returned by the changing operations when their arguments are refused
  // (an index or count out of range, or a size the storage cannot hold).
  static constexpr int32_t kRefused = -1;

  List(int32_t elementSize, int32_t growthStep);
  ~List() override;
  List(const List&) = delete;
  List& operator=(const List&) = delete;

  virtual void* GetData() const { return data_; }
  // Null unless 0 <= index < count; index 0 of an empty list gives the
  // start of the storage.
  virtual void* ElementAt(int32_t index) const;
  // Inserts n elements copied from items before element index (0..count).
  virtual int32_t Insert(int32_t index, int32_t n, const void* items);
  virtual int32_t Append(int32_t n, const void* items) { return Insert(count_, n, items); }
  // Removes the n elements from index on.
  virtual int32_t Remove(int32_t index, int32_t n);
  virtual int32_t RemoveAll() { return Remove(0, count_); }
  // Takes element from out and puts it back at position to.
  virtual int32_t Move(int32_t from, int32_t to);

  // Sets the storage to the whole steps that hold n elements (never fewer
  // than the count).
  int32_t Reserve(int32_t n);

  int32_t GetCount() const { return count_; }
  int32_t ElementSize() const { return elementSize_; }
  int32_t GrowthStep() const { return step_; }
  int32_t Capacity() const { return capacity_; }

 protected:
  // Called after elements changed places or the storage moved.
  virtual void ElementsMoved() {}
  uint8_t* Slot(int32_t index) const { return data_ + static_cast<size_t>(index) * elementSize_; }
  int32_t Blocks(int64_t count) const { return count <= 0 ? 0 : static_cast<int32_t>((count - 1) / step_ + 1); }

 private:
  bool SetCapacity(int64_t elements);

  int32_t elementSize_;
  int32_t step_;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  uint8_t* data_ = nullptr;
};

// A list kept in the order of a compare function (negative, zero, positive:
// first before, equal to, after the second).
class SortedList : public List {
 public:
  using Compare = int (*)(const void* a, const void* b);

  SortedList(int32_t elementSize, Compare compare, int32_t growthStep);

  // Inserts a copy after every element that does not compare after it;
  // returns its index, or -1 when it could not be inserted.
  int32_t Add(const void* element);
  // Index of the first element equal to key, or -1.
  int32_t Find(const void* key) const;

 private:
  Compare compare_;
};
