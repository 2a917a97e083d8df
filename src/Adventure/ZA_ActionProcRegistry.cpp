// The procedure registry: lookup by exact key, making on first use.
#include "Adventure/ZA_ActionProcRegistry.h"

#include "Adventure/ZA_CreateSpellProc.h"
#include "Adventure/ZA_CureSpellProcs.h"
#include "Adventure/ZA_DamageSkillProcs.h"
#include "Adventure/ZA_SenseProcs.h"
#include "Adventure/ZA_SneakMoveProc.h"
#include "Adventure/ZA_SkillProcs.h"
#include "Adventure/ZA_SpellProcs.h"
#include "Adventure/ZA_SpellSkillProcs.h"
#include "Adventure/ZA_TimedSpellProcs.h"

// Reserves room for 32 entries in each parallel vector. Growth past that moves only the
// unique_ptrs, so a procedure pointer handed out earlier stays valid.
ZA_ActionProcRegistry::ZA_ActionProcRegistry() {
  keys_.reserve(32);
  procs_.reserve(32);
}

ZA_ActionProcRegistry::~ZA_ActionProcRegistry() = default;

ZA_ActionProc* ZA_ActionProcRegistry::Get(std::string_view key) {
  // A linear scan in insertion order. The first entry whose key matches byte for byte decides; a
  // stored procedure is returned at once.
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) {
      if (procs_[i]) return procs_[i].get();
      break;
    }
  // Reached when no stored entry answers. For an unknown key Create stores nothing, so every later
  // Get of that key repeats both this scan and the known-key scan.
  return Create(key);
}

// Returns the first stored entry for the key. Register relies on it to refuse a key that already
// has a procedure.
ZA_ActionProc* ZA_ActionProcRegistry::Find(std::string_view key) const {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) return procs_[i].get();
  return nullptr;
}

// Create does not look for an existing entry; Get calls it only after its own scan found none.
ZA_ActionProc* ZA_ActionProcRegistry::Create(std::string_view key) {
  std::unique_ptr<ZA_ActionProc> proc = MakeKnown(key);
  if (!proc) return nullptr;
  // The key is copied into a std::string, so the caller's view need not outlive the call.
  // Appending the key and then the procedure keeps index i pointing at the same pair in both
  // vectors.
  keys_.emplace_back(key);
  procs_.push_back(std::move(proc));
  return procs_.back().get();
}

// A null procedure or a taken key returns null. The refused unique_ptr then goes out of scope and
// deletes the procedure. A registered key need not be a known one: Get finds it by the scan before
// Create is tried.
ZA_ActionProc* ZA_ActionProcRegistry::Register(std::string_view key, std::unique_ptr<ZA_ActionProc> proc) {
  if (!proc || Find(key)) return nullptr;
  keys_.emplace_back(key);
  procs_.push_back(std::move(proc));
  return procs_.back().get();
}

namespace {

// One instantiation per procedure class gives a plain function pointer, so the key table below can
// be a constexpr array.
template <class P>
std::unique_ptr<ZA_ActionProc> ActionProcMake() {
  return std::make_unique<P>();
}

// One row of the known-key table: the exact key text and the function that makes its class.
struct ActionProcKnownKey {
  const char* key;
  // Makes the key's procedure class.
  std::unique_ptr<ZA_ActionProc> (*make)();
};

// The order is the order keys are compared in. "QuadAttackSKill" is spelled
// so by the data; "QuadAttackSkill" is no key.
constexpr ActionProcKnownKey kActionProcKnownKeys[ZA_ActionProcRegistry::kKnownKeyCount] = {
    {"PlainAttackSkill", &ActionProcMake<ZA_PlainAttackSkillProc>},
    {"WindBladeSkill", &ActionProcMake<ZA_WindBladeSkillProc>},
    {"MegaBladeSkill", &ActionProcMake<ZA_MegaBladeSkillProc>},
    {"MadSoulAttackSkill", &ActionProcMake<ZA_MadSoulAttackSkillProc>},
    {"FreezeSkill", &ActionProcMake<ZA_FreezeSkillProc>},
    {"RemoveFreezeSkill", &ActionProcMake<ZA_RemoveFreezeSkillProc>},
    {"PhysicalImmortalSkill", &ActionProcMake<ZA_PhysicalImmortalSkillProc>},
    {"QuadAttackSKill", &ActionProcMake<ZA_QuadAttackSkillProc>},
    {"TwistStabSkill", &ActionProcMake<ZA_TwistStabSkillProc>},
    {"SenseMonsterSkill", &ActionProcMake<ZA_SenseMonsterSkillProc>},
    {"BackStabSkill", &ActionProcMake<ZA_BackStabSkillProc>},
    {"KillerInstinctSkill", &ActionProcMake<ZA_KillerInstinctSkillProc>},
    {"KickSkill", &ActionProcMake<ZA_KickSkillProc>},
    {"SneakMoveSkill", &ActionProcMake<ZA_SneakMoveSkillProc>},
    {"PoisonAttackSkill", &ActionProcMake<ZA_PoisonAttackSkillProc>},
    {"SideKick2Skill", &ActionProcMake<ZA_SideKick2SkillProc>},
    {"FreezeAttackSkill", &ActionProcMake<ZA_FreezeAttackSkillProc>},
    {"MagicAttackSkill", &ActionProcMake<ZA_MagicAttackSkillProc>},
    {"BloodTransferSkill", &ActionProcMake<ZA_BloodTransferSkillProc>},
    {"HealSelfSpell", &ActionProcMake<ZA_HealSelfSpellProc>},
    {"AttackSpell", &ActionProcMake<ZA_AttackSpellProc>},
    {"CreateSpell", &ActionProcMake<ZA_CreateSpellProc>},
    {"TransSpell", &ActionProcMake<ZA_TransSpellProc>},
    {"EnergyDrainSpell", &ActionProcMake<ZA_EnergyDrainSpellProc>},
    {"ImmortalSpell", &ActionProcMake<ZA_ImmortalSpellProc>},
    {"ReflectDamageSpell", &ActionProcMake<ZA_ReflectDamageSpellProc>},
    {"DistantAttackSpell", &ActionProcMake<ZA_DistantAttackSpellProc>},
    {"CurseSpell", &ActionProcMake<ZA_CurseSpellProc>},
    {"BlindSpell", &ActionProcMake<ZA_BlindSpellProc>},
    {"SleepSpell", &ActionProcMake<ZA_SleepSpellProc>},
    {"PoisonSpell", &ActionProcMake<ZA_PoisonSpellProc>},
    {"ArmageddonSpell", &ActionProcMake<ZA_ArmageddonSpellProc>},
    {"HealSpell", &ActionProcMake<ZA_HealSpellProc>},
    {"RemoveCurseSpell", &ActionProcMake<ZA_RemoveCurseSpellProc>},
    {"BlessSpell", &ActionProcMake<ZA_BlessSpellProc>},
    {"CurePoisonSpell", &ActionProcMake<ZA_CurePoisonSpellProc>},
    {"ShieldSpell", &ActionProcMake<ZA_ShieldSpellProc>},
    {"ReflectSpell", &ActionProcMake<ZA_ReflectSpellProc>},
    {"RecoverSpell", &ActionProcMake<ZA_RecoverSpellProc>},
    {"RemoveSleepSpell", &ActionProcMake<ZA_RemoveSleepSpellProc>},
    {"RemoveFreezeSelfSpell", &ActionProcMake<ZA_RemoveFreezeSelfSpellProc>},
    {"CureBlindSpell", &ActionProcMake<ZA_CureBlindSpellProc>},
    {"StunSpell", &ActionProcMake<ZA_StunSpellProc>},
    {"SkillPoisonSpell", &ActionProcMake<ZA_SkillPoisonSpellProc>},
    {"SkillSleepSpell", &ActionProcMake<ZA_SkillSleepSpellProc>},
    {"SkillFreezeSpell", &ActionProcMake<ZA_SkillFreezeSpellProc>},
    {"FreezeSpell", &ActionProcMake<ZA_FreezeSpellProc>},
    {"PhysicalImmortalSpell", &ActionProcMake<ZA_PhysicalImmortalSpellProc>},
};

}  // namespace

const char* ZA_ActionProcRegistry::KnownKey(int32_t index) {
  // Valid indices are 0 to kKnownKeyCount - 1; for example -1 or 48 gives null.
  if (index < 0 || index >= kKnownKeyCount) return nullptr;
  return kActionProcKnownKeys[index].key;
}

int32_t ZA_ActionProcRegistry::KnownKeyIndex(std::string_view key) {
  // The comparison is an exact, case-sensitive match against the table's C strings, and the first
  // match wins. "QuadAttackSkill" gives -1, since the table spells it "QuadAttackSKill".
  for (int32_t i = 0; i < kKnownKeyCount; ++i)
    if (key == kActionProcKnownKeys[i].key) return i;
  return -1;
}

std::unique_ptr<ZA_ActionProc> ZA_ActionProcRegistry::MakeKnown(std::string_view key) {
  const int32_t index = KnownKeyIndex(key);
  if (index < 0) return nullptr;
  // Each call makes a fresh, default-constructed object of the class listed for the key. Ownership
  // passes to the caller.
  return kActionProcKnownKeys[index].make();
}
