#pragma once
// The information window's door to the player, joined to the panes that
// know it: the own character pane (level, second level, statistics), the
// equipment window (class, grade, second-path flag) and the side panel's
// skill and spell pages.
#include "dialogs/info/InfoPlayer.h"

class PanelInfoPlayer : public InfoPlayer {
 public:
  std::optional<InfoCharacter> Character() const override;
  std::optional<InfoProfile> Profile() const override;
  std::optional<int32_t> KnownLevel(KnownKind kind, std::string_view name) const override;
};
