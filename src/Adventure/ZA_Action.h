#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "Adventure/ZA_ActionArg.h"
#include "Adventure/ZA_ActionData.h"
#include "Adventure/ZA_Storable.h"

class ZA_LivingObject;

// A skill or spell that a living object owns: it points to its definition
// row (shared, never deleted here) and to its owner, which the living
// object's lists set when they place it and clear when they take it out.
// Its record is empty: owners save their actions by name and slot.
class ZA_Action : public ZA_IStorable {
 public:
  explicit ZA_Action(const ZA_ActionData* data) : data_(data) {}
  ZA_Action(const ZA_Action&) = delete;
  ZA_Action& operator=(const ZA_Action&) = delete;

  // The kind of argument a use takes: none for skills.
  virtual int8_t GetArgKind() const { return ZA_ActionArg::kNone; }
  // Runs the definition's effect procedure for the owner with the argument
  // (the caller's). A definition without a procedure does nothing.
  virtual void Use(ZA_ActionArg& arg) { (void)arg; }
  virtual bool CanUse() const { return true; }

  // A new argument of the kind a use takes, or null for a kind that has no
  // argument class.
  std::unique_ptr<ZA_ActionArg> CreateArg() const;

  const ZA_ActionData* GetData() const { return data_; }
  // The definition's name, "" without one.
  const char* GetName() const { return data_ ? data_->name.c_str() : ""; }
  ZA_LivingObject* GetOwner() const { return owner_; }
  void SetOwner(ZA_LivingObject* owner) { owner_ = owner; }

 private:
  const ZA_ActionData* data_;
  ZA_LivingObject* owner_ = nullptr;
};

class ZA_Skill : public ZA_Action {
 public:
  explicit ZA_Skill(const ZA_SkillData* data) : ZA_Action(data), skillData_(data) {}

  // A new skill of the definition with that name, or null; the caller owns it.
  static ZA_Skill* CreateByName(std::string_view name);

  const ZA_SkillData* GetSkillData() const { return skillData_; }
  int32_t GetSlot() const { return slot_; }
  void SetSlot(int32_t slot) { slot_ = slot; }

 private:
  const ZA_SkillData* skillData_;
  int32_t slot_ = -1;
};

class ZA_Spell : public ZA_Action {
 public:
  explicit ZA_Spell(const ZA_SpellData* data) : ZA_Action(data), spellData_(data) {}

  // A new spell of the definition with that name, or null; the caller owns it.
  static ZA_Spell* CreateByName(std::string_view name);
  // A new spell of the first definition whose procedure has that key, or null.
  static ZA_Spell* CreateByProcName(std::string_view key);

  int8_t GetArgKind() const override;

  const ZA_SpellData* GetSpellData() const { return spellData_; }
  int32_t GetSlot() const { return slot_; }
  void SetSlot(int32_t slot) { slot_ = slot; }

 private:
  const ZA_SpellData* spellData_;
  int32_t slot_ = -1;
};
