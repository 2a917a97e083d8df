// Living objects: the inventory, skill and spell lists.
#include <cstring>

#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_ObjectObserver.h"

namespace {

// Scans the slots in index order and returns the first whose thing's name matches exactly; a null
// list, an empty list or no match gives kNoSlot.
template <class T>
uint8_t FindByName(const ZA_SlotList<T>* list, std::string_view name) {
  if (!list) return ZA_LivingObject::kNoSlot;
  // The scan stops at kNoSlot, so any index returned fits a byte and can never be mistaken for
  // kNoSlot itself.
  const int32_t end = std::min<int32_t>(list->GetCapacity(), ZA_LivingObject::kNoSlot);
  for (int32_t i = 0; i < end; ++i) {
    const T* thing = list->Get(i);
    if (thing && name == thing->GetName()) return static_cast<uint8_t>(i);
  }
  return ZA_LivingObject::kNoSlot;
}

// Names are compared byte for byte with the fixed text, so the match must be exact.
bool IsBasicAttack(const ZA_Skill* skill) { return std::strcmp(skill->GetName(), za_texts::kBasicAttackName) == 0; }

}  // namespace

uint8_t ZA_LivingObject::FindItemSlot(std::string_view name) const { return FindByName(inventory_.get(), name); }
uint8_t ZA_LivingObject::FindSkillSlot(std::string_view name) const { return FindByName(skills_.get(), name); }
uint8_t ZA_LivingObject::FindSpellSlot(std::string_view name) const { return FindByName(spells_.get(), name); }

// For a stackable item whose name already sits in the inventory, the counts are merged instead of
// using the given slot; otherwise the item goes to the slot as asked.
bool ZA_LivingObject::PutItem(uint8_t slot, ZA_ItemObject* item) {
  if (!inventory_ || !item) return false;
  if (item->IsStackable()) {
    const uint8_t s = FindItemSlot(item->GetName());
    if (ZA_ItemObject* existing = GetItem(s)) {
      // The sum is taken in 64 bits so two large counts cannot overflow before they are clamped.
      const int64_t sum = int64_t{existing->GetCount()} + item->GetCount();
      const int32_t whole = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
      existing->SetCount(whole);
      // Example: 2,000,000,000 held plus 500,000,000 new clamps the held stack to 2,147,483,647,
      // leaving a rest of 352,516,353.
      const int64_t rest = sum - existing->GetCount();
      if (rest > 0) {
        // What did not fit stays on the new item, which stays the caller's.
        item->SetCount(static_cast<int32_t>(std::min<int64_t>(rest, INT32_MAX)));
        if (observer_) observer_->OnInventorySlot(s);
        return false;
      }
      // When everything fits, the old stack is removed and deleted, and the new item takes the
      // merged count and the old stack's slot. For example, 5 held plus 3 new puts a stack of 8
      // where the 5 was.
      delete RemoveItem(s);
      item->SetCount(whole);
      slot = s;
    }
  }
  return PlaceItem(slot, item);
}

// Stores the item with no stack merging, then records owner and slot on it and tells the observer;
// on refusal the item is left untouched.
bool ZA_LivingObject::PlaceItem(uint8_t slot, ZA_ItemObject* item) {
  if (!inventory_ || !inventory_->Put(slot, item)) return false;
  item->SetOwner(this);
  item->SetSlot(static_cast<int8_t>(slot));
  if (observer_) observer_->OnInventorySlot(slot);
  return true;
}

// The first free slot goes through PutItem, so a stackable item may still merge into an existing
// stack elsewhere.
bool ZA_LivingObject::AddItem(ZA_ItemObject* item) {
  if (!inventory_ || inventory_->IsFull()) return false;
  return PutItem(static_cast<uint8_t>(inventory_->GetFirstFree()), item);
}

// Clears the item's owner and sets its slot to kNoSlot before returning it; the caller then owns
// it.
ZA_ItemObject* ZA_LivingObject::RemoveItem(uint8_t slot) {
  ZA_ItemObject* item = inventory_ ? inventory_->Remove(slot) : nullptr;
  if (!item) return nullptr;
  item->SetOwner(nullptr);
  item->SetSlot(static_cast<int8_t>(kNoSlot));
  if (observer_) observer_->OnInventorySlot(slot);
  return item;
}

bool ZA_LivingObject::PutSkill(uint8_t slot, ZA_Skill* skill) {
  if (!skills_ || !skill) return false;
  // A skill whose name is already in the list is refused, so each name appears once.
  if (FindSkillSlot(skill->GetName()) != kNoSlot) return false;
  if (!skills_->Put(slot, skill)) return false;
  skill->SetOwner(this);
  skill->SetSlot(slot);
  if (observer_) observer_->OnSkillSlot(slot);
  // The basic attack pointer follows whichever skill carrying that name was last put.
  if (IsBasicAttack(skill)) basicAttack_ = skill;
  return true;
}

bool ZA_LivingObject::AddSkill(ZA_Skill* skill) {
  if (!skills_ || skills_->IsFull()) return false;
  return PutSkill(static_cast<uint8_t>(skills_->GetFirstFree()), skill);
}

// Rebuilds the basic attack pointer from the list, leaving it null when no skill matches.
void ZA_LivingObject::SetBasicAttackFromList() {
  basicAttack_ = nullptr;
  if (!skills_) return;
  for (int32_t i = 0; i < skills_->GetCapacity(); ++i) {
    ZA_Skill* skill = skills_->Get(i);
    if (skill && IsBasicAttack(skill)) basicAttack_ = skill;
  }
}

ZA_Skill* ZA_LivingObject::RemoveSkill(uint8_t slot) {
  ZA_Skill* skill = skills_ ? skills_->Remove(slot) : nullptr;
  if (!skill) return nullptr;
  skill->SetOwner(nullptr);
  if (observer_) observer_->OnSkillSlot(slot);
  // Removing the current basic attack makes the pointer search the remaining skills again, so it
  // is never left pointing at a skill outside the list.
  if (skill == basicAttack_) SetBasicAttackFromList();
  return skill;
}

bool ZA_LivingObject::PutSpell(uint8_t slot, ZA_Spell* spell) {
  if (!spells_ || !spell) return false;
  if (FindSpellSlot(spell->GetName()) != kNoSlot) return false;
  if (!spells_->Put(slot, spell)) return false;
  spell->SetOwner(this);
  spell->SetSlot(slot);
  if (observer_) observer_->OnSpellSlot(slot);
  return true;
}

bool ZA_LivingObject::AddSpell(ZA_Spell* spell) {
  if (!spells_ || spells_->IsFull()) return false;
  return PutSpell(static_cast<uint8_t>(spells_->GetFirstFree()), spell);
}

ZA_Spell* ZA_LivingObject::RemoveSpell(uint8_t slot) {
  ZA_Spell* spell = spells_ ? spells_->Remove(slot) : nullptr;
  if (!spell) return nullptr;
  spell->SetOwner(nullptr);
  if (observer_) observer_->OnSpellSlot(slot);
  return spell;
}
