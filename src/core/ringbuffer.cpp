/*
 * Stores records in one cleared block of recordSize times capacity bytes, with read and write
 * indexes that wrap at capacity. Every put and get runs inside the monitor, waiting on notFull or
 * notEmpty, and each successful one signals the other condition. count is atomic so that IsEmpty
 * can read it without the monitor. Close sets closed and wakes one waiter on each condition, and
 * each waiter that gives up because of it wakes the next.
 */
#include "core/ringbuffer.h"

#include <cstring>

#include "core/Error.h"
#include "core/memoryman.h"

const ClassInfo RingBuffer::classInfo{nullptr, &LObject::classInfo};

namespace {
constexpr int64_t kMaxRingBytes = 0x7FFFFFFF;
}  // namespace

RingBuffer::RingBuffer(int32_t recordSize, int32_t capacity) : recordSize(recordSize), capacity(capacity) {
  // The 64-bit product catches totals above 0x7FFFFFFF. Example: 65536-byte records times 32768
  // give 2^31, which fails.
  if (recordSize <= 0 || capacity <= 0 || int64_t{recordSize} * capacity > kMaxRingBytes) {
    SetFailed();
    return;
  }
  try {
    records = static_cast<uint8_t*>(MemoryMan::AllocClear(static_cast<size_t>(recordSize) * capacity));
  } catch (Error* e) {
    delete e;
    records = nullptr;
    SetFailed();
  }
}

RingBuffer::~RingBuffer() {
  if (records) MemoryMan::Free(records);
}

bool RingBuffer::Put(const void* record) {
  if (!records || !record) return false;
  monitor.Enter();
  while (count.load(std::memory_order_relaxed) >= capacity && !closed) notFull.Wait();
  if (closed) {
    notFull.Signal();  // passes the wake-up of Close on to the next waiter
    monitor.Leave();
    return false;
  }
  std::memcpy(records + static_cast<size_t>(writeIndex) * recordSize, record, recordSize);
  // Example: with capacity 4, writeIndex 3 wraps to 0.
  writeIndex = writeIndex + 1 >= capacity ? 0 : writeIndex + 1;
  count.fetch_add(1, std::memory_order_release);
  notEmpty.Signal();
  monitor.Leave();
  return true;
}

bool RingBuffer::TryPut(const void* record) {
  if (!records || !record) return false;
  monitor.Enter();
  // A closed ring counts as having no room, so TryPut fails at once after Close.
  const bool room = !closed && count.load(std::memory_order_relaxed) < capacity;
  if (room) {
    std::memcpy(records + static_cast<size_t>(writeIndex) * recordSize, record, recordSize);
    writeIndex = writeIndex + 1 >= capacity ? 0 : writeIndex + 1;
    count.fetch_add(1, std::memory_order_release);
    notEmpty.Signal();
  }
  monitor.Leave();
  return room;
}

bool RingBuffer::Get(void* record) {
  if (!records || !record) return false;
  monitor.Enter();
  while (count.load(std::memory_order_relaxed) < 1 && !closed) notEmpty.Wait();
  // This tests the count, not closed: after Close, a get still drains the records left in the ring
  // and fails only once the ring is empty.
  if (count.load(std::memory_order_relaxed) < 1) {
    // Passes Close's wake-up on to the next waiting reader.
    notEmpty.Signal();
    monitor.Leave();
    return false;
  }
  std::memcpy(record, records + static_cast<size_t>(readIndex) * recordSize, recordSize);
  readIndex = readIndex + 1 >= capacity ? 0 : readIndex + 1;
  count.fetch_sub(1, std::memory_order_release);
  notFull.Signal();
  monitor.Leave();
  return true;
}

void RingBuffer::Close() {
  // Puts and gets on a failed ring never wait, so there is no one to wake.
  if (!records) return;
  monitor.Enter();
  closed = true;
  // Each waiter that wakes signals the next one of its condition.
  notFull.Signal();
  notEmpty.Signal();
  monitor.Leave();
}
