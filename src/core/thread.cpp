#include "core/thread.h"

#include <new>
#include <system_error>

const ClassInfo Thread::classInfo{nullptr, &LObject::classInfo};

void ReplyEvent::Set() {
  // Notified under the lock: once the waiter sees the flag it may delete the
  // event, and this side no longer touches it after unlocking.
  std::lock_guard<std::mutex> g(lock_);
  set_ = true;
  changed_.notify_all();
}

void ReplyEvent::Wait() {
  std::unique_lock<std::mutex> g(lock_);
  changed_.wait(g, [this] { return set_; });
}

bool ReplyEvent::WaitFor(uint32_t ms) {
  std::unique_lock<std::mutex> g(lock_);
  return changed_.wait_for(g, std::chrono::milliseconds(ms), [this] { return set_; });
}

bool ReplyEvent::IsSet() const {
  std::lock_guard<std::mutex> g(lock_);
  return set_;
}

Thread::Thread(int32_t queueCapacity, bool postsWait) : postsWait_(postsWait) {
  handles.Add(&commandSemaphore);
  commands = std::make_unique<RingBuffer>(static_cast<int32_t>(sizeof(CommandRecord)), queueCapacity);
  if (commands->Status() != 0) {
    SetFailed();
    return;
  }
  try {
    worker_ = std::thread(&Thread::Entry, this);
  } catch (const std::system_error&) {
    SetFailed();
  }
}

Thread::~Thread() {
  Stop();
  replyMonitor.Enter();
  for (auto it = replies.rbegin(); it != replies.rend(); ++it) delete it->event;
  replies.clear();
  replyMonitor.Leave();
}

void Thread::Stop() {
  {
    std::lock_guard<std::mutex> g(gate_);
    stopRequested_.store(true);
  }
  gateChanged_.notify_all();
  // Releases senders blocked on a full queue; no record is taken any more.
  commands->Close();
  commandSemaphore.Release();
  if (!worker_.joinable()) return;
  if (worker_.get_id() == std::this_thread::get_id())
    worker_.detach();  // asked from inside a handler: the loop ends on return
  else
    worker_.join();
}

void Thread::Start() {
  if (Status() != 0 || !worker_.joinable()) return;
  OnStart();
  if (Status() != 0) return;
  {
    std::lock_guard<std::mutex> g(gate_);
    parked.store(false);
    released_ = true;
  }
  gateChanged_.notify_all();
}

bool Thread::PostCommand(intptr_t code, intptr_t a, intptr_t b) {
  if (Status() != 0 || stopRequested_.load()) return false;
  CommandRecord record{code, a, b, 0, 0, nullptr};
  if (!PutRecord(record)) return false;
  commandSemaphore.Release();
  return true;
}

ReplyEvent* Thread::SendCommand(intptr_t code, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  if (Status() != 0 || stopRequested_.load()) return nullptr;
  ReplyEvent* event = new (std::nothrow) ReplyEvent;
  if (!event) {
    SetFailed();
    return nullptr;
  }
  replyMonitor.Enter();
  const bool open = !repliesFinished_;
  if (open) replies.push_back({event, 0});
  replyMonitor.Leave();
  CommandRecord record{code, a, b, c, d, event};
  if (!open || !PutRecord(record)) {
    // The worker has stopped: the command would never be answered.
    replyMonitor.Enter();
    for (auto it = replies.begin(); it != replies.end(); ++it)
      if (it->event == event) {
        replies.erase(it);
        break;
      }
    replyMonitor.Leave();
    delete event;
    return nullptr;
  }
  commandSemaphore.Release();
  return event;
}

bool Thread::PutRecord(const CommandRecord& record) {
  return postsWait_ ? commands->Put(&record) : commands->TryPut(&record);
}

intptr_t Thread::TakeReply(ReplyEvent* event) {
  auto find = [this, event] {
    for (auto it = replies.begin(); it != replies.end(); ++it)
      if (it->event == event) return it;
    return replies.end();
  };
  // Only an event of this worker is waited on.
  replyMonitor.Enter();
  bool known = event && find() != replies.end();
  replyMonitor.Leave();
  if (!known) return 0;
  event->Wait();
  replyMonitor.Enter();
  intptr_t result = 0;
  auto it = find();
  if (it != replies.end()) {
    result = it->result;
    replies.erase(it);
  }
  replyMonitor.Leave();
  delete event;
  return result;
}

void Thread::Sync() {
  if (ReplyEvent* event = SendCommand(0, 0, 0, 0, 0)) TakeReply(event);
}

void Thread::Suspend() {
  {
    std::lock_guard<std::mutex> g(gate_);
    if (!released_ || stopped.load() || stopRequested_.load()) return;
    parked.store(false);
    suspendRequested.store(true);
  }
  // Wakes the worker without queueing a record: a full queue must not keep
  // the request from it (the worker parks before it drains the queue).
  commandSemaphore.Release();
  std::unique_lock<std::mutex> g(gate_);
  gateChanged_.wait(g, [this] { return parked.load() || stopped.load() || stopRequested_.load(); });
}

int32_t Thread::PendingReplies() {
  replyMonitor.Enter();
  auto n = static_cast<int32_t>(replies.size());
  replyMonitor.Leave();
  return n;
}

void Thread::HandleAsync(intptr_t, intptr_t, intptr_t) {}

intptr_t Thread::HandleSync(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }

void Thread::OnHandleSignaled(int32_t) {}

void Thread::Entry() {
  {
    std::unique_lock<std::mutex> g(gate_);
    gateChanged_.wait(g, [this] { return released_ || stopRequested_.load(); });
    if (stopRequested_.load()) {
      g.unlock();
      FinishReplies();
      g.lock();
      stopped.store(true);
      return;
    }
  }
  // The suspend flags start clear; a Suspend made between Start and this
  // point must not be lost, so they are not cleared again here.
  Run();
  FinishReplies();
  {
    std::lock_guard<std::mutex> g(gate_);
    stopped.store(true);
  }
  gateChanged_.notify_all();
}

void Thread::FinishReplies() {
  // Commands still queued are never handled; their senders get result 0
  // instead of waiting forever, and later commands fail at once.
  commands->Close();
  replyMonitor.Enter();
  repliesFinished_ = true;
  for (Reply& reply : replies) reply.event->Set();
  replyMonitor.Leave();
}

void Thread::HandleCommand() {
  if (commands->IsEmpty()) return;
  CommandRecord record;
  if (!commands->Get(&record)) return;
  if (!record.reply) {
    if (record.code == kStopCode) {
      stopRequested_.store(true);
      return;
    }
    HandleAsync(record.code, record.a, record.b);
    return;
  }
  intptr_t result = HandleSync(record.code, record.a, record.b, record.c, record.d);
  replyMonitor.Enter();
  for (Reply& reply : replies)
    if (reply.event == record.reply) reply.result = result;
  replyMonitor.Leave();
  record.reply->Set();
}

void Thread::Run() {
  stopped.store(false);
  while (!stopRequested_.load()) {
    if (suspendRequested.load()) {
      std::unique_lock<std::mutex> g(gate_);
      // The request is taken when parking: one made after the next Start
      // (even before this thread runs again) is a new one and parks it again.
      suspendRequested.store(false);
      parked.store(true);
      gateChanged_.notify_all();
      gateChanged_.wait(g, [this] { return !parked.load() || stopRequested_.load(); });
    }
    int32_t index = handles.WaitAny(waitTimeout.load());
    if (stopRequested_.load()) break;
    if (index == 0)
      HandleCommand();
    else if (index > 0)
      OnHandleSignaled(index);
    if (stopRequested_.load()) break;
    AfterWake();
  }
}
