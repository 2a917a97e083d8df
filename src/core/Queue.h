#pragma once
#include <cstdint>

#include "core/LObject.h"

// A fixed ring of 400 coordinate pairs; it holds at most 399 (one slot stays
// free so that a full ring differs from an empty one).
class PointQueue : public LObject {
 public:
  static constexpr int32_t kCapacity = 400;
  struct Pair {
    int32_t a;
    int32_t b;
  };

  PointQueue() = default;
  PointQueue(const PointQueue& other) : LObject() { *this = other; }
  PointQueue& operator=(const PointQueue& other);

  int32_t PushBack(int32_t a, int32_t b);  // 1, or 0 when full
  int32_t PopFront(Pair* out);             // 1, or 0 when empty
  int32_t PopBack(Pair* out);              // 1, or 0 when empty
  bool IsEmpty() const { return head_ == tail_; }
  void Clear() { head_ = tail_ = 0; }

 private:
  int32_t capacity_ = kCapacity;
  int32_t head_ = 0;
  int32_t tail_ = 0;
  Pair entries_[kCapacity];
};

// A ring of fixed-size records in one zero-filled buffer; it holds at most
// capacity - 1 records.
class Queue : public LObject {
 public:
  Queue(int32_t recordSize, int32_t capacity);
  ~Queue() override;
  Queue(const Queue&) = delete;
  Queue& operator=(const Queue&) = delete;

  // False, and nothing stored, when the queue is full.
  bool Push(const void* record);
  // False, and nothing copied, when the queue is empty.
  bool Pop(void* out);
  bool IsEmpty() const { return read_ == write_; }

 private:
  int32_t Next(int32_t i) const { return i + 1 >= capacity_ ? 0 : i + 1; }

  int32_t recordSize_;
  int32_t capacity_;
  uint8_t* buffer_ = nullptr;
  int32_t read_ = 0;
  int32_t write_ = 0;
};
