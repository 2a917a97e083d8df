#pragma once
// The information window's door to the player, joined to the panes that
// know it: the own character pane (level, second level, statistics), the
// equipment window (class, grade, second-path flag) and the side panel's
// skill and spell pages; and the bottom bar, which keeps the portrait and
// profile that the record-of-deeds page shows and edits.
#include "dialogs/info/InfoPlayer.h"

class PanelInfoPlayer : public InfoPlayer {
 public:
  std::optional<InfoCharacter> Character() const override;
  std::optional<InfoProfile> Profile() const override;
  std::optional<int32_t> KnownLevel(KnownKind kind, std::string_view name) const override;
  bool ReadPortraitAndProfile(const uint8_t* data, size_t length, PixMap* portrait, std::string* text,
                              size_t maxText) override;
  bool StoreProfile(const std::string& text) override;
  void OnProfileEdited(const std::string& text) override;
  void SendProfile() override;
};
