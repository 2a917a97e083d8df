#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/LObject.h"
#include "core/monitor.h"
#include "core/ringbuffer.h"

// The event a sender waits on for the reply to one command.
class ReplyEvent {
 public:
  void Set();
  void Wait();
  // Waits at most ms of real time; true when the event is set.
  bool WaitFor(uint32_t ms);
  bool IsSet() const;

 private:
  mutable std::mutex lock_;
  std::condition_variable changed_;
  bool set_ = false;
};

// A command for the worker; the values are pointer-sized so that commands
// can carry pointers.
struct CommandRecord {
  intptr_t code;
  intptr_t a, b, c, d;
  ReplyEvent* reply;  // null for a command without reply
};

// Base of a worker thread that sleeps on a set of wait handles and executes
// the commands other threads post to it. The worker is made at construction
// and held at a start gate until Start. It is never killed: the destructor
// asks it to stop and joins it. A subclass whose handlers use its own members
// must call Stop() in its destructor, before those members go away.
class Thread : public LObject {
  DECLARE_CLASSINFO()

 public:
  static constexpr uint32_t kInfinite = WaitSet::kInfinite;
  static constexpr intptr_t kStopCode = 1;

  // With postsWait off, a post or send to a full queue fails at once
  // instead of waiting for room.
  explicit Thread(int32_t queueCapacity, bool postsWait = true);
  ~Thread() override;

  void SetWaitTimeout(uint32_t ms) { waitTimeout.store(ms); }
  void Start();
  // Code 1 ends the worker loop; records queued behind it stay queued.
  // False at once after a stop (Stop or code 1), even while the queue is full.
  bool PostCommand(intptr_t code, intptr_t a, intptr_t b);
  // Queues a command with a reply and returns its event without waiting;
  // null when the worker is unusable or stopped. A stop answers every reply
  // still pending with result 0.
  ReplyEvent* SendCommand(intptr_t code, intptr_t a, intptr_t b, intptr_t c, intptr_t d);
  // Waits for the reply of event (from SendCommand), removes it and returns
  // its result; 0 for an event that has no reply entry.
  intptr_t TakeReply(ReplyEvent* event);
  // Returns when the worker has handled everything queued before the call.
  void Sync();
  // Returns when the worker is parked; Start resumes it.
  void Suspend();
  // Asks the worker to leave its loop after the command in hand and joins it.
  void Stop();

  bool IsStopped() const { return stopped.load(); }
  bool IsParked() const { return parked.load(); }
  // Whether a Suspend is on its way (set before it wakes the worker).
  bool IsSuspendRequested() const { return suspendRequested.load(); }
  int32_t PendingReplies();

 protected:
  virtual void OnStart() {}
  virtual void Run();
  virtual void AfterWake() {}
  virtual void HandleAsync(intptr_t code, intptr_t a, intptr_t b);
  virtual intptr_t HandleSync(intptr_t code, intptr_t a, intptr_t b, intptr_t c, intptr_t d);
  virtual void OnHandleSignaled(int32_t index);

  // Adds a handle behind the command semaphore (handle 0); before Start.
  int32_t AddWaitHandle(Semaphore* handle) { return handles.Add(handle); }
  bool StopRequested() const { return stopRequested_.load(); }

 private:
  struct Reply {
    ReplyEvent* event;
    intptr_t result;
  };

  void Entry();
  void HandleCommand();
  void FinishReplies();
  bool PutRecord(const CommandRecord& record);

  std::atomic<uint32_t> waitTimeout{kInfinite};
  WaitSet handles;
  Semaphore commandSemaphore{0};
  std::unique_ptr<RingBuffer> commands;
  Monitor replyMonitor;
  std::vector<Reply> replies;
  bool repliesFinished_ = false;  // under replyMonitor: the worker has ended
  const bool postsWait_;

  std::mutex gate_;
  std::condition_variable gateChanged_;
  bool released_ = false;
  std::atomic<bool> suspendRequested{false};
  std::atomic<bool> parked{false};
  std::atomic<bool> stopped{false};
  std::atomic<bool> stopRequested_{false};
  std::thread worker_;
};
