/*
 * Provides test doubles for skills and spells. FakeActionBook registers itself as the global
 * action creator while it lives and restores the previous creator when destroyed, so books must be
 * destroyed in the reverse order of their creation. It owns the named data and builds FakeSkill
 * and FakeSpell objects that point at that data. Every action it makes shares its FakeActionLog,
 * so each Use adds one line to uses and then calls the test's onUse hook.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionCreator.h"

// Skills and spells whose use is logged as "Use(name,kind,target id)" and
// may run a test's hook; FakeActionBook publishes itself as the creator of
// actions by name for its lifetime and makes them from definitions the test
// declares.
struct FakeActionLog {
  std::vector<std::string> uses;
  std::function<void(ZA_Action&, ZA_ActionArg&)> onUse;

  void Record(ZA_Action& action, ZA_ActionArg& arg) {
    uses.push_back(std::string("Use(") + action.GetName() + "," + std::to_string(arg.GetKind()) + "," +
                   std::to_string(arg.GetTargetId()) + ")");
    // The hook runs after the entry is logged, so it already sees that entry in uses.
    if (onUse) onUse(action, arg);
  }
};

template <class Base, class Data>
class FakeAction : public Base {
 public:
  FakeAction(const Data* data, FakeActionLog* log) : Base(data), log_(log) {}
  void Use(ZA_ActionArg& arg) override {
    // With a null log, Use does nothing.
    if (log_) log_->Record(*this, arg);
  }

 private:
  FakeActionLog* log_;
};

using FakeSkill = FakeAction<ZA_Skill, ZA_SkillData>;
using FakeSpell = FakeAction<ZA_Spell, ZA_SpellData>;

class FakeActionBook : public ZA_ActionCreator {
 public:
  FakeActionBook() : previous_(ZA_ActionCreator::Set(this)) {}
  ~FakeActionBook() override { ZA_ActionCreator::Set(previous_); }
  FakeActionBook(const FakeActionBook&) = delete;
  FakeActionBook& operator=(const FakeActionBook&) = delete;

  ZA_SkillData& DeclareSkill(const std::string& name) {
    // Declaring a name again keeps the same data object, so pointers handed out earlier stay
    // valid; for spells, argKind and hostile are reset to the given or default values.
    auto& d = skills_[name];
    if (!d) d = std::make_unique<ZA_SkillData>();
    d->name = name;
    return *d;
  }
  ZA_SpellData& DeclareSpell(const std::string& name, uint8_t argKind = 5, uint8_t hostile = 0) {
    auto& d = spells_[name];
    if (!d) d = std::make_unique<ZA_SpellData>();
    d->name = name;
    d->argKind = argKind;
    d->hostile = hostile;
    return *d;
  }
  // The caller owns the returned action, and it points into data held by the book, so it must not
  // outlive the book.
  FakeSkill* MakeSkill(const std::string& name) { return new FakeSkill(&DeclareSkill(name), &log); }
  FakeSpell* MakeSpell(const std::string& name) { return new FakeSpell(&DeclareSpell(name), &log); }

  ZA_Skill* CreateSkill(std::string_view name) override {
    auto it = skills_.find(std::string(name));
    // A name that was never declared gives nullptr; the lookup needs an exact match.
    return it == skills_.end() ? nullptr : new FakeSkill(it->second.get(), &log);
  }
  ZA_Spell* CreateSpell(std::string_view name) override {
    auto it = spells_.find(std::string(name));
    return it == spells_.end() ? nullptr : new FakeSpell(it->second.get(), &log);
  }
  // Procedure keys are the spell names here.
  ZA_Spell* CreateSpellByProcName(std::string_view key) override { return CreateSpell(key); }

  FakeActionLog log;

 private:
  std::map<std::string, std::unique_ptr<ZA_SkillData>> skills_;
  std::map<std::string, std::unique_ptr<ZA_SpellData>> spells_;
  ZA_ActionCreator* previous_;
};
