/*
 * Implements two rings that keep one slot free: PointQueue over a fixed array of pairs, and Queue
 * over a heap buffer of records sized at construction. Both advance an index with a wrap to 0 at
 * capacity, and equal indices mean empty.
 */
#include "core/Queue.h"

#include <cstring>

#include "core/memoryman.h"

PointQueue& PointQueue::operator=(const PointQueue& other) {
  if (this == &other) return *this;
  capacity_ = other.capacity_;
  head_ = other.head_;
  tail_ = other.tail_;
  std::memcpy(entries_, other.entries_, sizeof entries_);
  return *this;
}

int32_t PointQueue::PushBack(int32_t a, int32_t b) {
  // E.g. with capacity 400, tail 399 wraps next to 0; if head is 0, the ring is full and nothing
  // is stored.
  int32_t next = tail_ + 1 >= capacity_ ? 0 : tail_ + 1;
  if (next == head_) return 0;
  entries_[tail_] = {a, b};
  tail_ = next;
  return 1;
}

int32_t PointQueue::PopFront(Pair* out) {
  if (IsEmpty()) return 0;
  if (out) *out = entries_[head_];
  head_ = head_ + 1 >= capacity_ ? 0 : head_ + 1;
  return 1;
}

int32_t PointQueue::PopBack(Pair* out) {
  if (IsEmpty()) return 0;
  // Steps tail back first, because tail points one past the last entry.
  tail_ = tail_ == 0 ? capacity_ - 1 : tail_ - 1;
  if (out) *out = entries_[tail_];
  return 1;
}

Queue::Queue(int32_t recordSize, int32_t capacity)
    : recordSize_(recordSize > 0 ? recordSize : 1), capacity_(capacity > 1 ? capacity : 2) {
  buffer_ = static_cast<uint8_t*>(MemoryMan::AllocClear(static_cast<size_t>(recordSize_) * capacity_));
}

Queue::~Queue() { MemoryMan::Free(buffer_); }

bool Queue::Push(const void* record) {
  if (!record || Next(write_) == read_) return false;
  std::memcpy(buffer_ + static_cast<size_t>(write_) * recordSize_, record, recordSize_);
  write_ = Next(write_);
  return true;
}

bool Queue::Pop(void* out) {
  if (IsEmpty()) return false;
  if (out) std::memcpy(out, buffer_ + static_cast<size_t>(read_) * recordSize_, recordSize_);
  read_ = Next(read_);
  return true;
}
