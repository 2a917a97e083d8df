#pragma once
#include <memory>
#include <string_view>

#include "Adventure/ZA_ActPatternTable.h"
#include "Adventure/ZA_ActionArg.h"
#include "Adventure/ZA_ActionProcRegistry.h"
#include "Adventure/ZA_CureSpellTable.h"
#include "Adventure/ZA_MerchantMenus.h"
#include "Adventure/ZA_Pursuit.h"
#include "core/LObject.h"

class ZA_ActPattern;
class ZA_Object;

// The rules context of one adventure: what the definition tables need to
// turn their rows into working skills and spells, the behaviour pattern
// table and the character dialogs. The local server owns it and destroys it after the definition
// tables (their rows point into the procedure registry); tests make their
// own.
//
// The pattern records' actions point into the definition tables' rows and
// the monsters' patterns point to the records, so the server's teardown
// goes: monsters, then ClearPatterns, then the definition tables, then this
// context.
class ZA_AdventureRules : public Singleton<ZA_AdventureRules> {
 public:
  ZA_AdventureRules() = default;
  ~ZA_AdventureRules() = default;

  ZA_ActionProcRegistry& Procedures() { return procedures_; }
  ZA_ActPatternTable& Patterns() { return patterns_; }
  // The records and the cure spells, both pointing into the definitions.
  void ClearPatterns() {
    patterns_.Clear();
    cureSpells_.reset();
  }
  ZA_CureSpellTable* GetCureSpells() const { return cureSpells_.get(); }
  void SetCureSpells(std::unique_ptr<ZA_CureSpellTable> table) { cureSpells_ = std::move(table); }
  // The argument of every script use that aims at nothing; one per context.
  ZA_NoActionArg& NoTarget() { return noTarget_; }
  // The four merchant menus and the current one.
  ZA_MerchantMenus& Merchants() { return merchants_; }
  // The character dialogs and their pages.
  ZA_Pursuit& Pursuit() { return pursuit_; }

  // The procedure of a key from the current context, or null when there is
  // no context or the key names no procedure.
  static ZA_ActionProc* FindProcedure(std::string_view key);
  // A new, unstarted pattern of the current context's record of that name,
  // its home the object's cell; null without a context or such a record.
  static std::unique_ptr<ZA_ActPattern> CreatePattern(std::string_view name, const ZA_Object& object);

 private:
  ZA_ActionProcRegistry procedures_;
  ZA_ActPatternTable patterns_;
  std::unique_ptr<ZA_CureSpellTable> cureSpells_;
  ZA_NoActionArg noTarget_;
  ZA_MerchantMenus merchants_;
  ZA_Pursuit pursuit_;
};
