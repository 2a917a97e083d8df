// The installed table source of the static effect map.
#include "world/StaticEffectTables.h"
#include "core/Seams.h"

namespace {
StaticEffectTables*& InstalledStaticEffectTables() {
  // One installed pointer, not owned here.
  static StaticEffectTables* tables = nullptr;
  return tables;
}
}  // namespace

// Destroying the installed source clears Current; destroying any other source leaves the installed
// one in place.
StaticEffectTables::~StaticEffectTables() { Uninstall(this); }

StaticEffectTables* StaticEffectTables::Current() { return InstalledStaticEffectTables(); }

void StaticEffectTables::Install(StaticEffectTables* tables) { InstalledStaticEffectTables() = tables; }

void StaticEffectTables::Uninstall(StaticEffectTables* tables) {
  if (InstalledStaticEffectTables() == tables) InstalledStaticEffectTables() = nullptr;
}

// The seam reports whether a source is installed.
QV_SEAM("StaticEffectTables", [] { return InstalledStaticEffectTables() != nullptr; });
