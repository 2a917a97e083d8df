// The installed door to the player of the information window.
#include "dialogs/info/InfoPlayer.h"
#include "core/Seams.h"

namespace {
// A function-local static, so the slot is ready whenever it is first asked for.
InfoPlayer*& InstalledInfoPlayer() {
  static InfoPlayer* player = nullptr;
  return player;
}
}  // namespace

// A destroyed door uninstalls itself, so Installed never returns it after it is gone.
InfoPlayer::~InfoPlayer() { Uninstall(this); }

InfoPlayer* InfoPlayer::Installed() { return InstalledInfoPlayer(); }

void InfoPlayer::Install(InfoPlayer* player) { InstalledInfoPlayer() = player; }

void InfoPlayer::Uninstall(InfoPlayer* player) {
  // Only the installed door is cleared; any other pointer leaves it in place.
  if (InstalledInfoPlayer() == player) InstalledInfoPlayer() = nullptr;
}

QV_SEAM("InfoPlayer", [] { return InfoPlayer::Installed() != nullptr; });
