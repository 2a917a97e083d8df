// The door to the later windows: the installed object or the empty one.
#include "panels/GameWindows.h"
#include "core/Seams.h"

namespace {
GameWindows*& InstalledGameWindows() {
  static GameWindows* installed = nullptr;
  return installed;
}
}  // namespace

GameWindows::~GameWindows() { Uninstall(this); }

GameWindows& GameWindows::Current() {
  static GameWindows empty;
  GameWindows* installed = InstalledGameWindows();
  return installed ? *installed : empty;
}

void GameWindows::Install(GameWindows* windows) { InstalledGameWindows() = windows; }

void GameWindows::Uninstall(GameWindows* windows) {
  if (InstalledGameWindows() == windows) InstalledGameWindows() = nullptr;
}

QV_SEAM("GameWindows", [] { return InstalledGameWindows() != nullptr; });
