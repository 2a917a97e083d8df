// The rules context and the lookups of the current context: effect
// procedures by key, behaviour patterns by name.
#include "Adventure/ZA_AdventureRules.h"

#include "Adventure/ZA_NewActPattern.h"

ZA_ActionProc* ZA_AdventureRules::FindProcedure(std::string_view key) {
  ZA_AdventureRules* rules = GetInstance();
  return rules ? rules->Procedures().Get(key) : nullptr;
}

std::unique_ptr<ZA_ActPattern> ZA_AdventureRules::CreatePattern(std::string_view name, const ZA_Object& object) {
  ZA_AdventureRules* rules = GetInstance();
  if (!rules) return nullptr;
  return rules->Patterns().CreatePattern(name, object);
}
