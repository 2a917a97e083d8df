// Equipment objects: wearing a piece from the inventory and the weapons'
// damage rolls.
#include "Adventure/ZA_EquipObject.h"

#include <cstdio>

#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_Rand.h"

namespace {

// A piece that has to leave the worn slots goes back on, else into the
// inventory, else onto the human's cell, else away: it is never left with
// nobody holding it.
void EquipSettle(ZA_HumanObject& human, ZA_EquipObject* piece) {
  if (human.PutOnEquipment(piece, true) || human.AddItem(piece)) return;
  ZA_Map* map = human.GetMap();
  if (map && map->AddObject(piece, human.GetX(), human.GetY())) return;
  ZA_DeleteItem(piece);
}

}  // namespace

void ZA_EquipObject::Use() {
  auto* human = dynamic_cast<ZA_HumanObject*>(GetOwner());
  // Only a piece in its owner's inventory is worn from there.
  if (!human || GetSlot() < 0) return;
  const auto k = static_cast<uint8_t>(GetSlot());
  if (human->GetItem(k) != this) return;
  // A rule that refuses does so before anything is taken off.
  if (!human->CheckWearingRules(*this, true)) return;
  human->RemoveItem(k);
  ZA_EquipObject* old = nullptr;
  bool worn = human->PutOnEquipment(this, true);
  if (!worn) {
    old = human->TakeOffEquipment(GetEquipSlot());
    worn = human->PutOnEquipment(this, false);
  }
  if (worn) {
    if (old && !human->PutItem(k, old) && !human->AddItem(old)) {
      ZA_Map* map = human->GetMap();
      if (!map || !map->AddObject(old, human->GetX(), human->GetY())) ZA_DeleteItem(old);
    }
    return;
  }
  // Not worn after all: everything goes back where it was.
  if (!human->PutItem(k, this) && !human->AddItem(this)) {
    ZA_Map* map = human->GetMap();
    if (!map || !map->AddObject(this, human->GetX(), human->GetY())) {
      if (old) EquipSettle(*human, old);
      ZA_DeleteItem(this);
      return;
    }
  }
  if (old) EquipSettle(*human, old);
}

void ZA_ArmorObject::Use() {
  const auto* human = dynamic_cast<const ZA_HumanObject*>(GetOwner());
  const int8_t g = armor_ ? armor_->genderRestriction : int8_t{0};
  if (human && (g == 0 || g == 1) && human->GetGender() != g) {
    char text[512];
    std::snprintf(text, sizeof text, za_texts::kWearGenderOnly, GetDisplayName(), ZA_HumanObject::GenderName(g));
    human->NotifyMessage(3, text);
    return;
  }
  ZA_EquipObject::Use();
}

int32_t ZA_WeaponObject::Roll(int form) const {
  int32_t step = ZA_Rand() % kDamageSteps;
  if (step < 0) step += kDamageSteps;
  return weapon_ ? weapon_->damageTable[form][step] : 0;
}
