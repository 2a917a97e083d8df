#pragma once
#include <cstdint>

class ZA_Action;
class ZA_ActionArg;
class ZA_LivingObject;

// The code behind a skill or spell key: one shared object per key, made and
// deleted by the procedure registry only. The definitions of every skill and
// spell that names the key point to it; a use of the action runs Use with
// the action's owner and the caller's argument.
class ZA_ActionProc {
 public:
  ZA_ActionProc() = default;
  virtual ~ZA_ActionProc() = default;
  ZA_ActionProc(const ZA_ActionProc&) = delete;
  ZA_ActionProc& operator=(const ZA_ActionProc&) = delete;

  // The whole use; the owner may be null for an action nobody holds.
  virtual void Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) {
    (void)owner;
    (void)action;
    (void)arg;
  }
  // The class's fixed number.
  virtual int32_t TypeCode() const { return 0; }
};
