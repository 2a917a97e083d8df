// Humans: the wearing rules, putting pieces on and taking them off, and
// what a worn piece changes (maxima, armour, natures, the look).
#include <cstdio>

#include "Adventure/ZA_EquipObject.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_ObjectObserver.h"
#include "core/KoreanParticle.h"

namespace {

// Room for a refusal with the longest display name a definition holds.
constexpr size_t kWearMessageBytes = 512;

// True when the piece's own kind names this slot; the slot the piece actually occupies is not
// consulted.
bool WearGoesInto(const ZA_EquipObject& piece, int8_t slot) { return piece.GetEquipSlot() == slot; }

// Null, or any piece that is not a weapon, counts as one-handed.
bool WearIsTwoHanded(const ZA_EquipObject* piece) {
  const auto* weapon = dynamic_cast<const ZA_WeaponObject*>(piece);
  return weapon && weapon->IsTwoHanded();
}

}  // namespace

// Checks the rules in a fixed order and reports only the first that fails: required class,
// forbidden class, lower and upper level, then either the monk armour-and-shoes clash or, for
// other classes, the two-handed weapon and shield clash. A piece without a definition always
// passes, and the result is true exactly when no refusal text was written.
bool ZA_HumanObject::CheckWearingRules(const ZA_EquipObject& piece, bool notify) const {
  const ZA_EquipData* d = piece.GetEquipDefinition();
  if (!d) return true;
  const char* name = piece.GetDisplayName();
  // Narrowed to int8_t to compare with the definition's level bounds; for example, level 12
  // against a minLevel of 15 gets the at-least refusal.
  const auto level = static_cast<int8_t>(GetLevel());
  char text[kWearMessageBytes];
  text[0] = 0;
  // A requiredClass or forbiddenClass of zero or below imposes no class rule.
  if (d->requiredClass > 0 && d->requiredClass != class_) {
    std::snprintf(text, sizeof text, za_texts::kWearClassOnly, name, ClassName(static_cast<uint8_t>(d->requiredClass)));
  } else if (d->forbiddenClass > 0 && d->forbiddenClass == class_) {
    const char* forbidden = ClassName(static_cast<uint8_t>(d->forbiddenClass));
    // The refusal pattern is first fitted with the Korean particle that suits the forbidden class
    // name, then formatted.
    std::snprintf(text, sizeof text, korean::FitParticleAfter(za_texts::kWearClassNever, 1, forbidden).c_str(), name,
                  forbidden);
  } else if (level < d->minLevel) {
    std::snprintf(text, sizeof text, za_texts::kWearLevelAtLeast, name, int{d->minLevel});
  } else if (level > d->maxLevel) {
    std::snprintf(text, sizeof text, za_texts::kWearLevelAtMost, name, int{d->maxLevel});
  } else if (class_ == kMonkClass) {
    const ZA_EquipObject* armour = GetEquipment(ZA_EquipObject::kArmorSlot);
    // Refused either way round: shoes while the worn armour is monk-only, or monk-only armour
    // while any shoes are worn.
    const bool shoesOnMonkArmour = WearGoesInto(piece, ZA_EquipObject::kFootSlot) && armour &&
                                   armour->GetEquipDefinition() &&
                                   armour->GetEquipDefinition()->requiredClass == kMonkClass;
    const bool monkArmourOnShoes = WearGoesInto(piece, ZA_EquipObject::kArmorSlot) && d->requiredClass == kMonkClass &&
                                   GetEquipment(ZA_EquipObject::kFootSlot);
    if (shoesOnMonkArmour || monkArmourOnShoes)
      std::snprintf(text, sizeof text, za_texts::kWearMonkArmorAndShoes, name);
  } else {
    const bool shieldOnTwoHanded =
        WearGoesInto(piece, ZA_EquipObject::kShieldSlot) && WearIsTwoHanded(GetEquipment(ZA_EquipObject::kWeaponSlot));
    const bool twoHandedOnShield = WearGoesInto(piece, ZA_EquipObject::kWeaponSlot) && WearIsTwoHanded(&piece) &&
                                   GetEquipment(ZA_EquipObject::kShieldSlot);
    if (shieldOnTwoHanded || twoHandedOnShield)
      std::snprintf(text, sizeof text, za_texts::kWearTwoHandedAndShield, name);
  }
  // An empty text means no rule fired.
  if (text[0] == 0) return true;
  if (notify) NotifyMessage(3, text);
  return false;
}

bool ZA_HumanObject::PutOnEquipment(ZA_EquipObject* piece, bool notify) {
  // Rules are checked before the set is touched, so a refused piece leaves the equipment
  // unchanged.
  if (!piece || !CheckWearingRules(*piece, notify)) return false;
  int8_t slot = piece->GetEquipSlot();
  if (!equipment_->PutOn(piece, slot)) {
    // Only a piece for the left-hand or left-arm slot falls over to the next slot number when its
    // own slot is taken; any other refusal from the set fails.
    if (slot != ZA_EquipObject::kLeftHandSlot && slot != ZA_EquipObject::kLeftArmSlot) return false;
    ++slot;
    if (!equipment_->PutOn(piece, slot)) return false;
  }
  piece->SetOwner(this);
  // Passed the slot actually filled, which may be one past the piece's own.
  ApplyPieceChange(*piece, slot, true);
  return true;
}

ZA_EquipObject* ZA_HumanObject::TakeOffEquipment(int8_t slot) {
  // The caller gets the piece back with no owner and is responsible for it.
  ZA_EquipObject* piece = equipment_->TakeOff(slot);
  if (!piece) return nullptr;
  piece->SetOwner(nullptr);
  ApplyPieceChange(*piece, slot, false);
  return piece;
}

void ZA_HumanObject::ApplyPieceChange(const ZA_EquipObject& piece, int8_t slot, bool on) {
  // The figure is redrawn before the maxima and armour are recalculated.
  SendDrawIfInView();
  if (const ZA_EquipData* d = piece.GetEquipDefinition()) {
    if (d->hpBonus != 0 || d->mpBonus != 0) {
      RecalcMaxHP();
      RecalcMaxMP();
    }
    if (d->armorBonus != 0) RecalcArmour();
    // Natures apply only to pieces whose armour, third, fourth and lastTotalBonus2 bonuses are all
    // zero.
    if (d->armorBonus == 0 && d->lastTotalBonus2 == 0 && d->fourthBonus == 0 && d->thirdBonus == 0)
      ApplyNatureItem(piece, on);
  }
  // The observer is told the slot that changed, whether the piece went on or came off.
  if (ZA_ObjectObserver* observer = GetObserver()) observer->OnEquipSlot(slot);
}

void ZA_HumanObject::ApplyNatureItem(const ZA_EquipObject& piece, bool on) {
  const ZA_EquipData* d = piece.GetEquipDefinition();
  // Taking a piece off, or a piece without a definition, writes nature 0 and so clears it.
  const auto nature = static_cast<uint8_t>(on && d ? d->nature : 0);
  // Only neck and belt pieces set a nature; any other slot changes nothing.
  if (piece.GetEquipSlot() == ZA_EquipObject::kNeckSlot) {
    SetAttackNature(nature);
  } else if (piece.GetEquipSlot() == ZA_EquipObject::kBeltSlot) {
    SetDefenceNature(nature);
  }
}

// Redraws only when the human is on a map and in view there.
void ZA_HumanObject::SendDrawIfInView() const {
  const ZA_Map* map = GetMap();
  if (map && map->IsObjectInView(*this)) SendDrawHuman();
}
