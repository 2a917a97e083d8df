#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventHandlerList.h"
#include "core/LObject.h"
#include "core/TimerHandler.h"

// Parses received link data into server packets. The dispatcher owns one and
// releases every packet it obtained once the event's dispatch has ended.
class ServerPacketFactory {
 public:
  virtual ~ServerPacketFactory() = default;
  // The parsed packet of the opcode, or null when the opcode has no class.
  virtual server_pck* Create(uint32_t opcode, const uint8_t* payload, uint32_t length) = 0;
  virtual void Release(server_pck* packet) = 0;
};

// The centre of the main loop. Other threads may only Enqueue; everything
// else belongs to the main thread.
class EventDispatcher : public LObject, public Singleton<EventDispatcher> {
 public:
  static constexpr int32_t kMaxTimersPerPass = 40;
  // The longest rest of a pass with no timer armed.
  static constexpr uint32_t kLongestRestMs = 100;
  static constexpr uint32_t kTextSuppressMs = 50;
  static constexpr uint32_t kAccessWindowMs = 10000;
  static constexpr uint32_t kNoTimer = 0xFFFFFFFF;
  static constexpr int32_t kQueueBlockSize = 1024;
  static constexpr const char* kDefaultAccessCode = "toq@bexKuz";

  EventDispatcher();
  ~EventDispatcher() override;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // One pass of the main loop. Main thread only. With nothing queued and no
  // timer due, the pass rests until input, an event queued by another
  // thread, or the next due timer, whichever comes first.
  virtual void RunOnce();

  // Copies the event into the queue; any thread. The queue takes over the
  // event's owned buffers.
  void Enqueue(const Event& event);
  // Events queued and not yet taken; any thread.
  size_t QueuedCount();
  // The bytes of the buffers those events carry; any thread.
  size_t QueuedBufferBytes();
  // Drops, unread, the queued link data whose buffers came from the pool
  // and gives those buffers back to it; the rest keep their order. Whoever
  // deletes a pool calls this first, once nothing posts from it any more:
  // a queued event must never outlive the pool it would give back to. Any
  // thread; returns how many events went.
  size_t DropLinkDataOf(const PacketBufferPool* pool);
  // Whether link data with a buffer of the pool is being dispatched now: its
  // buffer goes back to the pool when that dispatch ends. Main thread.
  bool HandlesLinkDataOf(const PacketBufferPool* pool) const;
  // Dispatches at once (main thread), then releases the event's buffers.
  void DispatchNow(Event& event);
  bool Dispatch(Event& event);
  // Queues an application step; always queued, so it runs after the caller
  // has returned. The values are pointer-sized.
  void PostAppEvent(int32_t code, uintptr_t a, uintptr_t b);

  // Input handlers.
  void AddHandler(InputHandler* pane, InputHandler* sibling, InputHandler* parent);
  void RemoveHandler(InputHandler* pane);
  void SetCapturePane(InputHandler* pane);
  InputHandler* GetCapturePane() const { return capturePane_.Get(); }
  // The modal input level: the highest level any entry below holds, 0 when
  // none does. Every writer holds an entry of its own (a modal window, the
  // input lock, the screen fade) and takes back only that entry, so a level
  // one writer still needs never falls because another one let go, in
  // whatever order they come and go.
  int32_t GetInputLevel() const { return inputLevel_; }
  // A modal window or the input lock pushes its level when it starts and
  // pops its own entry (the token) when it ends. A token that is no longer
  // held (or 0) pops nothing.
  uint32_t PushInputLevel(int32_t level);
  // A hold over the whole screen (the fade) by the pane that covers it: the
  // panes walked before that pane stand in front of it and answer as if it
  // were not there; behind it only what reaches the level on its own path
  // answers (an alert, the options, the window row, with their children),
  // for the lift of the pane's own ancestors (the screen's root) would let
  // the whole world through. Until its pane is registered for input the
  // hold covers every pane.
  uint32_t PushScreenHold(int32_t level, InputHandler* holder);
  void PopInputLevel(uint32_t token);
  size_t ModalDepth() const { return modal_.size(); }
  bool IsScreenHeld() const;
  // The level the modal windows and the input lock hold, the screen holds
  // aside: what a pane asks to learn whether a modal window is open.
  int32_t WindowLevel() const;
  void SuppressTextInput();
  EventHandlerList& Handlers() { return handlers_; }

  // The access-code window.
  void StartAccessCodeWindow();
  void ClearAccessCodeState() { accessAccepted_ = false; }
  // The code is a setting; the default is kDefaultAccessCode.
  void SetAccessCode(const std::string& code) { accessCode_ = code; }
  bool IsAccessAccepted() const { return accessAccepted_; }
  bool IsAccessWindowOpen() const { return accessOpen_; }

  // Timers (one-shot; see TimerHandler).
  void SetTimer(TimerHandler* handler, uint32_t id, uint32_t interval, uintptr_t a = 0, uintptr_t b = 0);
  void SetPaneTimer(InputHandler* pane, uint32_t id, uint32_t interval, uintptr_t a = 0, uintptr_t b = 0);
  void KillTimers(TimerHandler* handler, uint32_t id);
  void KillPaneTimers(InputHandler* pane, uint32_t id);
  size_t TimerCount() const { return timers_.size(); }
  uint32_t GetNextDue() const { return nextDue_; }
  uint32_t Now() const { return now_; }

  // Called by the destructors of handlers: their timers, entries and
  // capture go with them, without notification.
  void ForgetTimersOf(const TimerHandler* handler);
  void ForgetHandler(InputHandler* pane);

  // The thread that may dispatch at once (the one running the main loop);
  // the constructing thread until the main loop records its own.
  void SetMainThreadId(uint64_t id) { mainThreadId_ = id; }
  bool IsMainThread() const;

  // Services of other parts of the program, joined at start-up.
  void SetPacketFactory(std::unique_ptr<ServerPacketFactory> factory) { packetFactory_ = std::move(factory); }
  struct Hooks {
    std::function<void(Event&)> appEvent;
    std::function<void()> purge;
    std::function<void(bool wanted)> setImeWanted;
    std::function<void(bool capture)> systemCapture;
    // Whether the own character exists and has the privilege level that the
    // access code guards; when its window runs out, the expiry handler ends
    // the program through the orderly shutdown.
    std::function<bool()> privilegedUser;
    std::function<void()> accessExpired;
  };
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  const Hooks& GetHooks() const { return hooks_; }

  // The highest handler input level on the path of the current walk.
  static int32_t WalkLevel;

 private:
  // A chain of blocks of event records; only the first block is read.
  struct QueueBlock {
    std::array<Event*, kQueueBlockSize> slots{};
    int32_t read = 0;
    int32_t count = 0;
  };

  // Under lock_.
  void Append(const Event& event);
  bool TakeQueued(Event& out, bool& more);
  bool TimerDue(uint32_t clock) const;
  // How long the pass may rest from now_: 0 while work is waiting.
  uint32_t RestTime();
  void CheckAccessDeadline();
  void FireTimers();
  void UpdateNextDue();
  bool Walk(int32_t slot, Event& event);
  // The highest input level on the handler's path from the top, as the walk
  // would meet it, without the lift of the panes in `skip`; the handler's
  // own level when it is not registered.
  int32_t PathLevel(const InputHandler* pane, const std::vector<const InputHandler*>* skip = nullptr) const;
  // How a screen hold stands for the walk of one event.
  struct ScreenView {
    bool held = false;
    const InputHandler* holder = nullptr;        // registered, or null: it covers every pane
    std::vector<const InputHandler*> ancestors;  // the holder's, whose lift does not pass it
    bool behind = false;                         // the walk has passed the holder
    int32_t heldLevel = 0;                       // the path level without those lifts
  };
  ScreenView ViewScreenHold() const;
  bool IsHolderAncestor(const InputHandler* pane) const;
  // Whether a pane with these path levels takes mouse and key events.
  bool Admits(int32_t liftedLevel, int32_t heldLevel) const;
  bool AdmitsCapture(const InputHandler* pane) const;
  void RecomputeInputLevel();
  bool Deliver(InputHandler* pane, uint64_t serial, Event& event);
  void ReevaluateIme();

  // Guarded by lock_.
  std::mutex lock_;
  std::deque<std::unique_ptr<QueueBlock>> queue_;
  std::vector<Event*> freeEvents_;
  size_t queued_ = 0;
  size_t queuedBytes_ = 0;

  // Main thread only.
  // The pools of the link data in dispatch, innermost last.
  std::vector<const PacketBufferPool*> inHand_;
  uint32_t now_ = 0;
  uint32_t nextDue_ = kNoTimer;
  std::deque<TimerEntry> timers_;
  LiveRef<InputHandler> capturePane_;
  bool suppressText_ = false;
  uint32_t suppressStart_ = 0;
  std::unique_ptr<ServerPacketFactory> packetFactory_;
  int32_t inputLevel_ = 0;
  struct ModalEntry {
    uint32_t token;
    int32_t level;
    bool screen;                   // a hold over the whole screen, not a modal window
    LiveRef<InputHandler> holder;  // the pane that covers the screen
  };
  std::vector<ModalEntry> modal_;
  ScreenView screenView_;  // of the event in dispatch
  bool accessAccepted_ = false;
  bool accessOpen_ = false;
  uint32_t accessDeadline_ = 0;
  size_t accessCursor_ = 0;
  std::string accessCode_ = kDefaultAccessCode;
  EventHandlerList handlers_;
  uint64_t mainThreadId_ = 0;

  Hooks hooks_;
};
