#pragma once
#include <string_view>

class ZA_Skill;
class ZA_Spell;

// A maker of skills and spells by name that a test publishes in place of the
// definition tables: while one is published, ZA_Skill::CreateByName and the
// spell makers ask it; without one they make actions from the tables. What
// a creator makes belongs to the caller.
class ZA_ActionCreator {
 public:
  virtual ~ZA_ActionCreator() = default;
  virtual ZA_Skill* CreateSkill(std::string_view name) = 0;
  virtual ZA_Spell* CreateSpell(std::string_view name) = 0;
  virtual ZA_Spell* CreateSpellByProcName(std::string_view key) = 0;

  // The published creator, or null.
  static ZA_ActionCreator* Get();
  // Publishes a creator (null: none) and returns the one it replaces.
  static ZA_ActionCreator* Set(ZA_ActionCreator* creator);
};
