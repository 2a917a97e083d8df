#pragma once
#include <atomic>
#include <cstdint>

#include "core/LObject.h"
#include "core/monitor.h"

// A bounded ring of fixed-size records shared between threads: a put waits
// while the ring is full (TryPut fails instead), a get while it is empty.
class RingBuffer : public LObject {
  DECLARE_CLASSINFO()

 public:
  // Sizes that are not positive, or too large together, leave the ring
  // failed (Status() 2): its puts and gets return false at once.
  RingBuffer(int32_t recordSize, int32_t capacity);
  ~RingBuffer() override;

  // Copies recordSize bytes in or out; false once the ring is closed (a get
  // still takes what is left).
  bool Put(const void* record);
  // Put that never waits: false at once while the ring is full.
  bool TryPut(const void* record);
  bool Get(void* record);
  // Wakes every thread waiting in Put or Get; puts fail from now on, gets
  // fail once the ring is empty. For the end of the ring's reader.
  void Close();
  // Read without the monitor: a hint for the reader.
  bool IsEmpty() const { return count.load(std::memory_order_acquire) <= 0; }

  int32_t RecordSize() const { return recordSize; }
  int32_t Capacity() const { return capacity; }
  // Slot positions, for checks made while no other thread uses the ring.
  int32_t ReadIndex() const { return readIndex; }
  int32_t WriteIndex() const { return writeIndex; }

 private:
  Monitor monitor;
  MonitorCondition notFull{&monitor};
  MonitorCondition notEmpty{&monitor};
  int32_t recordSize = 0;
  int32_t capacity = 0;
  uint8_t* records = nullptr;
  std::atomic<int32_t> count{0};
  int32_t readIndex = 0;
  int32_t writeIndex = 0;
  bool closed = false;  // inside the monitor
};
