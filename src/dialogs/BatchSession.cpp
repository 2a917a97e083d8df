// The batch queue: immediate jobs run at once, a deferred job holds the queue
// until its Finish hands over through the session's timer 0.
#include "dialogs/BatchSession.h"

BatchJob::~BatchJob() = default;

void BatchJob::Attach(BatchSession* session, uintptr_t key) {
  session_ = LiveRef<BatchSession>(session);
  key_ = key;
}

int32_t BatchJob::StartDeferred(BatchSession* session, uintptr_t key) {
  if (!deferred_) return 0;
  Attach(session, key);
  RunDeferred();
  return 1;
}

int32_t BatchJob::Finish() {
  // The session may have gone while the work was under way: it is asked
  // through the live registry, never touched when dead.
  if (BatchSession* session = session_.Get()) session->SetTimer(0, 0, key_, 0);
  return Run();
}

BatchSession::~BatchSession() = default;

int32_t BatchSession::AddJob(BatchJob* job) {
  if (!job) return 0;
  queue_.push_back(Entry{job, KeyOf(job)});
  return 1;
}

int32_t BatchSession::RunQueue() {
  // A job's Run may destroy this session: it is asked after every call.
  const LiveRef<BatchSession> self(this);
  while (!queue_.empty()) {
    const Entry entry = queue_.front();
    queue_.pop_front();
    if (!entry.job->IsDeferred()) {
      entry.job->Run();
      if (!self) return 0;
      continue;
    }
    waiting_ = 1;
    entry.job->StartDeferred(this, entry.key);
    return 1;
  }
  waiting_ = 0;
  return 0;
}

int32_t BatchSession::Resume() {
  if (waiting_) return 0;
  return RunQueue();
}

void BatchSession::CancelAll() {
  // The entries leave the queue before their jobs run, so a job that adds
  // jobs (or itself) while it is dropped does not loop here.
  std::list<Entry> dropped;
  dropped.swap(queue_);
  const LiveRef<BatchSession> self(this);
  for (const Entry& entry : dropped) {
    entry.job->Run();
    if (!self) return;
  }
}

int32_t BatchSession::RemoveJob(uintptr_t key) {
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->key != key) continue;
    BatchJob* job = it->job;
    queue_.erase(it);
    job->Run();
    return 1;
  }
  return 0;
}

bool BatchSession::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id != 0) return false;
  RunQueue();
  return true;
}
