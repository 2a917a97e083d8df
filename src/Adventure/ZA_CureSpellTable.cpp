// The cure spells of the data-driven monsters and the shared action
// arguments.
#include "Adventure/ZA_CureSpellTable.h"

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_AdventureRules.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_PatternTexts.h"

namespace {

// The constant form of a Row, copied field by field into the table by the constructor; a null
// entry in names leaves that cure place empty.
struct CureRowSource {
  uint32_t stateFlag;
  int32_t spelledSlot;
  bool byPower;
  const char* names[ZA_CureSpellTable::kMaxCures];
};

// In the order of the record's despell flags.
constexpr CureRowSource kCureRowSources[ZA_ActPatternData::kAilments] = {
    {ZA_LivingObject::kCursed, 2, true,
     {za_texts::kCurseCure1, za_texts::kCurseCure2, za_texts::kCurseCure3, za_texts::kCurseCure4}},
    {ZA_LivingObject::kAsleep, 5, true, {za_texts::kSleepCure1, za_texts::kSleepCure2, nullptr, nullptr}},
    {ZA_LivingObject::kFrozen, 6, false, {za_texts::kFrozenCure, nullptr, nullptr, nullptr}},
    {ZA_LivingObject::kPoisoned, 1, false, {za_texts::kPoisonCure, nullptr, nullptr, nullptr}},
    {ZA_LivingObject::kBlind, 4, false, {za_texts::kBlindCure, nullptr, nullptr, nullptr}},
};

}  // namespace

// Row r is filled from kCureRowSources[r], and both arrays have kAilments entries, so a row's
// index is its despell flag's index. Each row owns the spells that CreateByName returns through
// its unique_ptr places.
ZA_CureSpellTable::ZA_CureSpellTable() {
  for (size_t r = 0; r < rows_.size(); ++r) {
    const CureRowSource& source = kCureRowSources[r];
    rows_[r].stateFlag = source.stateFlag;
    rows_[r].spelledSlot = source.spelledSlot;
    rows_[r].byPower = source.byPower;
    // Only non-null names are looked up. For example, the sleep row fills places 0 and 1 and
    // leaves 2 and 3 empty, and the frozen row fills place 0 only.
    for (size_t i = 0; i < kMaxCures; ++i)
      if (source.names[i]) rows_[r].spells[i].reset(ZA_Spell::CreateByName(source.names[i]));
  }
}

// This is defaulted here rather than in the header, where ZA_Spell is only declared, because
// destroying the rows' unique_ptr<ZA_Spell> needs the complete type.
ZA_CureSpellTable::~ZA_CureSpellTable() = default;

void ZA_BuildCureSpellTable() {
  // Nothing is built without a rules instance. A table that is already set is kept, so repeated
  // calls create no new spells.
  if (ZA_AdventureRules* rules = ZA_AdventureRules::GetInstance(); rules && !rules->GetCureSpells())
    rules->SetCureSpells(std::make_unique<ZA_CureSpellTable>());
}
