// Potions and drugs: their effects and the unit each use consumes.
#include "Adventure/ZA_PotionObject.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_Direction.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"

namespace {

int32_t Saturate(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// The owner whose inventory slot holds this very item, or null: an item
// lying on a map, or one whose slot says otherwise, is not used.
ZA_LivingObject* UsingOwner(const ZA_ItemObject& item) {
  ZA_LivingObject* owner = item.GetOwner();
  if (!owner || item.GetSlot() < 0) return nullptr;
  return owner->GetItem(static_cast<uint8_t>(item.GetSlot())) == &item ? owner : nullptr;
}

// Takes one unit: the rest goes back into the same slot. When the owner
// refuses it there (another stack of the name took part of it), it goes to
// any free slot, and failing that it is deleted rather than left nowhere.
void ConsumeOne(ZA_ItemObject* item, ZA_LivingObject& owner) {
  const auto slot = static_cast<uint8_t>(item->GetSlot());
  owner.RemoveItem(slot);
  item->SetCount(item->GetCount() - 1);
  if (item->GetCount() > 0 && (owner.PutItem(slot, item) || owner.AddItem(item))) return;
  if (ZA_ItemObjectMan* man = ZA_ItemObjectMan::GetInstance()) {
    man->Delete(item);
  } else {
    delete item;
  }
}

// A temporary spell of that name lends its power to a cure event; without
// the spell there is no cure. The spell is handed back for what else the
// cure shows.
std::unique_ptr<ZA_Spell> SendCure(ZA_LivingObject& target, const char* spellName, int32_t code) {
  std::unique_ptr<ZA_Spell> spell(ZA_Spell::CreateByName(spellName));
  if (!spell) return nullptr;
  const int32_t power = spell->GetSpellData() ? spell->GetSpellData()->power : 0;
  target.NotifySpelled(ZA_SpelledEvent::MakeCure(code, power));
  return spell;
}

}  // namespace

void ZA_AddHP(ZA_LivingObject* living, int32_t n) {
  if (living) living->SetHP(Saturate(int64_t{living->GetHP()} + n), true);
}

void ZA_AddMP(ZA_LivingObject* living, int32_t n) {
  if (living) living->SetMP(Saturate(int64_t{living->GetMP()} + n));
}

void ZA_PotionObject::Use() {
  ZA_LivingObject* owner = UsingOwner(*this);
  if (!owner) return;
  ApplyEffect(*owner);
  ConsumeOne(this, *owner);
}

void ZA_PotionObject::ApplyEffect(ZA_LivingObject& owner) const {
  const int8_t kind = potion_ ? potion_->potionKind : 0;
  if (kind == 1) {
    ZA_AddHP(&owner, kSmallHeal);
  } else if (kind == 2) {
    ZA_AddHP(&owner, kLargeHeal);
  } else if (kind >= 3 && kind <= 9) {
    if (owner.GetStateFlags() & ZA_LivingObject::kPoisoned) {
      SendCure(owner, za_texts::kPoisonCureSpell, kPoisonCureCode);
    }
  } else if (kind == 11) {
    ZA_AddMP(&owner, kManaGain);
  } else if (kind == 12) {
    Revive(owner);
  }
}

void ZA_PotionObject::Revive(ZA_LivingObject& owner) const {
  const ZA_Map* map = owner.GetMap();
  if (!map) return;
  const ZA_Offset step = ZA_DirectionToOffset(owner.GetDirection());
  ZA_PointMapObjectIterator front(map->GetObjectList(), int32_t{owner.GetX()} + step.dx,
                                  int32_t{owner.GetY()} + step.dy);
  ZA_LivingObject* target = front.NextLiving();
  if (!target || !(target->GetStateFlags() & ZA_LivingObject::kComa)) return;
  // The cure ends the coma first, so that the object can take the HP.
  const std::unique_ptr<ZA_Spell> spell = SendCure(*target, za_texts::kComaCureSpell, kComaCureCode);
  if (!spell) return;
  spell->SendTargetEffect(target->GetId(), 0);
  target->AddHP(&owner, target->GetMaxHP() / 2, 0, true);
}

void ZA_DrugsObject::Use() {
  ZA_LivingObject* owner = UsingOwner(*this);
  if (!owner) return;
  if (drugs_ && drugs_->hpCost != 0) owner->SetHP(Saturate(int64_t{owner->GetHP()} - drugs_->hpCost), true);
  if (drugs_ && drugs_->mpGain != 0) owner->SetMP(Saturate(int64_t{owner->GetMP()} + drugs_->mpGain));
  ConsumeOne(this, *owner);
}
