#pragma once
#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "core/TimerHandler.h"

class Event;

// What the dispatcher needs of an object that receives input: the pane
// framework derives its panes from it. The timer-handler part's liveness is
// what "alive" means for a handler. A handler never outlives its entries in
// the dispatcher: its destructor unregisters it and drops the mouse capture
// it holds.
class InputHandler : public TimerHandler {
 public:
  InputHandler() = default;
  InputHandler(const InputHandler&) : TimerHandler() {}  // a copy is not registered
  InputHandler& operator=(const InputHandler&) { return *this; }
  ~InputHandler() override;

  // Each returns true when the handler took the event. Mouse events arrive
  // in the handler's own coordinates.
  virtual bool OnMouseEvent(Event&) { return false; }
  virtual bool OnKeyEvent(Event&) { return false; }
  virtual bool OnImeEvent(Event&) { return false; }
  virtual bool HandlePacket(Event&) { return false; }
  // Runs after every mouse event delivered to the handler; a pane takes or
  // gives up the mouse capture here.
  virtual void TrackMouseCapture(const Event&) {}

  virtual bool IsVisible() const = 0;
  virtual bool WantsImeInput() const { return false; }
  virtual bool IsInputTransparent() const { return false; }
  // The modal input level: mouse and key events reach a handler only when
  // the highest level on its path from the top is at least the dispatcher's.
  virtual int32_t GetInputLevel() const { return 0; }
  // Position within the parent, and absolute position on the screen.
  virtual Point GetPositionInParent() const = 0;
  virtual Point GetScreenOrigin() const = 0;

  bool IsRegisteredForInput() const { return registered_; }

 private:
  friend class EventDispatcher;
  bool registered_ = false;
};

struct HandlerEntry {
  InputHandler* pane = nullptr;
  int32_t depth = 0;   // 0 at the top level
  int32_t serial = 0;  // -1 while the entry is being removed
  uint64_t object = 0; // the handler's LObject serial when it was added
};

// An iterator over the entries of one depth below one parent.
struct HandlerCursor {
  int32_t current = 0;
  int32_t serial = 0;
  int32_t depth = 0;
  int32_t last = 0;
  bool inUse = false;
  bool hasReturned = false;
};

// The registry of input handlers: a tree flattened into one array in
// depth-first order, each entry with its depth. Up to 16 iterators may be
// active while handlers called from a walk add and remove entries; every
// insertion and removal repairs them so each keeps to its next sibling.
class EventHandlerList {
 public:
  static constexpr int32_t kCapacity = 1024;
  static constexpr int32_t kCursorCount = 16;

  EventHandlerList();
  virtual ~EventHandlerList() = default;
  EventHandlerList(const EventHandlerList&) = delete;
  EventHandlerList& operator=(const EventHandlerList&) = delete;

  // Inserts pane below parent (the top level when null): first among the
  // parent's children without a sibling, else right after sibling's subtree.
  // False when parent or sibling is not found, when the pane is already in
  // the list, or when the list is full.
  virtual bool Add(InputHandler* pane, InputHandler* sibling, InputHandler* parent);
  // Removes the pane's entry and its descendants; false when not present.
  virtual bool Remove(InputHandler* pane);
  // The two primitives every change goes through; they repair the iterators.
  virtual bool InsertAt(int32_t position, const HandlerEntry& entry);
  virtual bool RemoveRange(int32_t start, int32_t end);

  // An iterator over the top level (-1), or over the children of the entry
  // the given iterator gave last; -1 when none can be had.
  int32_t Begin(int32_t parentSlot);
  // The next entry's pane, or null when done or the slot is not in use.
  InputHandler* Next(int32_t slot, int32_t* depth = nullptr, int32_t* index = nullptr);
  void End(int32_t slot);
  bool AdvanceToNextSibling(int32_t slot);

  const HandlerEntry* GetEntries() const { return entries_.data(); }
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  bool Contains(const InputHandler* pane) const { return IndexOf(pane) >= 0; }
  int32_t IndexOf(const InputHandler* pane) const;
  InputHandler* PaneAt(int32_t index) const;
  int32_t NextSerial() { return serialCounter_++; }

 private:
  bool ValidSlot(int32_t slot) const { return slot >= 0 && slot < kCursorCount && cursors_[slot].inUse; }

  std::vector<HandlerEntry> entries_;  // capacity fixed at construction
  HandlerCursor cursors_[kCursorCount];
  int32_t serialCounter_ = 0;
};
