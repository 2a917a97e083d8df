#pragma once
// What the map view asks of the effect animations when a server packet puts
// an effect on an object or a cell: start an effect pane, and send an effect
// flying from one object to another. The effect animations install the real
// launcher; tests install a recording one. Without one, an effect pane is
// built and placed but never starts, and nothing flies.
#include <cstdint>

#include "core/Geometry.h"

class EffectObjectPane;
class ObjectPane;

class EffectLauncher {
 public:
  EffectLauncher() = default;
  virtual ~EffectLauncher();
  EffectLauncher(const EffectLauncher&) = delete;
  EffectLauncher& operator=(const EffectLauncher&) = delete;

  // The installed launcher, or null.
  static EffectLauncher* Current();
  static void Install(EffectLauncher* launcher);
  static void Uninstall(EffectLauncher* launcher);

  // Starts the pane's animation. The effect number may lie outside the
  // effect tables (a packet's effect 0 asks for 0xFFFF): such an effect
  // shows nothing. A failure is left in the fatal-error code.
  virtual void Start(EffectObjectPane& pane) = 0;
  // Effect index (number - 10000) flying from source to target: the canvas
  // points of both cells; the launcher lists the flying pane itself.
  virtual void Fly(uint32_t effectIndex, ObjectPane& source, ObjectPane& target, Point from, Point to) = 0;
};
