// The panels' door of the player pane and the map view.
#include "world/PlayerPanels.h"
#include "core/Seams.h"

namespace {
PlayerPanels*& InstalledPlayerPanels() {
  static PlayerPanels* panels = nullptr;
  return panels;
}
}  // namespace

PlayerPanels::~PlayerPanels() { Uninstall(this); }

PlayerPanels* PlayerPanels::Installed() { return InstalledPlayerPanels(); }

void PlayerPanels::Install(PlayerPanels* panels) { InstalledPlayerPanels() = panels; }

void PlayerPanels::Uninstall(PlayerPanels* panels) {
  if (InstalledPlayerPanels() == panels) InstalledPlayerPanels() = nullptr;
}

QV_SEAM("PlayerPanels", [] { return InstalledPlayerPanels() != nullptr; });
