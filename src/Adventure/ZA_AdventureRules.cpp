// The rules context and the procedure lookup the definition tables use.
#include "Adventure/ZA_AdventureRules.h"

ZA_ActionProc* ZA_AdventureRules::FindProcedure(std::string_view key) {
  ZA_AdventureRules* rules = GetInstance();
  return rules ? rules->Procedures().Get(key) : nullptr;
}
