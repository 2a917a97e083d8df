// The album page's door to the bottom bar's portrait.
#include "app/AlbumPortraitJoin.h"

#include "panels/BackPane.h"
#include "screens/UserInfo.h"

std::string PanelAlbumPortraitDoor::PortraitPath(const char* player) const {
  return PrefixAdventureFolder(player ? player : "");
}

void PanelAlbumPortraitDoor::PortraitChanged() {
  if (BackPane* bar = BackPane::GetInstance()) bar->ResendProfile(false);
}
