#pragma once
// The entry point shared by the bounded test run and the libFuzzer target of
// the behaviour pattern file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Adventure/ZA_ActPatternTable.h"
#include "support/FakeActions.h"

// Parses arbitrary bytes as "pattern.txt", with a few skills and spells to
// find by name, and checks what every record kept: false on a record that
// breaks a bound of the file's grammar.
inline bool ParsePatternFileForFuzzing(const uint8_t* data, size_t size) {
  FakeActionBook actions;
  for (const char* skill : {"bash", "kick"}) actions.DeclareSkill(skill);
  for (const char* spell : {"fire", "heal"}) actions.DeclareSpell(spell);
  ZA_ActPatternTable table;
  table.ParseAll(std::span<const uint8_t>(data, size));
  constexpr size_t kMax = ZA_ActPatternData::kMaxText;
  for (int32_t i = 0; i < table.Count(); ++i) {
    const ZA_ActPatternData& r = *table.GetAt(i);
    bool ok = r.valid == 1 && r.speed >= ZA_ActPatternData::kMinSpeed && r.name.size() <= kMax &&
              r.initTargetName.size() <= kMax && r.dangerItemName.size() <= kMax && r.dangerMessage.size() <= kMax;
    for (const auto& n : r.dropItemNames) ok = ok && n.size() <= kMax;
    for (const auto& e : r.magicAttacks) ok = ok && e.action != nullptr;
    if (!ok || table.Find(r.name) == nullptr) return false;
  }
  return true;
}
