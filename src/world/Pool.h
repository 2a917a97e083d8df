#pragma once
// A pool of idle panes of one class that left the map, kept so that a later
// object of the same sort could take one instead of a new pane: a singly
// linked list of cells, each holding a pane or free. Cells are freed only
// when the pool is emptied or destroyed.
#include <cstdint>
#include <functional>

#include "core/EventDispatcher.h"
#include "core/TimerHandler.h"
#include "panes/BlackHole.h"

template <class T>
class Pool {
 public:
  struct Cell {
    T* pane = nullptr;  // null while the cell is free
    Cell* next = nullptr;
  };

  Pool() = default;
  // What is still idle is deleted at once.
  virtual ~Pool() { Clear(false); }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Gets rid of one idle pane: at once here, through the bin in the pools
  // of the map view.
  virtual void DisposeIdle(T* pane) { BlackHole::DestroyPaneNow(pane); }

  // Kills the pane's timers and keeps it: in the first free cell, else in a
  // new cell at the head. A null pane, or one already kept, is refused.
  int32_t Release(T* pane) {
    if (EventDispatcher* d = EventDispatcher::GetInstance(); d && pane)
      d->KillPaneTimers(pane, TimerHandler::kAllTimers);
    if (!pane || Holds(pane)) return 0;
    for (Cell* c = head_; c; c = c->next) {
      if (!c->pane) {
        c->pane = pane;
        return 0;
      }
    }
    head_ = new Cell{pane, head_};
    return 0;
  }

  // Takes the first idle pane that matches out of its cell (which stays, free).
  T* TakeIdle(const std::function<bool(const T&)>& match) {
    for (Cell* c = head_; c; c = c->next) {
      if (c->pane && (!match || match(*c->pane))) {
        T* pane = c->pane;
        c->pane = nullptr;
        return pane;
      }
    }
    return nullptr;
  }

  // Disposes of every idle pane through DisposeIdle and frees every cell.
  void Empty() { Clear(true); }

  bool Holds(const T* pane) const {
    for (const Cell* c = head_; c; c = c->next)
      if (c->pane == pane) return true;
    return false;
  }
  int32_t CellCount() const {
    int32_t n = 0;
    for (const Cell* c = head_; c; c = c->next) ++n;
    return n;
  }
  int32_t IdleCount() const {
    int32_t n = 0;
    for (const Cell* c = head_; c; c = c->next) n += c->pane ? 1 : 0;
    return n;
  }

 private:
  // While the pool is destroyed only its own DisposeIdle may run.
  void Clear(bool useOverride) {
    while (head_) {
      Cell* c = head_;
      head_ = c->next;
      if (c->pane) {
        if (useOverride)
          DisposeIdle(c->pane);
        else
          Pool::DisposeIdle(c->pane);
      }
      delete c;
    }
  }

  Cell* head_ = nullptr;
};
