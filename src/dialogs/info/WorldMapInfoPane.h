#pragma once
// The common base of the world-map tab's two contents (the world-half
// picture and the numbered field map): both open under the information
// window's background at the content rectangle and close again, and both
// answer which map they show.
#include <cstdint>

#include "panes/Pane.h"

class WorldMapInfoPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  WorldMapInfoPane();

  // Attaches at the content rectangle of the shared tab layout under the
  // parent and takes input.
  virtual void Open(Pane* parent);
  // Leaves both trees.
  virtual void Close();
  // Shows map number n; false when there is none.
  virtual bool SetMap(int32_t n) = 0;

  // The parent it is open under, or none.
  Pane* OpenUnder() const { return GetParent(); }
  // The world half: 0 east, 1 west.
  int32_t World() const { return world_; }
  void SetWorld(int32_t world) { world_ = world; }

 private:
  int32_t world_ = 0;
};
