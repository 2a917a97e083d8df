// Humans: construction from a character record and destruction, the user,
// the name, looks and statistics with their reports, the derived values and
// what becomes of a human whose HP run out.
#include "Adventure/ZA_HumanObject.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Adventure/ZA_EquipObject.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "Adventure/ZA_ObjectObserver.h"
#include "Adventure/ZA_Rand.h"
#include "Adventure/ZA_ServerServices.h"
#include "Adventure/ZA_User.h"

namespace {

// Clamps into int32 so sums and products near the limits give the nearest bound instead of
// wrapping.
int32_t HumanSaturate(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Group members counted when a human's HP run out.
constexpr int32_t kHumanGroupLimit = 1024;

}  // namespace

ZA_HumanObject::ZA_HumanObject(uint32_t id, const ZA_HumanData& record) : ZA_LivingObject(id) {
  SetName(record.name);
  nation_ = record.nation;
  gender_ = record.gender;
  class_ = record.charClass;
  hair_ = record.hair;
  color_ = record.color;
  strength_ = record.strength;
  dexterity_ = record.dexterity;
  intelligence_ = record.intelligence;
  wisdom_ = record.wisdom;
  constitution_ = record.constitution;
  firstHit_ = record.hit[0];
  firstMana_ = record.mana[0];
  // Level-up points above 200 in the record are kept at 200.
  levelUpPoints_ = std::min<uint16_t>(record.levelUpPoints, kMaxLevelUpPoints);
  money_ = record.money;

  SetTargetClass(kHumanTargetClass);
  // The equipment set must exist before anything that reads its totals, and is empty here, so the
  // maxima below equal the base ones.
  equipment_ = std::make_unique<ZA_EquipmentSet>();
  SetLevel(record.level);
  SetExperience(record.experience);
  // The equipment raises the maxima below, not HP and MP.
  baseMaxHP_ = record.hit[1];
  baseMaxMP_ = record.mana[1];
  // The base class setter is called directly: the override would store the value as the base and
  // recompute with the equipment.
  ZA_LivingObject::SetMaxHP(baseMaxHP_);
  // The human starts at full HP and MP.
  SetHP(baseMaxHP_, false);
  ZA_LivingObject::SetMaxMP(baseMaxMP_);
  SetMP(baseMaxMP_);
  SetInventory(std::make_unique<ZA_SlotList<ZA_ItemObject>>(kInventorySlots));
  SetSkillList(std::make_unique<ZA_SlotList<ZA_Skill>>(kSkillSlots));
  SetSpellList(std::make_unique<ZA_SlotList<ZA_Spell>>(kSpellSlots));
  if (ZA_ObjectGroup* group = ZA_ObjectGroup::GetInstance()) group->Register(id);
  // Runs last, when the inventory, skill and spell lists exist for the Put calls to fill.
  CreateFromRecord(record);
}

void ZA_HumanObject::CreateFromRecord(const ZA_HumanData& record) {
  if (ZA_ItemObjectMan* man = ZA_ItemObjectMan::GetInstance()) {
    // A worn piece goes into the slot its kind names; the entry's number is
    // not used.
    for (const ZA_HumanDataEntry& entry : record.equipment) {
      ZA_ItemObject* item = man->CreateItemByName(entry.name);
      auto* piece = dynamic_cast<ZA_EquipObject*>(item);
      // A non-equipment item or a refused piece is deleted through the manager, so nothing made
      // here is left unowned.
      if (!piece || !PutOnEquipment(piece, true)) man->Delete(item);
    }
    for (const ZA_HumanDataEntry& entry : record.inventory) {
      ZA_ItemObject* item = man->CreateItemByName(entry.name);
      // An item whose slot number is refused is deleted rather than kept.
      if (item && !PutItem(entry.number, item)) man->Delete(item);
    }
  }
  for (const ZA_HumanDataEntry& entry : record.skills) {
    ZA_Skill* skill = ZA_Skill::CreateByName(entry.name);
    // Skills and spells are made with new, so a refused one is deleted directly.
    if (skill && !PutSkill(entry.number, skill)) delete skill;
  }
  for (const ZA_HumanDataEntry& entry : record.spells) {
    ZA_Spell* spell = ZA_Spell::CreateByName(entry.name);
    if (spell && !PutSpell(entry.number, spell)) delete spell;
  }
}

ZA_HumanObject::~ZA_HumanObject() {
  // Leaves its group silently: the told leave belongs to the manager's
  // delete, which runs while the human is whole.
  if (ZA_ObjectGroup* group = ZA_ObjectGroup::GetInstance()) group->Unregister(GetId());
  if (ZA_HumanObjectMan* man = ZA_HumanObjectMan::GetInstance()) man->Unregister(this);
  // The worn pieces would otherwise stay registered with an owner that is
  // gone; they go silently, nobody is to be told of a human that ends.
  for (int8_t slot = ZA_EquipmentSet::kFirstSlot; slot <= ZA_EquipmentSet::kLastSlot; ++slot) {
    // TakeOff also takes the piece's bonuses out of the totals before the set is released.
    ZA_EquipObject* piece = equipment_->TakeOff(slot);
    if (!piece) continue;
    // The owner is cleared first so the deleted piece points at no human that is ending.
    piece->SetOwner(nullptr);
    ZA_DeleteItem(piece);
  }
  equipment_.reset();
}

const char* ZA_HumanObject::ClassName(uint8_t charClass) {
  // Class bytes index the name table only below kClassCount; 6 or more gives "".
  return charClass < kClassCount ? za_texts::kClassNames[charClass] : "";
}

const char* ZA_HumanObject::GenderName(int32_t gender) {
  return gender == 0 || gender == 1 ? za_texts::kGenderNames[gender] : "";
}

// Passing null clears both the user and the observer together.
void ZA_HumanObject::SetUser(ZA_User* user) {
  user_ = user;
  SetObserver(user);
}

// Only a human without a user steps through the base class.
void ZA_HumanObject::SendMoveObject(uint16_t x, uint16_t y, int8_t direction) const {
  if (user_)
    user_->SendMove(x, y, direction);
  else
    ZA_LivingObject::SendMoveObject(x, y, direction);
}

void ZA_HumanObject::CancelCasting() {
  // The base cancel runs first, then the user is told.
  ZA_LivingObject::CancelCasting();
  if (user_) user_->SendSpellDelayCancel();
}

void ZA_HumanObject::StartPattern() {
  // A human with a user is steered by its player, so no pattern starts.
  if (!user_) ZA_LivingObject::StartPattern();
}

void ZA_HumanObject::StopActivity() {
  if (!user_) ZA_LivingObject::StopActivity();
}

void ZA_HumanObject::Die() {
  // The base death runs first; a watched human stays on its map.
  ZA_LivingObject::Die();
  if (GetObserver()) return;
  if (ZA_Map* map = GetMap()) map->RemoveObject(this);
}

void ZA_HumanObject::OnHPExhausted() {
  const ZA_ObjectGroup* group = ZA_ObjectGroup::GetInstance();
  // A stun that did not take would leave the human at 0 HP for ever: it
  // dies instead.
  if (group && group->GetMembers(GetId(), nullptr, kHumanGroupLimit) > 1 && FallIntoComa()) return;
  ZA_LivingObject::OnHPExhausted();
}

// ---- reports ----

void ZA_HumanObject::ReportValue(uint8_t kind) const {
  if (ZA_ObjectObserver* observer = GetObserver()) observer->OnValueChanged(kind);
}

void ZA_HumanObject::ReportProfile(uint8_t kind) const {
  if (ZA_ObjectObserver* observer = GetObserver()) observer->OnProfile(kind);
}

// ---- name and looks ----

void ZA_HumanObject::SetName(std::string_view name) {
  // At most 31 bytes are kept, so the last byte of name_ stays zero; the memset also clears what a
  // longer earlier name left.
  const std::string_view kept = ZA_CutText(name, kNameBytes - 1);
  std::memset(name_, 0, sizeof name_);
  std::memcpy(name_, kept.data(), kept.size());
  // Reported on every call, even when the name does not change.
  ReportValue(kValueNameOrMoney);
}

void ZA_HumanObject::SetNation(uint8_t nation) {
  nation_ = nation;
  ReportProfile(kProfileNation);
}

void ZA_HumanObject::SetGender(uint8_t gender) {
  gender_ = gender;
  ReportProfile(kProfileGender);
}

void ZA_HumanObject::SetClass(uint8_t charClass) {
  class_ = charClass;
  ReportProfile(kProfileClass);
}

void ZA_HumanObject::SetHair(uint16_t hair) {
  hair_ = hair;
  ReportProfile(kProfileHair);
}

void ZA_HumanObject::SetColor(uint8_t color) {
  color_ = color;
  ReportProfile(kProfileColor);
}

// ---- statistics ----

namespace {

bool HumanStoreStat(uint8_t& stat, int16_t value) {
  // 1 to 215 fits the uint8_t statistic; an out-of-range value leaves it and reports nothing.
  if (value < ZA_HumanObject::kMinStat || value > ZA_HumanObject::kMaxStat) return false;
  stat = static_cast<uint8_t>(value);
  return true;
}

// The int16 total is signed, so a negative bonus lowers the value: base 200 with total -10 gives
// 190.
int16_t HumanEffective(uint8_t base, int16_t total) { return static_cast<int16_t>(base + total); }

}  // namespace

void ZA_HumanObject::SetStrength(int16_t value) {
  if (HumanStoreStat(strength_, value)) ReportValue(kValueStrength);
}
void ZA_HumanObject::SetDexterity(int16_t value) {
  if (HumanStoreStat(dexterity_, value)) ReportValue(kValueDexterity);
}
void ZA_HumanObject::SetIntelligence(int16_t value) {
  if (HumanStoreStat(intelligence_, value)) ReportValue(kValueIntelligence);
}
void ZA_HumanObject::SetConstitution(int16_t value) {
  if (HumanStoreStat(constitution_, value)) ReportValue(kValueConstitution);
}
void ZA_HumanObject::SetWisdom(int16_t value) {
  if (HumanStoreStat(wisdom_, value)) ReportValue(kValueWisdom);
}

int16_t ZA_HumanObject::GetStrength() const { return HumanEffective(strength_, equipment_->GetStrengthTotal()); }
int16_t ZA_HumanObject::GetDexterity() const { return HumanEffective(dexterity_, equipment_->GetDexterityTotal()); }
int16_t ZA_HumanObject::GetIntelligence() const {
  return HumanEffective(intelligence_, equipment_->GetIntelligenceTotal());
}
int16_t ZA_HumanObject::GetConstitution() const {
  return HumanEffective(constitution_, equipment_->GetConstitutionTotal());
}
int16_t ZA_HumanObject::GetWisdom() const { return HumanEffective(wisdom_, equipment_->GetWisdomTotal()); }

void ZA_HumanObject::SetLevelUpPoints(int16_t points) {
  // -5 stores 0 and 250 stores 200; the change is reported either way.
  levelUpPoints_ = static_cast<uint16_t>(std::clamp<int16_t>(points, 0, kMaxLevelUpPoints));
  ReportValue(kValueLevelUpPoints);
}

void ZA_HumanObject::SetMoney(uint32_t money) {
  money_ = money;
  ReportValue(kValueNameOrMoney);
}

// ---- derived values ----

void ZA_HumanObject::SetMaxHP(int32_t value) {
  baseMaxHP_ = value;
  RecalcMaxHP();
}

void ZA_HumanObject::SetMaxMP(int32_t value) {
  baseMaxMP_ = value;
  RecalcMaxMP();
}

void ZA_HumanObject::RecalcMaxHP() {
  // HP is read before the maximum changes so a lower maximum can be detected.
  const int32_t hp = GetHP();
  // The wrapped total is read as int32, so bonuses adding to 0xFFFFFFF6 count as -10: base 100
  // gives a maximum of 90, and HP of 95 is cut to 90.
  const int32_t maximum = HumanSaturate(int64_t{baseMaxHP_} + static_cast<int32_t>(equipment_->GetHPTotal()));
  ZA_LivingObject::SetMaxHP(maximum);
  // HP cut by a lower maximum is shown on the bar.
  if (GetMaxHPValue() < hp) SetHP(GetMaxHPValue(), true);
}

void ZA_HumanObject::RecalcMaxMP() {
  const int32_t mp = GetMP();
  const int32_t maximum = HumanSaturate(int64_t{baseMaxMP_} + static_cast<int32_t>(equipment_->GetMPTotal()));
  ZA_LivingObject::SetMaxMP(maximum);
  // MP cut by a lower maximum is set the same way, with no shown flag.
  if (GetMaxMPValue() < mp) SetMP(GetMaxMPValue());
}

void ZA_HumanObject::RecalcArmour() {
  // Clamped in full width: a sum above 127 is the best armour, not a wrap.
  const int64_t sum = int64_t{100} + static_cast<int32_t>(equipment_->GetArmorTotal()) + int64_t{GetArmourAdjustment()};
  SetArmorClass(static_cast<int8_t>(std::clamp<int64_t>(sum, kMinArmour, kMaxArmour)));
}

int32_t ZA_HumanObject::RollCritical() const { return ZA_Rand() % 100 < GetDexterity() ? 2 : 1; }

int32_t ZA_HumanObject::GetAttackPower() const {
  const int64_t s = GetStrength();
  const int64_t d = GetDexterity();
  const int64_t c = GetConstitution();
  const int64_t f = equipment_->GetFourthTotal();
  const auto* weapon = dynamic_cast<const ZA_WeaponObject*>(GetEquipment(ZA_EquipObject::kWeaponSlot));
  const int64_t w = weapon ? weapon->RollDamage() : 0;
  // With strength 20, dexterity 30, constitution 10, no weapon and no fourth bonus, b is 10 + 3 =
  // 13 and power 60 + 13 = 73, or 146 on a critical.
  int64_t b = s / 2 + d / 10 + w + 5 * f;
  // A monk with no weapon or a monk weapon adds strength and constitution: b becomes 43 and power
  // 103 in the example.
  if (class_ == kMonkClass && (!weapon || dynamic_cast<const ZA_MonkWeaponObject*>(weapon))) b += s + c;
  const int64_t power = RollCritical() * (3 * s + b);
  // The result is at least 1, even for a zero or negative sum.
  return power <= 1 ? 1 : HumanSaturate(power);
}

int32_t ZA_HumanObject::ScaleByIntelligence(int32_t value) const {
  // Intelligence 25 scales 40 to 25 * 40 / 10 = 100.
  return HumanSaturate(int64_t{GetIntelligence()} * value / 10);
}

int32_t ZA_HumanObject::ScaleByWisdom(int32_t value) const {
  // The factor is wisdom / 10 but never below 1: wisdom 25 doubles 40 to 80, and wisdom below 20
  // leaves it as it is.
  return HumanSaturate(int64_t{value} * std::max<int64_t>(GetWisdom() / 10, 1));
}
