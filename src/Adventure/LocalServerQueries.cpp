// The script operations that ask about objects: names, cells, the player,
// the monsters of the current map, what a human wears, its gender and job;
// and the lookups the script operations share.
#include "Adventure/LocalServer.h"
#include "Adventure/ZA_EquipObject.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/ZA_MapObjectList.h"

namespace {

// Scripts number equipment parts from 0; the set's slots start at 1.
constexpr int32_t kQueryPartCount = 14;

// For example, part 0 reads slot 1 and part 13 reads slot 14; other parts give null.
const ZA_EquipObject* LocalServerWornPiece(const ZA_HumanObject* human, int32_t part) {
  if (!human || part < 0 || part >= kQueryPartCount) return nullptr;
  return human->GetEquipment(static_cast<int8_t>(part + 1));
}

}  // namespace

// Only the current map's object list is searched; without a map, nothing is found.
ZA_Object* LocalServer::FindOnMap(uint32_t id) const {
  if (!currentMap_ || !currentMap_->GetObjectList()) return nullptr;
  return currentMap_->GetObjectList()->FindById(id);
}

ZA_HumanObject* LocalServer::FindHumanOnMap(uint32_t id) const {
  return dynamic_cast<ZA_HumanObject*>(FindOnMap(id));
}

// Unlike FindHumanOnMap, this goes through FindObject and is not limited to the current map's
// list.
ZA_HumanObject* LocalServer::FindHuman(uint32_t id) { return dynamic_cast<ZA_HumanObject*>(FindObject(id)); }

const char* LocalServer::GetName(uint32_t id) {
  const ZA_Object* object = FindObject(id);
  return object ? object->GetDisplayName() : nullptr;
}

// Gives -1 for an unknown id, here and in GetLocY.
int32_t LocalServer::GetLocX(uint32_t id) {
  const ZA_Object* object = FindObject(id);
  return object ? object->GetX() : -1;
}

int32_t LocalServer::GetLocY(uint32_t id) {
  const ZA_Object* object = FindObject(id);
  return object ? object->GetY() : -1;
}

// Gives 0 when there is no player human.
uint32_t LocalServer::GetUserObjectId() {
  const ZA_HumanObject* human = GetUserHuman();
  return human ? human->GetId() : 0;
}

int32_t LocalServer::GetMonsterCount() {
  if (!currentMap_) return 0;
  // The rectangle starts at 0, 0 and takes the map's height and width, so every cell is searched.
  const Rect whole{0, 0, currentMap_->GetHeight(), currentMap_->GetWidth()};
  ZA_RectMapObjectIterator query(currentMap_, whole);
  int32_t count = 0;
  while (query.NextMonster()) ++count;
  return count;
}

int32_t LocalServer::CheckItemExist(uint32_t id, int32_t part) {
  return LocalServerWornPiece(FindHumanOnMap(id), part) ? 1 : 0;
}

int32_t LocalServer::CheckObjExist(uint32_t id) { return FindOnMap(id) ? 1 : 0; }

// Gives 2 when the id is not a human on the current map.
int32_t LocalServer::GetHumanGender(uint32_t id) {
  const ZA_HumanObject* human = FindHumanOnMap(id);
  return human ? human->GetGender() : 2;
}

const char* LocalServer::GetItemName(uint32_t id, int32_t part) {
  const ZA_EquipObject* piece = LocalServerWornPiece(FindHumanOnMap(id), part);
  return piece ? piece->GetDisplayName() : nullptr;
}

// Gives 6 when no human is found, one past the jobs 0 to 5 that SetAttribute accepts.
int32_t LocalServer::GetJob(uint32_t id) {
  const ZA_HumanObject* human = FindHumanOnMap(id);
  return human ? human->GetClass() : 6;
}
