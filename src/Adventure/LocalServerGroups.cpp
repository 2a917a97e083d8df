// Groups: the player's invitations and requests (client 0x2E), the script's
// SetGroup and the leave that the object managers ask for when they delete a
// human or monster. When the player's side of a group changes, the player is
// told in a message and gets its profile (0x39) again.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "Adventure/ZA_User.h"
#include "packet/Packet.h"
#include "platform/CodePage.h"

namespace {

// The most member ids LocalServerGroupOf asks for; a larger count from GetMembers is cut to this
// many.
constexpr int32_t kGroupListRoom = 256;
// The longest name shown back in the not-here message; the buffer below has one more byte so a
// full-length name still ends in a zero.
constexpr size_t kGroupTypedNameBytes = 255;
constexpr uint8_t kGroupInviteMode = 2;
constexpr uint8_t kGroupAskMode = 3;

// Each of these is appended to a display name by LocalServerNamed, except kGroupRefused, which is
// sent alone.
const char kGroupJoined[] = "님 그룹에 참가";
const char kGroupLeft[] = "님 그룹 탈퇴";
const char kGroupRefused[] = "그룹할 수 없습니다.";
const char kGroupNotHere[] = "님은 타르실론에 없습니다.";

// The object's group, leader first; an object in no group is a group of
// itself.
std::vector<uint32_t> LocalServerGroupOf(uint32_t id) {
  // Member lists are read before any change to the groups, so callers can still tell each side as
  // it was.
  const ZA_ObjectGroup* groups = ZA_ObjectGroup::GetInstance();
  std::vector<uint32_t> members(kGroupListRoom);
  const int32_t n = groups ? groups->GetMembers(id, members.data(), kGroupListRoom) : 0;
  // A failed or empty answer gives a list holding just the id, so front() is always safe and
  // stands for the leader.
  if (n <= 0) return {id};
  members.resize(static_cast<size_t>(std::min(n, kGroupListRoom)));
  return members;
}

bool LocalServerGroupHas(const std::vector<uint32_t>& members, uint32_t id) {
  return std::find(members.begin(), members.end(), id) != members.end();
}

std::string LocalServerNamed(const char* name, const char* rest) { return std::string(name ? name : "") + rest; }

}  // namespace

// Only the player's own side hears of a change: a message of type 3, then its profile again
// through SendSelfLook.
void LocalServer::TellGroup(const std::vector<uint32_t>& members, const std::string& text) {
  const ZA_HumanObject* player = GetUserHuman();
  if (!player || !LocalServerGroupHas(members, player->GetId())) return;
  SendMessage(3, text.c_str());
  if (user_) user_->SendSelfLook();
}

void LocalServer::JoinGroup(uint32_t x, uint32_t y) {
  ZA_ObjectGroup* groups = ZA_ObjectGroup::GetInstance();
  if (!groups) return;
  const std::vector<uint32_t> ys = LocalServerGroupOf(y);
  const std::vector<uint32_t> xs = LocalServerGroupOf(x);
  // Already in y's group: nothing changes and no one is told.
  if (LocalServerGroupHas(ys, x)) return;
  const ZA_LivingObject* yLeader = FindLivingObject(ys.front());
  const ZA_LivingObject* xLeader = FindLivingObject(xs.front());
  if (!yLeader || !xLeader) return;
  // Both old sides were captured above; each side is then told the other side's leader's name.
  groups->Join(x, y);
  TellGroup(xs, LocalServerNamed(yLeader->GetDisplayName(), kGroupJoined));
  TellGroup(ys, LocalServerNamed(xLeader->GetDisplayName(), kGroupJoined));
}

void LocalServer::LeaveGroup(uint32_t id) {
  ZA_ObjectGroup* groups = ZA_ObjectGroup::GetInstance();
  if (!groups || !groups->Find(id)) return;
  // Captured before Leave, so the one who leaves is told as well as those who stay.
  const std::vector<uint32_t> members = LocalServerGroupOf(id);
  // A group of one has nothing to leave.
  if (members.size() < 2) return;
  groups->Leave(id);
  if (const ZA_LivingObject* living = FindLivingObject(id))
    TellGroup(members, LocalServerNamed(living->GetDisplayName(), kGroupLeft));
}

void LocalServer::HandleGroupRequest(ZA_LivingObject* a, ZA_LivingObject* b, int32_t) {
  if (!a || !b || a == b) return;
  const std::vector<uint32_t> bs = LocalServerGroupOf(b->GetId());
  if (LocalServerGroupHas(bs, a->GetId())) {
    // Already together: the request breaks them up.
    LeaveGroup(bs.front() != a->GetId() ? a->GetId() : b->GetId());
    return;
  }
  // b is alone, so the two are joined.
  if (bs.size() < 2) {
    JoinGroup(b->GetId(), a->GetId());
    return;
  }
  // b is in a group of two or more without a, so nothing changes; only the player hears the
  // refusal.
  const ZA_HumanObject* player = GetUserHuman();
  if (player && (player == a || player == b)) SendMessage(3, kGroupRefused);
}

void LocalServer::HandleGroupInvite(pck_reader& in) {
  const uint8_t mode = in.ReadU8();
  // Zero-filled, so the name stays terminated whatever the packet carries.
  uint8_t typed[kGroupTypedNameBytes + 1] = {};
  in.ReadString8(typed);
  if (in.Overrun()) return;
  ZA_HumanObject* player = ActingHuman(false);
  if (!player) return;
  const char* name = reinterpret_cast<const char*>(typed);
  ZA_HumanObjectMan* humans = ZA_HumanObjectMan::GetInstance();
  ZA_HumanObject* named = humans ? humans->FindByName(name) : nullptr;
  if (!named) {
    const std::string_view shown = plat::CutText(name, kGroupTypedNameBytes);
    player->NotifyMessage(3, (std::string(shown) + kGroupNotHere).c_str());
    return;
  }
  // Invite puts the player first as requester; ask swaps the two. Any other mode is ignored.
  if (mode == kGroupInviteMode) HandleGroupRequest(player, named, 0);
  else if (mode == kGroupAskMode) HandleGroupRequest(named, player, 0);
}

// Returns 1 whether the request changed anything or not.
uint32_t LocalServer::OnGroupInvite(pck_reader& in, const uint8_t*, uint32_t) {
  HandleGroupInvite(in);
  return 1;
}

void LocalServer::SetGroup(uint32_t id, uint32_t other) {
  if (id == 0) return;
  // Zero as other means leave; otherwise id goes through JoinGroup as y.
  if (other == 0) LeaveGroup(id);
  else JoinGroup(other, id);
}
