// The player pane: construction, the requests it sends, the step wish, the
// packets and timers it takes, and the whisper input it opens.
#include "world/UserPane.h"

#include <utility>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventMan.h"
#include "core/Seams.h"
#include "link/Socket.h"
#include "packet/SMove.h"
#include "packet/SUserPosition.h"
#include "panes/PopupMenuPane.h"
#include "platform/Clock.h"
#include "world/MapPane.h"
#include "world/UserPopupWorld.h"

const ClassInfo UserPane::classInfo(nullptr, &HumanPane::classInfo);

namespace {

struct UserPaneHooks {
  std::function<int32_t()> scrollLevel;
  std::function<void(const char*)> whisperOpener;
  std::function<void()> ownFigureClick;
};

UserPaneHooks& UserPaneHookSet() {
  static UserPaneHooks hooks;
  return hooks;
}

}  // namespace

void UserPane::SetScrollLevelQuery(std::function<int32_t()> query) { UserPaneHookSet().scrollLevel = std::move(query); }

int32_t UserPane::GetScrollLevel() {
  const auto& query = UserPaneHookSet().scrollLevel;
  return query ? query() : 0;
}

void UserPane::SetWhisperInputOpener(std::function<void(const char*)> opener) {
  UserPaneHookSet().whisperOpener = std::move(opener);
}

void UserPane::SetOwnFigureClickHook(std::function<void()> hook) { UserPaneHookSet().ownFigureClick = std::move(hook); }

UserPane::UserPane(MapPane* map) : HumanPane(0, 0, 0, 2, nullptr), map_(map), mapRef_(map) {
  // The per-user settings are loaded here once the player's records exist.
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) dispatcher->ClearAccessCodeState();
  PopupMenuPane::SetWorld(&UserPopupWorld::Shared());
  if (map_) {
    map_->SetPlayer(this);
    map_->SetPlayerStatusKind(static_cast<uint8_t>(privilegeLevel_));
    map_->SetStepIncrements([this](int32_t* ix, int32_t* iy) { return GetStepIncrements(ix, iy); });
  }
}

UserPane::~UserPane() {
  PopupMenuPane::SetWorld(nullptr);
  // A lock the server set must not keep the keyboard and mouse locked once
  // the pane that could take the release is gone.
  if (holdsInputLock_) {
    if (EventMan* events = EventMan::GetInstance()) events->UnlockInput();
  }
  // The map view may outlive the pane; it must not ask a pane that is gone.
  if (MapPane* map = LiveMap()) {
    map->SetStepIncrements(nullptr);
    if (map->GetPlayer() == this) map->SetPlayer(nullptr);
  }
}

MapPane* UserPane::LiveMap() const { return mapRef_.Get() ? map_ : nullptr; }

Pane* UserPane::GetParent() const { return LiveMap(); }

bool UserPane::OnMouseEvent(Event& event) {
  if (event.kind == kLeftDown && UserPaneHookSet().ownFigureClick) UserPaneHookSet().ownFigureClick();
  return false;
}

bool UserPane::HandlePacket(Event& event) {
  const server_pck* packet = event.packet;
  if (!packet) return false;
  switch (packet->GetOpcode()) {
    case SUserPosition::kOpcode:
      if (const auto* position = dynamic_cast<const SUserPosition*>(packet)) return OnUserPosition(*position);
      return false;
    case SMove::kOpcode:
      if (const auto* move = dynamic_cast<const SMove*>(packet)) return OnMove(*move);
      return false;
    default:
      return HandleRecordPacket(*packet);
  }
}

// ---- Requests ----

void UserPane::Send(const uint8_t* bytes, int16_t length) {
  if (Socket* link = Socket::GetLink()) link->SendPacket(bytes, length);
}

void UserPane::SendTurn(uint8_t direction) {
  const uint8_t packet[2] = {kTurnOpcode, direction};
  Send(packet, 2);
}

void UserPane::SendWalk(uint8_t direction) {
  ++walkCounter_;
  const uint8_t packet[3] = {kWalkOpcode, direction, walkCounter_};
  Send(packet, 3);
  walkSentTime_ = plat::TickCount();
  awaitingConfirmation_ = false;
  if (outstandingWalks_ < 255) ++outstandingWalks_;
  ArmConfirmation(kConfirmationDelay);
}

void UserPane::SendResync() {
  const uint8_t packet[1] = {kResyncOpcode};
  Send(packet, 1);
}

void UserPane::SendAttack() {
  const uint8_t packet[1] = {kAttackOpcode};
  Send(packet, 1);
}

void UserPane::Attack() {
  const uint32_t now = plat::TickCount();
  if (plat::TimeDiff(lastAttackTime_, now) <= static_cast<int32_t>(kAttackInterval)) return;
  SendAttack();
  lastAttackTime_ = now;
}

void UserPane::RequestStep(int8_t direction) {
  // Only the four directions are steps; anything else would reach the
  // server as a request it cannot answer.
  if (direction < 0 || direction > 3) return;
  MapPane* map = LiveMap();
  const auto x = static_cast<int32_t>(GetCellX());
  const auto y = static_cast<int32_t>(GetCellY());
  const auto facing = static_cast<int8_t>(GetDirection());
  if (GetActivity() == kWalking) {
    // Asked during the last pose: the next step follows this one at once.
    if (GetFrameIndex() == GetMotionParameters().walkPoses - 1 && direction == facing && map &&
        map->CanStep(x, y, facing))
      continuedStep_ = true;
    return;
  }
  if (GetActivity() != kIdle) return;
  if (direction != facing) {
    // The figure turns when the server says so.
    SendTurn(static_cast<uint8_t>(direction));
    if (map) map->StepAlongPath();
    return;
  }
  if (map && map->CanStep(x, y, direction)) SendWalk(static_cast<uint8_t>(direction));
}

// ---- Whisper input ----

void UserPane::PostWhisperInput(const char* name) {
  // The timer carries only a serial: each name waits here under its own
  // serial, so a caller's buffer may go before the timer fires, and two
  // posts in one pass open both names.
  if (name) {
    ++whisperSerial_;
    if (whisperSerial_ == 0) whisperSerial_ = 1;
    whisperNames_[whisperSerial_] = name;
  }
  ArmTimer(kWhisperTimer, 0, name ? whisperSerial_ : 0, 0);
}

void UserPane::OpenWhisperInput(const char* name) {
  if (UserPaneHookSet().whisperOpener) UserPaneHookSet().whisperOpener(name);
}

// ---- Timers ----

bool UserPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  switch (id) {
    case kStepFrameTimer:
      RunStepFrame(static_cast<int8_t>(static_cast<uint8_t>(a)), static_cast<uint32_t>(b));
      return true;
    case kRequestStepTimer:
      RequestStep(static_cast<int8_t>(static_cast<uint8_t>(a)));
      return true;
    case kChaseAttackTimer:
      Attack();
      if (MapPane* map = LiveMap()) map->ChaseTarget();
      return true;
    case kWhisperTimer:
      if (a == 0) {
        OpenWhisperInput(nullptr);
      } else if (auto it = whisperNames_.find(a); it != whisperNames_.end()) {
        // Taken out first, as opening the input may post another name.
        const std::string name = std::move(it->second);
        whisperNames_.erase(it);
        OpenWhisperInput(name.c_str());
      }
      return true;
    case kConfirmationTimer:
      CheckConfirmation();
      return true;
    default:
      return HumanPane::OnTimer(id, a, b);
  }
}

QV_SEAM("UserPane.scrollLevel", [] { return bool(UserPaneHookSet().scrollLevel); });
QV_SEAM("UserPane.whisperOpener", [] { return bool(UserPaneHookSet().whisperOpener); });
QV_SEAM("UserPane.ownFigureClick", [] { return bool(UserPaneHookSet().ownFigureClick); });
