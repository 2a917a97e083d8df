// The local server's answers to client packets. Fields are read with the
// bounded reader the table hands over (the table has checked the minimum
// length); the player's own requests go to the world model's handlers,
// which check their own fields and the action interval.
#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_User.h"
#include "Adventure/script/ZA_Script.h"
#include "link/DeliverServerPacket.h"
#include "packet/Opcodes.h"
#include "packet/Packet.h"

namespace {
// Directions run from 0 to 3; any other byte makes OnWalk and OnTurn answer 0 before the player's
// human is looked at.
bool LocalServerIsDirection(int8_t direction) { return direction >= 0 && direction <= 3; }
}  // namespace

// The request has no fields to read, so Start is called whatever the run state, and the answer is
// always 1.
uint32_t LocalServer::OnStartRequest(pck_reader&, const uint8_t*, uint32_t) {
  Start();
  return 1;
}

// Overrun is checked after the read, so a packet too short for the byte also answers 0.
// ActingHuman refusing a sleeping, comatose or frozen human still answers 1, because that test has
// already told the player its message.
uint32_t LocalServer::OnWalk(pck_reader& in, const uint8_t*, uint32_t) {
  const int8_t direction = in.ReadI8();
  if (in.Overrun() || !LocalServerIsDirection(direction)) return 0;
  if (ZA_HumanObject* human = ActingHuman(true)) human->Move(direction);
  return 1;
}

// The map reads the pick-up's own fields from the whole packet; with no current map, or when the
// map refuses, the answer is 0.
uint32_t LocalServer::OnPickUp(pck_reader&, const uint8_t* bytes, uint32_t length) {
  return currentMap_ && currentMap_->HandlePickUp(bytes, length, GetUserHuman()) ? 1 : 0;
}

uint32_t LocalServer::OnDropItem(pck_reader&, const uint8_t* bytes, uint32_t length) {
  return currentMap_ && currentMap_->HandleDropItem(bytes, length, GetUserHuman()) ? 1 : 0;
}

// Only a first byte of exactly 1 restarts. Other values and a short packet are ignored but still
// answered 1.
uint32_t LocalServer::OnRestartRequest(pck_reader& in, const uint8_t*, uint32_t) {
  if (in.ReadU8() == 1 && !in.Overrun()) Restart();
  return 1;
}

uint32_t LocalServer::OnRequestDraw(pck_reader&, const uint8_t* bytes, uint32_t length) {
  return currentMap_ && currentMap_->HandleRequestDraw(bytes, length) ? 1 : 0;
}

// The user checks the packet's fields itself; the answer is 1 whether or not there is a user to
// hand it to.
uint32_t LocalServer::OnSay(pck_reader&, const uint8_t* bytes, uint32_t length) {
  if (user_) user_->HandleSay(bytes, length);
  return 1;
}

uint32_t LocalServer::OnCastSpell(pck_reader&, const uint8_t* bytes, uint32_t length) {
  if (user_) user_->HandleCastSpell(bytes, length);
  return 1;
}

uint32_t LocalServer::OnTurn(pck_reader& in, const uint8_t*, uint32_t) {
  const int8_t direction = in.ReadI8();
  if (in.Overrun() || !LocalServerIsDirection(direction)) return 0;
  // ActingHuman(false) lets a frozen human turn, while walking needs ActingHuman(true).
  if (ZA_HumanObject* human = ActingHuman(false)) human->ChangeDir(direction);
  return 1;
}

uint32_t LocalServer::OnBasicAttack(pck_reader&, const uint8_t* bytes, uint32_t length) {
  if (user_) user_->HandleBasicAttack(bytes, length);
  return 1;
}

uint32_t LocalServer::OnWhisper(pck_reader&, const uint8_t* bytes, uint32_t length) {
  if (user_) user_->HandleWhisper(bytes, length);
  return 1;
}

uint32_t LocalServer::OnUseItem(pck_reader&, const uint8_t* bytes, uint32_t length) {
  if (user_) user_->HandleUseItem(bytes, length);
  return 1;
}

uint32_t LocalServer::OnMotion(pck_reader&, const uint8_t* bytes, uint32_t length) {
  if (user_) user_->HandleMotion(bytes, length);
  return 1;
}

uint32_t LocalServer::OnDropMoney(pck_reader&, const uint8_t* bytes, uint32_t length) {
  return currentMap_ && currentMap_->HandleDropMoney(bytes, length, GetUserHuman()) ? 1 : 0;
}

// A sleeping or comatose player only gets ActingHuman's message and no profile.
uint32_t LocalServer::OnProfileRequest(pck_reader&, const uint8_t*, uint32_t) {
  if (user_ && ActingHuman(false)) user_->SendSelfLook();
  return 1;
}

uint32_t LocalServer::OnSwapSlots(pck_reader&, const uint8_t* bytes, uint32_t length) {
  if (user_) user_->HandleSwapSlots(bytes, length);
  return 1;
}

// Without a map or a user the refresh sends nothing. Otherwise only the human's drawing is skipped
// when the player has no human.
uint32_t LocalServer::OnRefresh(pck_reader&, const uint8_t*, uint32_t) {
  if (!currentMap_ || !user_) return 1;
  user_->SendUserAppearance();
  currentMap_->SendMapSize();
  user_->SendUserPosition();
  if (const ZA_HumanObject* human = GetUserHuman()) human->SendDrawHuman();
  currentMap_->SendView();
  return 1;
}

uint32_t LocalServer::OnUseSkill(pck_reader&, const uint8_t* bytes, uint32_t length) {
  if (user_) user_->HandleUseSkill(bytes, length);
  return 1;
}

uint32_t LocalServer::OnWorldMapChoice(pck_reader& in, const uint8_t*, uint32_t) {
  const uint16_t destination = in.ReadU16();
  // Before Start or after the adventure has ended, the choice is dropped and still answered 1.
  if (in.Overrun() || runState_ != kRunning) return 1;
  // Straight to the scripts, also during a fade.
  const ZA_SCRIPT_EVENT choice = ZA_SCRIPT_EVENT::WorldMap(destination);
  DispatchToScripts(&choice);
  return 1;
}

// Only kind 1 carries an id. The ids 0 and 0xFFFFFFFF, and ids of no living object on the current
// map, are dropped. The click goes through PostScriptEvent, so unlike the world-map choice it can
// be held back during a fade.
uint32_t LocalServer::OnObjectClick(pck_reader& in, const uint8_t*, uint32_t) {
  const uint8_t kind = in.ReadU8();
  if (kind != 1) return 1;
  const uint32_t id = in.ReadU32();
  if (in.Overrun() || id == 0 || id == 0xFFFFFFFF || !FindLivingOnMap(id)) return 1;
  const ZA_SCRIPT_EVENT click = ZA_SCRIPT_EVENT::Clicked(id);
  PostScriptEvent(&click);
  return 1;
}

uint32_t LocalServer::OnTakeOff(pck_reader&, const uint8_t* bytes, uint32_t length) {
  if (user_) user_->HandleTakeOff(bytes, length);
  return 1;
}

uint32_t LocalServer::OnSpendLevelPoint(pck_reader&, const uint8_t* bytes, uint32_t length) {
  if (user_) user_->HandleSpendLevelPoint(bytes, length);
  return 1;
}

uint32_t LocalServer::OnCastLines(pck_reader&, const uint8_t* bytes, uint32_t length) {
  if (user_) user_->HandleCastLines(bytes, length);
  return 1;
}

uint32_t LocalServer::OnCastLine(pck_reader&, const uint8_t* bytes, uint32_t length) {
  if (user_) user_->HandleCastLine(bytes, length);
  return 1;
}

uint32_t LocalServer::OnTableRequest(pck_reader& in, const uint8_t*, uint32_t) {
  // Kinds other than 1 get no answer at all.
  if (in.ReadU8() != 1) return 1;
  // No server tables here: kind 1 with a count of 0.
  const uint8_t answer[4] = {ServerOp::MetaTable, 0x01, 0x00, 0x00};
  DeliverServerPacket(answer, sizeof answer);
  return 1;
}

uint32_t LocalServer::OnMovieEnded(pck_reader& in, const uint8_t*, uint32_t) {
  const uint32_t value = in.ReadU32();
  if (in.Overrun()) return 0;
  // The movie flag is cleared before the run state is checked, so IsMovieShowing turns false even
  // when no script runs. A short packet answers 0 and leaves the flag set.
  movieShowing_ = 0;
  if (runState_ != kRunning) return 1;
  const ZA_SCRIPT_EVENT ended = ZA_SCRIPT_EVENT::MovieEnded(value);
  DispatchToScripts(&ended);
  return 1;
}
