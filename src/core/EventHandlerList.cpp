/*
 * Keeps input panes as a flat array in tree order, where each pane's children follow it at a
 * greater depth. Add places a pane among its parent's direct children, and Remove cuts a pane out
 * together with its subtree. Cursors, at most kCursorCount at once, each walk one level of
 * siblings: Begin starts a cursor at the top or at the children of the pane a parent cursor last
 * returned, and Next hands out a pane and moves on. Inserts and removals adjust every open cursor,
 * so a walk in progress keeps going from the right place.
 */
#include "core/EventHandlerList.h"

#include <algorithm>

#include "core/EventDispatcher.h"

InputHandler::~InputHandler() {
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->ForgetHandler(this);
}

EventHandlerList::EventHandlerList() { entries_.reserve(kCapacity); }

bool EventHandlerList::Add(InputHandler* pane, InputHandler* sibling, InputHandler* parent) {
  if (!pane || Contains(pane)) return false;
  int32_t count = Count();
  int32_t p = -1;
  int32_t d = -1;
  if (parent) {
    p = IndexOf(parent);
    if (p < 0) return false;
    d = entries_[p].depth;
  }
  // A null sibling inserts the pane as the parent's first child. Otherwise the loop stops at the
  // next direct child after the sibling's subtree. For example, with the parent at 2, A at 3
  // (depth 1), A's child at 4 and B at 5, sibling A gives i = 5. A sibling that is not a direct
  // child fails.
  bool found = sibling == nullptr;
  int32_t i = p + 1;
  for (; i < count && entries_[i].depth > d; ++i) {
    if (entries_[i].depth != d + 1) continue;
    if (entries_[i].pane == sibling) {
      found = true;
    } else if (found) {
      break;
    }
  }
  if (!found) return false;
  HandlerEntry e;
  e.pane = pane;
  e.depth = d + 1;
  e.serial = serialCounter_;
  e.object = pane->Serial();
  if (!InsertAt(i, e)) return false;
  // The counter moves only when the insert succeeded.
  ++serialCounter_;
  return true;
}

bool EventHandlerList::Remove(InputHandler* pane) {
  int32_t s = IndexOf(pane);
  if (s < 0) return false;
  int32_t e = s + 1;
  while (e < Count() && entries_[e].depth > entries_[s].depth) ++e;
  return RemoveRange(s, e);
}

bool EventHandlerList::InsertAt(int32_t position, const HandlerEntry& entry) {
  int32_t count = Count();
  if (count >= kCapacity) return false;  // the storage never grows
  position = std::clamp(position, 0, count);
  entries_.insert(entries_.begin() + position, entry);
  for (HandlerCursor& c : cursors_) {
    if (!c.inUse) continue;
    // Indices at or after the insert point move up one, so each cursor still names the same entry.
    if (c.current >= position) ++c.current;
    if (c.last >= position) ++c.last;
  }
  return true;
}

bool EventHandlerList::RemoveRange(int32_t start, int32_t end) {
  int32_t count = Count();
  start = std::max(start, 0);
  end = std::min(end, count);
  if (start >= end) return false;
  int32_t n = end - start;
  for (int32_t i = start; i < end; ++i) entries_[i].serial = -1;
  for (HandlerCursor& c : cursors_) {
    if (!c.inUse) continue;
    if (c.current >= start && c.current < end) {
      int32_t next = count;
      for (int32_t j = end; j < count; ++j) {
        if (entries_[j].serial == -1) continue;
        if (entries_[j].depth == c.depth) {
          next = j;
          break;
        }
        if (entries_[j].depth < c.depth) break;
      }
      c.current = next;
    }
    if (c.current >= end) c.current -= n;
    if (c.last >= start && c.last < end) {
      // Once the last returned pane is gone, Begin can no longer open its children.
      c.hasReturned = false;
    } else if (c.last >= end) {
      c.last -= n;
    }
  }
  entries_.erase(entries_.begin() + start, entries_.begin() + end);
  return true;
}

int32_t EventHandlerList::Begin(int32_t parentSlot) {
  if (parentSlot != -1 && !ValidSlot(parentSlot)) return -1;
  int32_t slot = -1;
  for (int32_t i = 0; i < kCursorCount; ++i) {
    if (!cursors_[i].inUse) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return -1;
  HandlerCursor& c = cursors_[slot];
  c = HandlerCursor{};
  c.inUse = true;
  if (parentSlot == -1) {
    c.current = 0;
  } else {
    const HandlerCursor& parent = cursors_[parentSlot];
    // A child walk needs a pane that the parent cursor has already returned.
    if (!parent.hasReturned) {
      c.inUse = false;
      return -1;
    }
    c.current = parent.last + 1;
  }
  c.serial = serialCounter_++;
  c.last = -1;
  int32_t count = Count();
  if (c.current < count) {
    // The parent has children only when the entry after its last pane is deeper than that pane.
    if (parentSlot != -1 && entries_[c.current].depth <= entries_[c.current - 1].depth) {
      c.inUse = false;  // the parent has no children
      return -1;
    }
    c.depth = entries_[c.current].depth;
  } else if (parentSlot != -1) {
    c.inUse = false;
    return -1;
  }
  return slot;
}

bool EventHandlerList::AdvanceToNextSibling(int32_t slot) {
  if (!ValidSlot(slot)) return false;
  HandlerCursor& c = cursors_[slot];
  int32_t count = Count();
  int32_t i = c.current + 1;
  // Deeper entries are children and are stepped over, as are entries marked -1; a shallower entry
  // ends the level, and current == count means the walk is done.
  for (; i < count; ++i) {
    if (entries_[i].serial == -1) continue;
    if (entries_[i].depth == c.depth) break;
    if (entries_[i].depth < c.depth) {
      i = count;
      break;
    }
  }
  c.current = std::min(i, count);
  return c.current < count;
}

InputHandler* EventHandlerList::Next(int32_t slot, int32_t* depth, int32_t* index) {
  if (!ValidSlot(slot)) return nullptr;
  HandlerCursor& c = cursors_[slot];
  if (c.current < 0 || c.current >= Count()) return nullptr;
  const HandlerEntry& e = entries_[c.current];
  InputHandler* pane = e.pane;
  if (depth) *depth = e.depth;
  if (index) *index = c.current;
  // last is set before advancing, so a child cursor can start right after it.
  c.last = c.current;
  c.hasReturned = true;
  AdvanceToNextSibling(slot);
  return pane;
}

void EventHandlerList::End(int32_t slot) {
  if (slot >= 0 && slot < kCursorCount) cursors_[slot].inUse = false;
}

int32_t EventHandlerList::IndexOf(const InputHandler* pane) const {
  if (!pane) return -1;
  for (int32_t i = 0; i < Count(); ++i)
    if (entries_[i].pane == pane) return i;
  return -1;
}

InputHandler* EventHandlerList::PaneAt(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return entries_[index].pane;
}
