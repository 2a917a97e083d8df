// Actions: making them by name from the definition tables, their use and
// arguments, and the packets a use shows.
#include "Adventure/ZA_Action.h"

#include <algorithm>

#include "Adventure/ZA_ActionCreator.h"
#include "Adventure/ZA_ActionDataTable.h"
#include "Adventure/ZA_ActionProc.h"
#include "Adventure/ZA_EffectPackets.h"
#include "Adventure/ZA_EquipObject.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_LivingObject.h"

void ZA_Action::Use(ZA_ActionArg& arg) {
  // A definition without a procedure drops the use silently; the owner passed in is null until a
  // list has set it.
  if (data_ && data_->proc) data_->proc->Use(owner_, *this, arg);
}

std::unique_ptr<ZA_ActionArg> ZA_Action::CreateArg() const {
  // Spells take the kind from their definition's argKind, skills always give kNone; a number kind
  // gives an argument of that many digits, and any kind outside 1 to 8 gives null.
  switch (GetArgKind()) {
    case ZA_ActionArg::kText:
      return std::make_unique<ZA_StringActionArg>();
    case ZA_ActionArg::kTarget:
      return std::make_unique<ZA_TargetActionArg>();
    case ZA_ActionArg::kFourDigits:
      return std::make_unique<ZA_NumberActionArg>(4);
    case ZA_ActionArg::kThreeDigits:
      return std::make_unique<ZA_NumberActionArg>(3);
    case ZA_ActionArg::kNone:
      return std::make_unique<ZA_NoActionArg>();
    case ZA_ActionArg::kTwoDigits:
      return std::make_unique<ZA_NumberActionArg>(2);
    case ZA_ActionArg::kOneDigit:
      return std::make_unique<ZA_NumberActionArg>(1);
    case ZA_ActionArg::kSlot:
      return std::make_unique<ZA_SlotActionArg>();
    default:
      return nullptr;
  }
}

uint8_t ZA_Action::GetUseMotion(const ZA_LivingObject& user) const {
  if (!data_) return 0;
  // Only a human has a job: any other living object, or a human with job 0 or above 5, falls back
  // to the definition's motion; job 3 reads classMotions[2].
  if (auto* human = dynamic_cast<const ZA_HumanObject*>(&user)) {
    const uint8_t job = human->GetClass();
    // Jobs beyond the five have no entry of their own.
    if (job >= 1 && job <= 5) return data_->classMotions[job - 1];
  }
  return data_->motion;
}

void ZA_Action::SendUseMotion(const ZA_LivingObject& user) const {
  const uint8_t motion = GetUseMotion(user);
  // Motion 0 means none, so no packet is sent; motionTime is narrowed to 16 bits.
  if (motion == 0 || !data_) return;
  user.SendMotion(motion, static_cast<int16_t>(data_->motionTime));
}

void ZA_Action::SendTargetEffect(uint32_t targetId, uint32_t sourceId) const {
  // One packet carries both effects, so it is skipped only when neither is set.
  if (!data_ || (data_->targetEffect == 0 && data_->userEffect == 0)) return;
  ZA_SendObjectEffect(targetId, static_cast<uint16_t>(data_->targetEffect), sourceId,
                      static_cast<uint16_t>(data_->userEffect));
}

void ZA_Action::SendCellEffect(uint16_t x, uint16_t y) const {
  if (!data_) return;
  // Unlike the target effect, this is sent even when the effect number is 0.
  ZA_SendPositionEffect(static_cast<uint16_t>(data_->targetEffect), x, y);
}

void ZA_Action::SendUseSound() const {
  if (!data_) return;
  // Only the low byte is sent, as a signed byte: 0x1C8 sends 0xC8, which reads as -56.
  ZA_SendSoundEffect(static_cast<int8_t>(data_->sound & 0xFF));
}

ZA_Skill* ZA_Skill::CreateByName(std::string_view name) {
  // A published creator takes precedence over the table; with no table or no matching row the
  // result is null.
  if (ZA_ActionCreator* creator = ZA_ActionCreator::Get()) return creator->CreateSkill(name);
  ZA_SkillDataTable* table = ZA_SkillDataTable::GetInstance();
  const ZA_SkillData* row = table ? table->FindByName(name) : nullptr;
  return row ? new ZA_Skill(row) : nullptr;
}

ZA_Spell* ZA_Spell::CreateByName(std::string_view name) {
  if (ZA_ActionCreator* creator = ZA_ActionCreator::Get()) return creator->CreateSpell(name);
  ZA_SpellDataTable* table = ZA_SpellDataTable::GetInstance();
  const ZA_SpellData* row = table ? table->FindByName(name) : nullptr;
  return row ? new ZA_Spell(row) : nullptr;
}

ZA_Spell* ZA_Spell::CreateByProcName(std::string_view key) {
  if (ZA_ActionCreator* creator = ZA_ActionCreator::Get()) return creator->CreateSpellByProcName(key);
  ZA_SpellDataTable* table = ZA_SpellDataTable::GetInstance();
  std::string name;
  // The key is looked up to get the spell's name, and the spell is then made by that name.
  if (!table || !table->FindNameByProcKey(key, name)) return nullptr;
  return CreateByName(name);
}

int8_t ZA_Spell::GetArgKind() const {
  // A spell without a definition takes no argument.
  return spellData_ ? static_cast<int8_t>(spellData_->argKind) : ZA_ActionArg::kNone;
}

int32_t ZA_Spell::GetCastLines() const {
  // This starts from the definition's delay, or 0 without one; it changes only for a human owner
  // with a staff in equipment slot 1 that has a staff definition.
  int32_t lines = spellData_ ? spellData_->delay : 0;
  auto* human = dynamic_cast<const ZA_HumanObject*>(GetOwner());
  auto* staff = human ? dynamic_cast<const ZA_StaffObject*>(human->GetEquipment(1)) : nullptr;
  const ZA_StaffData* rule = staff ? staff->GetStaffDefinition() : nullptr;
  if (rule) {
    const int32_t mode = static_cast<int32_t>(rule->staffValues[0]);
    const int32_t value = static_cast<int32_t>(rule->staffValues[1]);
    const int32_t parameter = static_cast<int32_t>(rule->staffValues[2]);
    const int32_t spellClass = spellData_ ? spellData_->spellClass : ZA_SpellData::kOtherClass;
    // staffValues[0] chooses the rule. Mode 1 subtracts value, so delay 5 and value 2 give 3. Mode
    // 2 replaces the delay. Mode 3 caps it at value. Mode 4 turns a delay below value into one
    // line. Mode 5 replaces only for curse (parameter 1) or heal (parameter 2) spells. Mode 6
    // replaces only a delay equal to parameter. Any other mode leaves the delay unchanged.
    switch (mode) {
      case 1:
        // The subtraction is done in 64 bits and clamped, so a large value cannot overflow.
        lines = static_cast<int32_t>(std::clamp<int64_t>(int64_t{lines} - value, INT32_MIN, INT32_MAX));
        break;
      case 2:
        lines = value;
        break;
      case 3:
        lines = std::min(lines, value);
        break;
      case 4:
        if (lines < value) lines = 1;
        break;
      case 5:
        if ((parameter == 1 && spellClass == ZA_SpellData::kCurseClass) ||
            (parameter == 2 && spellClass == ZA_SpellData::kHealClass))
          lines = value;
        break;
      case 6:
        if (lines == parameter) lines = value;
        break;
      default:
        break;
    }
  }
  // Mode 1 can push the count below zero, so it is floored here: delay 2 minus value 5 gives 0.
  return std::max(lines, 0);
}
