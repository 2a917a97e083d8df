#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "Adventure/ZA_ActPatternData.h"
#include "Adventure/ZA_ActionArg.h"

class ZA_Spell;

// The spells a data-driven monster casts on itself against its ailments,
// one row per despell flag in the record's order, made once from the spell
// table (a name the table lacks leaves its place empty). The spells point
// into the spell definitions, so the table goes before them. It also keeps
// the one argument of each kind that every pattern's action uses.
class ZA_CureSpellTable {
 public:
  static constexpr int32_t kMaxCures = 4;

  struct Row {
    uint32_t stateFlag = 0;
    int32_t spelledSlot = 0;
    // Curse and sleep pick the cure whose power equals the effect's value.
    bool byPower = false;
    std::array<std::unique_ptr<ZA_Spell>, kMaxCures> spells;
  };

  ZA_CureSpellTable();
  ~ZA_CureSpellTable();
  ZA_CureSpellTable(const ZA_CureSpellTable&) = delete;
  ZA_CureSpellTable& operator=(const ZA_CureSpellTable&) = delete;

  const Row& GetRow(int32_t ailment) const { return rows_[static_cast<size_t>(ailment)]; }

  ZA_TargetActionArg& TargetArg() { return targetArg_; }

 private:
  std::array<Row, ZA_ActPatternData::kAilments> rows_;
  ZA_TargetActionArg targetArg_;
};

// Builds the current rules context's table once; later calls keep it.
void ZA_BuildCureSpellTable();
