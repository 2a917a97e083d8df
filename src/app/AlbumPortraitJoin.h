#pragma once
// The album page's door to the portrait, joined to the bottom bar: the
// portrait file is the one the bar reads from the adventure folder, and a
// new one has the bar rebuild the own profile.
#include "dialogs/info/AlbumPortraitDoor.h"

class PanelAlbumPortraitDoor : public AlbumPortraitDoor {
 public:
  std::string PortraitPath(const char* player) const override;
  void PortraitChanged() override;
};
