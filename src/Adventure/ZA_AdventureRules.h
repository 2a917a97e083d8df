#pragma once
#include "Adventure/ZA_ActionProcRegistry.h"
#include "core/LObject.h"

// The rules context of one adventure: what the definition tables need to
// turn their rows into working skills and spells. The local server owns it
// and destroys it after the definition tables (their rows point into the
// procedure registry); tests make their own.
class ZA_AdventureRules : public Singleton<ZA_AdventureRules> {
 public:
  ZA_AdventureRules() = default;
  ~ZA_AdventureRules() = default;

  ZA_ActionProcRegistry& Procedures() { return procedures_; }

  // The procedure of a key from the current context, or null when there is
  // no context or the key names no procedure.
  static ZA_ActionProc* FindProcedure(std::string_view key);

 private:
  ZA_ActionProcRegistry procedures_;
};
