// The character popup menu's questions answered from the player pane.
#include "world/UserPopupWorld.h"

#include "core/ClientPlayerName.h"
#include "world/PlayerPanels.h"
#include "world/UserPane.h"

// True while a UserPane instance exists.
bool UserPopupWorld::HasPlayer() const { return UserPane::GetInstance() != nullptr; }

std::string UserPopupWorld::PlayerName() const { return ClientPlayerName(); }

// Copies each member's name and leader flag from the pane; the list is empty when there is no
// pane.
std::vector<PopupMenuWorld::Member> UserPopupWorld::GroupMembers() const {
  std::vector<Member> members;
  const UserPane* user = UserPane::GetInstance();
  if (!user) return members;
  for (int32_t i = 0; i < user->GetGroupMemberCount(); ++i) {
    const GroupMember& m = user->GetGroupMember(i);
    members.push_back(Member{m.name, m.leader != 0});
  }
  return members;
}

void UserPopupWorld::OpenWhisperInput(const std::string& name) {
  if (UserPane* user = UserPane::GetInstance()) user->OpenWhisperInput(name.c_str());
}

void UserPopupWorld::AddRecentWhisperName(const std::string& name) {
  if (PlayerPanels* panels = PlayerPanels::Installed()) panels->AddRecentWhisperName(name);
}

void UserPopupWorld::RequestSelfLook() {
  if (PlayerPanels* panels = PlayerPanels::Installed()) panels->RequestSelfLook();
}

// One shared instance, created on first use.
UserPopupWorld& UserPopupWorld::Shared() {
  static UserPopupWorld world;
  return world;
}
