#pragma once
// The player's side of the character popup menu: the player's name, the
// group list the player pane keeps, the whisper line and the profile
// request. Installed while a player pane exists.
#include <string>
#include <vector>

#include "panes/PopupMenuPane.h"

class UserPopupWorld : public PopupMenuWorld {
 public:
  bool HasPlayer() const override;
  std::string PlayerName() const override;
  std::vector<Member> GroupMembers() const override;
  void OpenWhisperInput(const std::string& name) override;
  void AddRecentWhisperName(const std::string& name) override;
  void RequestSelfLook() override;

  // The one object the player pane installs and removes.
  static UserPopupWorld& Shared();
};
