// The effect launcher seam.
#include "world/EffectLauncher.h"
#include "core/Seams.h"

namespace {
// A function-local static, so the slot exists before any launcher installs itself, whatever the
// order of static construction.
EffectLauncher*& InstalledEffectLauncher() {
  static EffectLauncher* launcher = nullptr;
  return launcher;
}
}  // namespace

// A launcher clears the slot when destroyed only if it is the one installed, so another launcher
// installed since stays in place.
EffectLauncher::~EffectLauncher() { Uninstall(this); }

EffectLauncher* EffectLauncher::Current() { return InstalledEffectLauncher(); }

// Replaces whatever was installed, without checks.
void EffectLauncher::Install(EffectLauncher* launcher) { InstalledEffectLauncher() = launcher; }

void EffectLauncher::Uninstall(EffectLauncher* launcher) {
  if (InstalledEffectLauncher() == launcher) InstalledEffectLauncher() = nullptr;
}

QV_SEAM("EffectLauncher", [] { return InstalledEffectLauncher() != nullptr; });
