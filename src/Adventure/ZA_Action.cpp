// Actions: making them by name through the published creator, and the
// arguments a use takes.
#include "Adventure/ZA_Action.h"

#include "Adventure/ZA_ActionCreator.h"

std::unique_ptr<ZA_ActionArg> ZA_Action::CreateArg() const {
  switch (GetArgKind()) {
    case ZA_ActionArg::kTarget:
      return std::make_unique<ZA_TargetActionArg>();
    case ZA_ActionArg::kNone:
      return std::make_unique<ZA_NoActionArg>();
    default:
      return nullptr;
  }
}

ZA_Skill* ZA_Skill::CreateByName(std::string_view name) {
  return ZA_ActionCreator::Get() ? ZA_ActionCreator::Get()->CreateSkill(name) : nullptr;
}

ZA_Spell* ZA_Spell::CreateByName(std::string_view name) {
  return ZA_ActionCreator::Get() ? ZA_ActionCreator::Get()->CreateSpell(name) : nullptr;
}

ZA_Spell* ZA_Spell::CreateByProcName(std::string_view key) {
  return ZA_ActionCreator::Get() ? ZA_ActionCreator::Get()->CreateSpellByProcName(key) : nullptr;
}

int8_t ZA_Spell::GetArgKind() const {
  return spellData_ ? static_cast<int8_t>(spellData_->argKind) : ZA_ActionArg::kNone;
}
