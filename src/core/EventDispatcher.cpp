#include "core/EventDispatcher.h"

#include <algorithm>

#include "core/Seams.h"
#include "platform/Clock.h"
#include "platform/EventWait.h"
#include "platform/Process.h"

int32_t EventDispatcher::WalkLevel = 0;

EventDispatcher::EventDispatcher() {
  now_ = plat::TickCount();
  nextDue_ = kNoTimer;
  queue_.push_back(std::make_unique<QueueBlock>());
  freeEvents_.reserve(kQueueBlockSize);
  mainThreadId_ = plat::CurrentThreadId();
}

EventDispatcher::~EventDispatcher() {
  std::lock_guard<std::mutex> g(lock_);
  // Events never drained are dropped unread; their buffers still go back.
  for (auto& block : queue_) {
    for (int32_t i = block->read; i < block->count; ++i) {
      block->slots[i]->ReleaseOwned();
      delete block->slots[i];
    }
  }
  queue_.clear();
  for (Event* e : freeEvents_) delete e;
  freeEvents_.clear();
}

bool EventDispatcher::IsMainThread() const { return plat::CurrentThreadId() == mainThreadId_; }

// --- The queue ------------------------------------------------------------

namespace {
size_t BufferBytes(const Event& e) { return e.buffer && e.length > 0 ? static_cast<size_t>(e.length) : 0; }
}  // namespace

void EventDispatcher::Enqueue(const Event& event) {
  {
    std::lock_guard<std::mutex> g(lock_);
    Append(event);
  }
  // The main thread may be resting in its pass; its own events are seen
  // before it rests.
  if (!IsMainThread()) plat::WakeMainThread();
}

void EventDispatcher::Append(const Event& event) {
  Event* record;
  if (!freeEvents_.empty()) {
    record = freeEvents_.back();
    freeEvents_.pop_back();
  } else {
    record = new Event;
  }
  *record = event;
  ++queued_;
  queuedBytes_ += BufferBytes(*record);
  for (auto& block : queue_) {
    if (block->count < kQueueBlockSize) {
      block->slots[block->count++] = record;
      return;
    }
  }
  queue_.push_back(std::make_unique<QueueBlock>());
  queue_.back()->slots[queue_.back()->count++] = record;
}

size_t EventDispatcher::QueuedCount() {
  std::lock_guard<std::mutex> g(lock_);
  return queued_;
}

size_t EventDispatcher::QueuedBufferBytes() {
  std::lock_guard<std::mutex> g(lock_);
  return queuedBytes_;
}

size_t EventDispatcher::DropLinkDataOf(const PacketBufferPool* pool) {
  if (!pool) return 0;
  std::lock_guard<std::mutex> g(lock_);
  std::vector<Event*> kept;
  size_t dropped = 0;
  for (auto& block : queue_) {
    for (int32_t i = block->read; i < block->count; ++i) {
      Event* record = block->slots[i];
      block->slots[i] = nullptr;
      if (record->kind == kLinkData && record->buffer && record->bufferPool == pool) {
        queuedBytes_ -= BufferBytes(*record);
        record->ReleaseOwned();
        record->kind = kEventNone;
        freeEvents_.push_back(record);
        --queued_;
        ++dropped;
      } else {
        kept.push_back(record);
      }
    }
    block->read = block->count = 0;
  }
  // Laid out again from the first block on: the blocks before the last one
  // in use stay full, as Enqueue and TakeQueued expect.
  size_t next = 0;
  for (auto& block : queue_)
    while (next < kept.size() && block->count < kQueueBlockSize) block->slots[block->count++] = kept[next++];
  return dropped;
}

bool EventDispatcher::HandlesLinkDataOf(const PacketBufferPool* pool) const {
  return pool && std::find(inHand_.begin(), inHand_.end(), pool) != inHand_.end();
}

bool EventDispatcher::TakeQueued(Event& out, bool& more) {
  std::lock_guard<std::mutex> g(lock_);
  more = false;
  QueueBlock* first = queue_.front().get();
  if (first->read >= first->count) return false;
  Event* record = first->slots[first->read];
  first->slots[first->read] = nullptr;
  out = *record;
  queuedBytes_ -= BufferBytes(*record);
  // The copy owns the buffers now; the recycled record must not name them.
  record->buffer = nullptr;
  record->candidates = nullptr;
  record->kind = kEventNone;
  freeEvents_.push_back(record);
  --queued_;
  ++first->read;
  if (first->read == first->count) {
    bool wasFull = first->count == kQueueBlockSize;
    first->read = first->count = 0;
    if (wasFull && queue_.size() > 1) {
      auto emptied = std::move(queue_.front());
      queue_.pop_front();
      queue_.push_back(std::move(emptied));
    }
  }
  QueueBlock* head = queue_.front().get();
  more = head->read < head->count;
  return true;
}

namespace {
// Gives back what an event owns when its dispatch ends, by return or by an
// error a handler throws to end the program: the unwinding would otherwise
// leave a link buffer behind.
// While it lasts, the event's pool counts as one whose data are in hand.
class ReleaseAfterDispatch {
 public:
  ReleaseAfterDispatch(Event& event, std::vector<const PacketBufferPool*>& inHand)
      : event_(event), inHand_(inHand), holds_(event.kind == kLinkData && event.buffer && event.bufferPool) {
    if (holds_) inHand_.push_back(event.bufferPool);
  }
  ~ReleaseAfterDispatch() {
    if (holds_) inHand_.pop_back();
    event_.ReleaseOwned();
  }
  ReleaseAfterDispatch(const ReleaseAfterDispatch&) = delete;
  ReleaseAfterDispatch& operator=(const ReleaseAfterDispatch&) = delete;

 private:
  Event& event_;
  std::vector<const PacketBufferPool*>& inHand_;
  bool holds_;
};
}  // namespace

void EventDispatcher::DispatchNow(Event& event) {
  const ReleaseAfterDispatch release(event, inHand_);
  if (event.IsAlive()) Dispatch(event);
}

void EventDispatcher::PostAppEvent(int32_t code, uintptr_t a, uintptr_t b) {
  Event e;
  e.kind = kAppStep;
  e.code = code;
  e.a = a;
  e.b = b;
  Enqueue(e);
}

// --- The pass -------------------------------------------------------------

bool EventDispatcher::TimerDue(uint32_t clock) const {
  return !timers_.empty() && plat::TimeDiff(nextDue_, clock) >= 0;
}

void EventDispatcher::RunOnce() {
  if (hooks_.purge) hooks_.purge();

  Event local;
  for (;;) {
    bool more = false;
    bool took = TakeQueued(local, more);
    if (took) {
      const ReleaseAfterDispatch release(local, inHand_);
      if (local.IsAlive()) Dispatch(local);
    }
    uint32_t clock = plat::TickCount();
    if (!more || TimerDue(clock)) break;
  }

  now_ = plat::TickCount();
  if (const uint32_t rest = RestTime(); rest > 0) {
    plat::WaitForEvent(rest);
    // The timer the rest waited for fires in this pass.
    now_ = plat::TickCount();
  }

  CheckAccessDeadline();
  FireTimers();
}

uint32_t EventDispatcher::RestTime() {
  if (QueuedCount() > 0) return 0;
  uint32_t rest = kLongestRestMs;
  auto until = [&](uint32_t due) {
    const int32_t left = plat::TimeDiff(now_, due);
    rest = std::min(rest, static_cast<uint32_t>(std::max(left, 0)));
  };
  if (!timers_.empty()) until(nextDue_);
  // The window closes once the clock is past its deadline.
  if (accessOpen_) until(accessDeadline_ + 1);
  return rest;
}

// --- The access-code window -----------------------------------------------

void EventDispatcher::StartAccessCodeWindow() {
  if (accessAccepted_ || accessOpen_ || accessCode_.empty()) return;
  accessOpen_ = true;
  accessDeadline_ = plat::TickCount() + kAccessWindowMs;
  accessCursor_ = 0;
}

void EventDispatcher::CheckAccessDeadline() {
  if (!accessOpen_ || plat::TimeDiff(accessDeadline_, now_) <= 0) return;
  accessOpen_ = false;
  accessDeadline_ = 0;
  accessCursor_ = 0;
  if (hooks_.privilegedUser && hooks_.privilegedUser()) {
    // The guarded user did not type the code in time: the program ends, but
    // through its orderly shutdown, never by killing the process.
    if (hooks_.accessExpired) hooks_.accessExpired();
  } else {
    accessAccepted_ = true;
  }
}

// --- Dispatch -------------------------------------------------------------

void EventDispatcher::SuppressTextInput() {
  suppressText_ = true;
  suppressStart_ = plat::TickCount();
}

void EventDispatcher::SetCapturePane(InputHandler* pane) {
  capturePane_ = LiveRef<InputHandler>(pane);
  if (hooks_.systemCapture) hooks_.systemCapture(pane != nullptr);
}

bool EventDispatcher::Dispatch(Event& event) {
  if (accessOpen_ && accessCursor_ < accessCode_.size() && event.IsKey()) {
    if (event.kind == kKeyDown && event.keyCode == static_cast<uint8_t>(accessCode_[accessCursor_])) {
      if (++accessCursor_ == accessCode_.size()) {
        accessOpen_ = false;
        accessDeadline_ = 0;
        accessCursor_ = 0;
        accessAccepted_ = true;
      }
    }
    return true;
  }

  if (suppressText_ && event.kind == kText) {
    if (plat::TimeDiff(suppressStart_, plat::TickCount()) <= static_cast<int32_t>(kTextSuppressMs)) return true;
    suppressText_ = false;
  }

  if (capturePane_.Raw() && !capturePane_.Get()) {
    capturePane_ = LiveRef<InputHandler>();
    if (hooks_.systemCapture) hooks_.systemCapture(false);
  }

  if (event.kind == kAppStep) {
    if (hooks_.appEvent) hooks_.appEvent(event);
    return true;
  }

  if (event.kind == kLinkData) {
    event.packet = nullptr;
    if (event.buffer && event.length > 0 && packetFactory_)
      event.packet = packetFactory_->Create(event.buffer[0], event.buffer, static_cast<uint32_t>(event.length));
  }

  // A handler may dispatch an event of its own inside this one; each sees
  // the screen hold as it stands when its walk begins.
  ScreenView outerView = std::move(screenView_);
  screenView_ = ViewScreenHold();
  bool taken = false;
  InputHandler* capture = capturePane_.Get();
  if (capture && (event.IsMouse() || event.IsKey()) && !AdmitsCapture(capture)) {
    // The level shuts the capturing pane out, as the walk would (a press
    // begun on the world before a hold came): it may not keep the mouse and
    // the keys from the panes the level lets answer, so the capture ends and
    // the event walks.
    capturePane_ = LiveRef<InputHandler>();
    if (hooks_.systemCapture) hooks_.systemCapture(false);
    capture = nullptr;
  }
  bool walk = true;
  if (capture) {
    uint64_t serial = capture->Serial();
    if (event.IsMouse()) {
      walk = false;
      if (capture->IsVisible()) {
        Point origin = capture->GetScreenOrigin();
        int32_t v = event.v, h = event.h;
        event.v -= origin.v;
        event.h -= origin.h;
        taken = Deliver(capture, serial, event);
        event.v = v;
        event.h = h;
      }
    } else if (event.IsKey()) {
      walk = false;
      if (capture->IsVisible()) taken = Deliver(capture, serial, event);
    } else if (event.IsIme()) {
      walk = false;
      if (capture->IsVisible()) taken = Deliver(capture, serial, event);
    }
  }
  if (walk) {
    int32_t slot = handlers_.Begin(-1);
    if (slot >= 0) {
      int32_t outerLevel = WalkLevel;
      WalkLevel = 0;
      taken = Walk(slot, event);
      handlers_.End(slot);
      WalkLevel = outerLevel;
    }
  }

  screenView_ = std::move(outerView);

  if (event.kind == kLinkData && event.packet) {
    if (packetFactory_) packetFactory_->Release(event.packet);
    event.packet = nullptr;
  }
  return taken;
}

bool EventDispatcher::Deliver(InputHandler* pane, uint64_t serial, Event& event) {
  if (!LObject::IsAlive(pane, serial)) return false;
  if (event.IsMouse()) {
    bool taken = pane->OnMouseEvent(event);
    // The handler may have destroyed its own pane.
    if (LObject::IsAlive(pane, serial)) pane->TrackMouseCapture(event);
    return taken;
  }
  if (event.IsKey()) return pane->OnKeyEvent(event);
  if (event.IsIme()) return pane->OnImeEvent(event);
  if (event.IsLinkData()) return pane->HandlePacket(event);
  return true;
}

bool EventDispatcher::Walk(int32_t slot, Event& event) {
  const bool pointerOrKey = event.IsMouse() || event.IsKey();
  int32_t index = 0;
  while (InputHandler* pane = handlers_.Next(slot, nullptr, &index)) {
    uint64_t serial = handlers_.GetEntries()[index].object;
    if (!LObject::IsAlive(pane, serial)) continue;
    // Whatever is walked from the pane that covers the screen on stands
    // behind it: the panes after it, and its ancestors, which answer after
    // their children.
    if (pane == screenView_.holder) screenView_.behind = true;
    if (pointerOrKey && !pane->IsVisible()) {
      if (screenView_.holder && IsHolderAncestor(pane)) screenView_.behind = true;
      continue;
    }

    const int32_t savedLevel = WalkLevel;
    const int32_t savedHeld = screenView_.heldLevel;
    const int32_t own = pane->GetInputLevel();
    WalkLevel = std::max(WalkLevel, own);
    const int32_t heldLevel = std::max(savedHeld, own);
    // Without its pane in the tree a screen hold lets no pane lift another.
    if (screenView_.holder && !IsHolderAncestor(pane)) screenView_.heldLevel = heldLevel;
    Point pos;
    if (event.IsMouse()) {
      pos = pane->GetPositionInParent();
      event.v -= pos.v;
      event.h -= pos.h;
    }

    bool taken = false;
    int32_t children = handlers_.Begin(slot);
    if (children >= 0) {
      taken = Walk(children, event);
      handlers_.End(children);
    }
    if (!taken && !(pointerOrKey && !Admits(WalkLevel, heldLevel))) taken = Deliver(pane, serial, event);

    if (event.IsMouse()) {
      event.v += pos.v;
      event.h += pos.h;
    }
    WalkLevel = savedLevel;
    screenView_.heldLevel = savedHeld;
    if (taken) return true;
  }
  return false;
}

int32_t EventDispatcher::PathLevel(const InputHandler* pane, const std::vector<const InputHandler*>* skip) const {
  int32_t level = pane->GetInputLevel();
  const int32_t at = handlers_.IndexOf(pane);
  if (at < 0) return level;
  const HandlerEntry* entries = handlers_.GetEntries();
  int32_t depth = entries[at].depth;
  // The entries before it of a smaller depth than the last one met are its
  // ancestors, nearest first.
  for (int32_t i = at - 1; i >= 0 && depth > 0; --i) {
    if (entries[i].depth >= depth) continue;
    depth = entries[i].depth;
    if (skip && std::find(skip->begin(), skip->end(), entries[i].pane) != skip->end()) continue;
    if (entries[i].serial >= 0 && LObject::IsAlive(entries[i].pane, entries[i].object))
      level = std::max(level, entries[i].pane->GetInputLevel());
  }
  return level;
}

// --- Handlers -------------------------------------------------------------

void EventDispatcher::AddHandler(InputHandler* pane, InputHandler* sibling, InputHandler* parent) {
  if (!pane) return;
  pane->registered_ = true;
  handlers_.Add(pane, sibling, parent);
  ReevaluateIme();
}

void EventDispatcher::RemoveHandler(InputHandler* pane) {
  if (!pane) return;
  pane->registered_ = false;
  while (handlers_.Remove(pane)) {
  }
  ReevaluateIme();
}

void EventDispatcher::ForgetHandler(InputHandler* pane) {
  pane->registered_ = false;
  while (handlers_.Remove(pane)) {
  }
  if (capturePane_.Raw() == pane) {
    capturePane_ = LiveRef<InputHandler>();
    if (hooks_.systemCapture) hooks_.systemCapture(false);
  }
}

void EventDispatcher::ReevaluateIme() {
  const HandlerEntry* entries = handlers_.GetEntries();
  bool wanted = false;
  bool any = false;
  int32_t lastDepth = 0;
  for (int32_t i = 0; i < handlers_.Count(); ++i) {
    const HandlerEntry& e = entries[i];
    if (!LObject::IsAlive(e.pane, e.object) || !e.pane->IsVisible() || e.pane->IsInputTransparent()) continue;
    if (any && e.depth <= lastDepth) break;
    any = true;
    lastDepth = e.depth;
    if (e.pane->WantsImeInput()) wanted = true;
  }
  if (hooks_.setImeWanted) hooks_.setImeWanted(wanted);
}

QV_SEAM("EventDispatcher.appEvent", [] {
  EventDispatcher* d = EventDispatcher::GetInstance();
  return d && d->GetHooks().appEvent;
});
QV_SEAM("EventDispatcher.purge", [] {
  EventDispatcher* d = EventDispatcher::GetInstance();
  return d && d->GetHooks().purge;
});
QV_SEAM("EventDispatcher.setImeWanted", [] {
  EventDispatcher* d = EventDispatcher::GetInstance();
  return d && d->GetHooks().setImeWanted;
});
QV_SEAM("EventDispatcher.systemCapture", [] {
  EventDispatcher* d = EventDispatcher::GetInstance();
  return d && d->GetHooks().systemCapture;
});
QV_SEAM("EventDispatcher.privilegedUser", [] {
  EventDispatcher* d = EventDispatcher::GetInstance();
  return d && d->GetHooks().privilegedUser;
});
QV_SEAM("EventDispatcher.accessExpired", [] {
  EventDispatcher* d = EventDispatcher::GetInstance();
  return d && d->GetHooks().accessExpired;
});
