// The sanction tool's door.
#include "bulletin/BoardModerator.h"
#include "core/Seams.h"

namespace {
BoardModerator*& InstalledBoardModerator() {
  static BoardModerator* moderator = nullptr;
  return moderator;
}
}  // namespace

// A destroyed tool uninstalls itself, so Current stops answering it once it is gone.
BoardModerator::~BoardModerator() { Uninstall(this); }

BoardModerator* BoardModerator::Current() { return InstalledBoardModerator(); }

void BoardModerator::Install(BoardModerator* moderator) { InstalledBoardModerator() = moderator; }

void BoardModerator::Uninstall(BoardModerator* moderator) {
  // Only the installed tool is cleared, so destroying an older tool leaves a newer one in place.
  if (InstalledBoardModerator() == moderator) InstalledBoardModerator() = nullptr;
}

QV_SEAM("BoardModerator", [] { return InstalledBoardModerator() != nullptr; });
