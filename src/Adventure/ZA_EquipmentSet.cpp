// The equipment set: worn slots and bonus totals.
#include "Adventure/ZA_EquipmentSet.h"

#include "Adventure/ZA_EquipObject.h"

namespace {

// Wrapping sums in the totals' own widths.
void Add16(uint16_t& total, int32_t value, int32_t sign) {
  // The product goes through 32 bits and is cut back to 16, so the sum wraps: a total of 3 less a
  // bonus of 5 stores 0xFFFE, which the int16 getters read as -2.
  total = static_cast<uint16_t>(static_cast<uint32_t>(total) + static_cast<uint32_t>(sign * value));
}
// Any sign not above zero subtracts; Count only passes 1 or -1, and the total wraps in 32 bits.
void Add32(uint32_t& total, uint32_t value, int32_t sign) { total = sign > 0 ? total + value : total - value; }

}  // namespace

// Only one direction is widened: a left piece may go right, but a right-hand or right-arm piece
// never goes left. A null piece fits nothing.
bool ZA_EquipmentSet::KindFits(const ZA_EquipObject* piece, int8_t slot) {
  if (!piece) return false;
  const int8_t own = piece->GetEquipSlot();
  return own == slot || (own == ZA_EquipObject::kLeftHandSlot && slot == ZA_EquipObject::kRightHandSlot) ||
         (own == ZA_EquipObject::kLeftArmSlot && slot == ZA_EquipObject::kRightArmSlot);
}

bool ZA_EquipmentSet::PutOn(ZA_EquipObject* piece, int8_t slot) {
  // Slots are numbered 1 to 14 and stored at slot - 1. A taken slot refuses the piece; nothing is
  // swapped out.
  if (!IsSlot(slot) || !KindFits(piece, slot) || slots_[slot - 1]) return false;
  slots_[slot - 1] = piece;
  // Storing the piece and adding its bonuses happen together, so the totals stay the sums over
  // what is worn.
  Count(*piece, 1);
  return true;
}

// The piece's own slot is used, so a left-hand or left-arm piece goes only to the left here.
bool ZA_EquipmentSet::PutOnOwnSlot(ZA_EquipObject* piece) { return piece && PutOn(piece, piece->GetEquipSlot()); }

ZA_EquipObject* ZA_EquipmentSet::TakeOff(int8_t slot) {
  if (!IsSlot(slot)) return nullptr;
  ZA_EquipObject* piece = slots_[slot - 1];
  if (!piece) return nullptr;
  // Taking away the same definition's bonuses that PutOn added brings every total back where it
  // was.
  Count(*piece, -1);
  slots_[slot - 1] = nullptr;
  return piece;
}

ZA_EquipObject* ZA_EquipmentSet::GetSlot(int8_t slot) const { return IsSlot(slot) ? slots_[slot - 1] : nullptr; }

// A piece with no definition adds nothing when it goes on and takes nothing away when it comes
// off.
void ZA_EquipmentSet::Count(const ZA_EquipObject& piece, int32_t sign) {
  const ZA_EquipData* d = piece.GetEquipDefinition();
  if (!d) return;
  Add32(armor_, d->armorBonus, sign);
  Add16(third_, d->thirdBonus, sign);
  Add16(fourth_, d->fourthBonus, sign);
  Add32(hp_, d->hpBonus, sign);
  Add32(mp_, d->mpBonus, sign);
  Add16(strength_, d->strBonus, sign);
  Add16(dexterity_, d->dexBonus, sign);
  Add16(intelligence_, d->intBonus, sign);
  Add16(constitution_, d->conBonus, sign);
  Add16(wisdom_, d->wisBonus, sign);
  Add16(last_, d->lastTotalBonus2, sign);
}
