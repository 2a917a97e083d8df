#pragma once
#include <cstdint>
#include <list>

#include "core/LObject.h"
#include "core/TimerHandler.h"

// A queue of jobs run one after another on the main thread. An immediate job
// is done by its one Run call; a deferred one starts its work in RunDeferred
// and the queue waits until the job calls Finish, which lets the queue go on
// from the dispatcher's next pass (timer 0 of the session) rather than from
// inside the job's own call. The session never owns or deletes its jobs: a
// job that leaves the queue gets exactly one Run, its last call from here,
// and deletes itself there when it must. A session destroyed with jobs
// queued neither runs nor deletes them.

class BatchSession;

class BatchJob {
 public:
  BatchJob() = default;
  virtual ~BatchJob();
  BatchJob(const BatchJob&) = delete;
  BatchJob& operator=(const BatchJob&) = delete;

  // The job's immediate work, or its completion after a deferred start. May
  // delete the job.
  virtual int32_t Run() = 0;
  // Starts the deferred work; when it is done the job calls Finish.
  virtual void RunDeferred() = 0;

  // 0 for an immediate job; else records the session and the key, starts
  // the deferred work and returns 1.
  int32_t StartDeferred(BatchSession* session, uintptr_t key);
  bool IsDeferred() const { return deferred_ != 0; }
  void SetImmediate() { deferred_ = 0; }
  // Arms the session's timer 0 with (key, 0) when the session still lives,
  // then Run's result. The job may be gone afterwards.
  int32_t Finish();

  uintptr_t Key() const { return key_; }
  // The session that started the job, while it lives.
  BatchSession* Session() const { return session_.Get(); }

 private:
  friend class BatchSession;
  void Attach(BatchSession* session, uintptr_t key);

  uintptr_t key_ = 0;
  LiveRef<BatchSession> session_;
  uint8_t deferred_ = 1;
};

class BatchSession : public TimerHandler {
 public:
  BatchSession() = default;
  // Forgets the queue; its jobs are neither run nor deleted.
  ~BatchSession() override;

  // Appends the job, keyed by its address; starts nothing. 1; 0 for none.
  int32_t AddJob(BatchJob* job);
  // Runs the immediate jobs at the front and starts the first deferred one:
  // 1 when it stopped at a deferred job, 0 when the queue ran empty.
  int32_t RunQueue();
  // RunQueue unless a deferred job is at work (then 0).
  int32_t Resume();
  // Runs every queued job once and empties the queue; waiting stays as it
  // is (a job at work still finishes through its Finish).
  void CancelAll();
  // The first entry of the key: its job is run and the entry removed (1);
  // 0 when no entry has the key.
  int32_t RemoveJob(uintptr_t key);

  // Timer 0 runs the queue; other ids are not handled here.
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  bool IsWaiting() const { return waiting_ != 0; }
  size_t QueuedCount() const { return queue_.size(); }
  // The key a job gets: its whole address.
  static uintptr_t KeyOf(const BatchJob* job) { return reinterpret_cast<uintptr_t>(job); }

 private:
  struct Entry {
    BatchJob* job;
    uintptr_t key;
  };
  std::list<Entry> queue_;
  uint8_t waiting_ = 0;
};
