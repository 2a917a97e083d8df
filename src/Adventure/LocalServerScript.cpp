// The operations through which story scripts act on the game: the shared
// ones of the server (running scripts, maps, placing and removing objects,
// speech, input, fades, game over, posted events).
#include <string>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MonsterObjectMan.h"
#include "Adventure/ZA_User.h"
#include "link/LinkLog.h"
#include "platform/CodePage.h"

int32_t LocalServer::RunScript(const char* name) {
  if (EndIfHandsOverWithoutEnd(name)) return 0;
  const std::string from = currentScript_;
  BeginFadeOut();
  EndScript();
  if (!name || !*name) return 0;
  // A script that cannot start is logged by StartScript.
  if (StartScript(name) != 0) return 1;
  // The compiler's words name the line at fault; a script that is not there
  // is named with the line that hands over to it, in the script before.
  std::string text = scriptFault_;
  const std::string target = std::string(plat::CutText(name, kMaxNameBytes));
  if (!from.empty() && text == CannotStart(target)) {
    text = "script " + from + " hands over to " + target + ", which cannot be started";
    LinkLog("%s", text.c_str());
  }
  EndWithDamage(text);
  return 0;
}

void LocalServer::TileMovieStart(int32_t map) {
  if (map < 0 || map > 0xFFFF) return;
  if (ZA_Map* loaded = ZA_Map::GetOrLoad(static_cast<uint16_t>(map))) {
    SetCurrentMap(loaded);
    return;
  }
  // The story would go on on the map shown before, as if it were this one.
  const std::string where = currentScript_.empty() ? std::string() : "script " + currentScript_ + ", ";
  const std::string text = where + "map " + std::to_string(map) + ": cannot be read";
  LinkLog("%s", text.c_str());
  EndWithDamage(text);
}

void LocalServer::TileMovieEnd() {}

uint32_t LocalServer::CreateCreature(int32_t x, int32_t y, int32_t dir, const char* name) {
  if (!name || !currentMap_) return 0;
  const uint16_t cx = static_cast<uint16_t>(x);
  const uint16_t cy = static_cast<uint16_t>(y);
  ZA_HumanObjectMan* humans = ZA_HumanObjectMan::GetInstance();
  if (ZA_HumanObject* human = humans ? humans->FindByName(name) : nullptr) {
    if (human->IsDead()) human->Revive();
    human->ChangeDir(dir);
    if (currentMap_->AddObject(human, cx, cy)) {
      // Again once placed, so that the client sees the direction.
      if (currentMap_->IsObjectInView(*human)) human->SendChangeDirection();
      return human->GetId();
    }
  }
  ZA_MonsterObjectMan* monsters = ZA_MonsterObjectMan::GetInstance();
  ZA_MonsterObject* monster = monsters ? monsters->CreateMonsterByName(name) : nullptr;
  if (!monster) return 0;
  monster->ChangeDir(dir);
  if (currentMap_->AddObject(monster, cx, cy)) return monster->GetId();
  // Nothing else would ever find it again.
  monsters->DeleteMonster(monster);
  return 0;
}

uint32_t LocalServer::ImportUser(int32_t x, int32_t y, int32_t dir, const char* name) {
  if (!user_) {
    BeginFadeIn();
    return 0;
  }
  ZA_HumanObjectMan* humans = ZA_HumanObjectMan::GetInstance();
  if (name && *name && humans)
    if (ZA_HumanObject* named = humans->FindByName(name)) AttachPlayer(named);
  ZA_HumanObject* human = GetUserHuman();
  if (!human || !currentMap_) {
    BeginFadeIn();
    return 0;
  }
  if (human->IsDead()) human->Revive();
  human->ChangeDir(dir);
  user_->SendAllSpells();
  user_->SendAllSkills();
  user_->SendAllInventory();
  user_->SendAllEquipment();
  user_->SendStatus(ZA_User::kStatusImport);
  user_->SendUserAppearance();
  currentMap_->SendMapSize();
  currentMap_->SetViewCentre(x, y);
  const bool placed = currentMap_->AddObject(human, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  if (placed) {
    user_->SendUserPosition();
    human->SendDrawHuman();
    // What a script put on the map before the player came was out of any
    // view then and was sent to no one: the client learns of it now.
    currentMap_->SendView();
  }
  BeginFadeIn();
  return placed ? human->GetId() : 0;
}

void LocalServer::RemoveObj(uint32_t id) {
  if (!currentMap_ || !currentMap_->GetObjectList()) return;
  ZA_Object* object = currentMap_->GetObjectList()->FindById(id);
  if (!object) return;
  currentMap_->RemoveObject(object);
  if (auto* monster = dynamic_cast<ZA_MonsterObject*>(object)) {
    if (ZA_MonsterObjectMan* monsters = ZA_MonsterObjectMan::GetInstance()) monsters->DeleteMonster(monster);
  } else if (auto* item = dynamic_cast<ZA_ItemObject*>(object)) {
    ZA_DeleteItem(item);
  }
  // A human stays registered, off the map.
}

void LocalServer::Chat(uint32_t speaker, int32_t type, const char* message, uint32_t) {
  ZA_LivingObject* living = FindLivingObject(speaker);
  if (!living) return;
  const std::string text = message ? message : "";
  const char* shown = living->GetDisplayName();
  const std::string name = shown ? shown : "";
  switch (type) {
    case 0: living->Say(0, text); break;
    case 1: SendMessage(0, (name + "> " + text).c_str()); break;
    case 2:
      if (user_) SendMessage(0, (name + "\" " + text).c_str());
      break;
    case 3: living->Say(1, text); break;
    case 4: SendMessage(3, text.c_str()); break;
    default: break;
  }
}

void LocalServer::ChangeDir(uint32_t id, int32_t dir) {
  if (ZA_LivingObject* living = FindLivingObject(id)) living->ChangeDir(dir);
}

void LocalServer::MoveForward(uint32_t id) {
  if (ZA_LivingObject* living = FindLivingObject(id)) living->Move(living->GetDirection());
}

int32_t LocalServer::Attack(uint32_t id) {
  ZA_LivingObject* living = FindLivingObject(id);
  return living && living->BasicAttack() ? 1 : 0;
}

int32_t LocalServer::ProcessMovePosition(uint32_t id, int32_t x, int32_t y) {
  ZA_LivingObject* living = FindLivingOnMap(id);
  return living && living->MoveTo(x, y) ? 1 : 0;
}

int32_t LocalServer::SetLocation(uint32_t id, int32_t x, int32_t y) {
  if (!currentMap_ || !currentMap_->GetObjectList()) return 0;
  ZA_Object* object = currentMap_->GetObjectList()->FindById(id);
  return object && currentMap_->WarpObject(object, static_cast<uint16_t>(x), static_cast<uint16_t>(y)) ? 1 : 0;
}

void LocalServer::ProcessUserInput(uint32_t, int32_t allow) {
  if (ZA_HumanObject* human = GetUserHuman()) human->StopPathWalk();
  SetUserInputBlocked(allow == 0 ? 1 : 0);
}

void LocalServer::GameOver() { Restart(); }

void LocalServer::ScreenFadeOut() { BeginFadeOut(); }

void LocalServer::ScreenFadeIn() { BeginFadeIn(); }

void LocalServer::ShowEmoticon(uint32_t id, int32_t emoticon) {
  if (ZA_LivingObject* living = FindLivingObject(id)) living->SendMotion(static_cast<uint8_t>(emoticon + 9), 100);
}
