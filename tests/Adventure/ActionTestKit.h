#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionProc.h"
#include "Adventure/ZA_AdventureRules.h"
#include "Adventure/ZA_LivingObject.h"

// The action tests' rules context: procedures that log their uses as
// "key(owner id,action name,argument kind)" registered under the keys a
// test names.
class ActionTestProc : public ZA_ActionProc {
 public:
  ActionTestProc(std::string key, std::vector<std::string>* log) : key_(std::move(key)), log_(log) {}
  void Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) override {
    log_->push_back(key_ + "(" + std::to_string(owner ? owner->GetId() : 0) + "," + action.GetName() + "," +
                    std::to_string(arg.GetKind()) + ")");
  }
  int32_t TypeCode() const override { return 77; }

 private:
  std::string key_;
  std::vector<std::string>* log_;
};

struct ActionTestRules {
  explicit ActionTestRules(std::initializer_list<const char*> keys) {
    for (const char* k : keys) rules.Procedures().Register(k, std::make_unique<ActionTestProc>(k, &uses));
  }
  std::vector<std::string> uses;
  ZA_AdventureRules rules;
};
