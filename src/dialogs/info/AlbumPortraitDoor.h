#pragma once
// The album page's door to the player's portrait: where the bottom bar
// reads the portrait file, and the bar's rebuild of the own profile after
// the file changed. Both stand in the game panels; the application
// installs the door that asks them, tests install a fake. Without a door
// the album exports nothing.
#include <string>

class AlbumPortraitDoor {
 public:
  AlbumPortraitDoor() = default;
  virtual ~AlbumPortraitDoor();
  AlbumPortraitDoor(const AlbumPortraitDoor&) = delete;
  AlbumPortraitDoor& operator=(const AlbumPortraitDoor&) = delete;

  static AlbumPortraitDoor* Installed();
  static void Install(AlbumPortraitDoor* door);
  // Uninstalling a door that is not the installed one changes nothing.
  static void Uninstall(AlbumPortraitDoor* door);

  // The program's path of the player's portrait file; empty when the name
  // is not one plain file name.
  virtual std::string PortraitPath(const char* player) const = 0;
  // The portrait file changed: the own profile is rebuilt from it and
  // shown, not sent.
  virtual void PortraitChanged() = 0;
};
