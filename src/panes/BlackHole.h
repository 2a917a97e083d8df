#pragma once
#include <cstdint>

#include "core/LObject.h"

class Pane;

// The bin of deferred deletion. Throwing a pane takes it out of both trees,
// kills its timers and marks it dead at once; the object itself is deleted
// at the start of the next dispatcher pass, when no handler of the pass that
// threw it can still be running.
class BlackHole : public LObject, public Singleton<BlackHole> {
 public:
  static constexpr int32_t kGrowth = 1024;

  BlackHole() = default;
  // Frees the array only: what is still in the bin at shutdown is not
  // deleted (the objects it would reach may be gone already).
  ~BlackHole() override;
  BlackHole(const BlackHole&) = delete;
  BlackHole& operator=(const BlackHole&) = delete;

  // Null, a pane already thrown and an object no longer alive are ignored.
  void ThrowPane(Pane* pane);
  void Throw(LObject* object);
  // For code that knows nothing can reach the pane any more.
  static void DestroyPaneNow(Pane* pane);
  // Deletes everything thrown, in throwing order, including what the
  // destructors throw while the purge runs.
  void Purge();
  void Reserve(int32_t n);

  // The dispatcher's purge hook: the bin of the program, when there is one.
  static void PurgeInstance();

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }

 private:
  void Push(LObject* item);

  LObject** items_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};
