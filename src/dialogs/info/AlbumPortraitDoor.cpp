// The installed door to the player's portrait.
#include "dialogs/info/AlbumPortraitDoor.h"
#include "core/Seams.h"

namespace {
// A function-local static holds the one installed door and is set up on first use.
AlbumPortraitDoor*& InstalledAlbumPortraitDoor() {
  static AlbumPortraitDoor* door = nullptr;
  return door;
}
}  // namespace

// A door that is destroyed while installed clears the slot, so Installed never returns it
// afterwards.
AlbumPortraitDoor::~AlbumPortraitDoor() { Uninstall(this); }

AlbumPortraitDoor* AlbumPortraitDoor::Installed() { return InstalledAlbumPortraitDoor(); }

// Replaces any earlier door without telling it.
void AlbumPortraitDoor::Install(AlbumPortraitDoor* door) { InstalledAlbumPortraitDoor() = door; }

void AlbumPortraitDoor::Uninstall(AlbumPortraitDoor* door) {
  if (InstalledAlbumPortraitDoor() == door) InstalledAlbumPortraitDoor() = nullptr;
}

QV_SEAM("AlbumPortraitDoor", [] { return AlbumPortraitDoor::Installed() != nullptr; });
