#pragma once
#include <cstdint>
#include <string>

#include "Adventure/ZA_Storable.h"

// The definition rows of skills and spells: shared, read-only data that
// every skill or spell made from a row points to. The tables that own and
// load them build on these classes.
class ZA_ActionData : public ZA_IStorable {
 public:
  ZA_ActionData() = default;
  ZA_ActionData(const ZA_ActionData&) = delete;
  ZA_ActionData& operator=(const ZA_ActionData&) = delete;

  uint16_t icon = 0;
  // The key by which skills and spells are made and saved.
  std::string name;
};

class ZA_SkillData : public ZA_ActionData {};

class ZA_SpellData : public ZA_ActionData {
 public:
  // The kind of argument a cast takes (1 to 8; 2 a target, 5 none).
  uint8_t argKind = 5;
  int32_t power = 0;
  // 1: a cast at a living object makes it the caster's attack target.
  uint8_t hostile = 0;
  // What the client shows when it asks for the spell's argument.
  std::string prompt;
};
