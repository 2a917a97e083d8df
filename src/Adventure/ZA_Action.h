#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "Adventure/ZA_ActionArg.h"
#include "Adventure/ZA_ActionData.h"
#include "Adventure/ZA_Storable.h"

class ZA_LivingObject;
class ZA_MapObjectIterator;

// A skill or spell that a living object owns: it points to its definition
// row (shared, never deleted here) and to its owner, which the living
// object's lists set when they place it and clear when they take it out.
// Its record is empty: owners save their actions by name and slot.
//
// Beside the use itself it holds what the effect procedures share: the map
// query of the definition's area, and the motion, effect and sound packets
// a use shows.
class ZA_Action : public ZA_IStorable {
 public:
  explicit ZA_Action(const ZA_ActionData* data) : data_(data) {}
  ZA_Action(const ZA_Action&) = delete;
  ZA_Action& operator=(const ZA_Action&) = delete;

  // The kind of argument a use takes: none for skills.
  virtual int8_t GetArgKind() const { return ZA_ActionArg::kNone; }
  // Runs the definition's effect procedure for the owner with the argument
  // (the caller's). A definition without a procedure does nothing.
  virtual void Use(ZA_ActionArg& arg);
  virtual bool CanUse() const { return true; }

  // A new argument of the kind a use takes, or null for a kind that has no
  // argument class.
  std::unique_ptr<ZA_ActionArg> CreateArg() const;

  // The map query of the definition's area around the user's cell (or the
  // given cell), or null when the area reaches nothing or the user is on no
  // map. The caller owns it.
  std::unique_ptr<ZA_MapObjectIterator> QueryTargets(const ZA_LivingObject& user, int32_t x, int32_t y) const;
  // Whether a cell may be aimed at; always for an action with an argument.
  bool IsTargetInRange(const ZA_LivingObject& user, int32_t x, int32_t y) const;

  // The motion the user plays: a human's job's own, otherwise the
  // definition's.
  uint8_t GetUseMotion(const ZA_LivingObject& user) const;
  // Motion (0x1A) on the user; nothing for motion 0.
  void SendUseMotion(const ZA_LivingObject& user) const;
  // Effects (0x29) on a target and its source; nothing when both are 0.
  void SendTargetEffect(uint32_t targetId, uint32_t sourceId) const;
  // The target effect (0x29) on a cell.
  void SendCellEffect(uint16_t x, uint16_t y) const;
  // The sound (0x19).
  void SendUseSound() const;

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

  // A new skill of the first row of the skill table with that name, or
  // null; the caller owns it.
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

  // A new spell of the first row of the spell table with that name, or
  // null; the caller owns it.
  static ZA_Spell* CreateByName(std::string_view name);
  // The spell named by the first row whose procedure has that key, or null.
  static ZA_Spell* CreateByProcName(std::string_view key);

  int8_t GetArgKind() const override;
  // The cast lines the client asks for: the definition's, changed by a
  // staff in the owner's weapon slot, never below 0.
  int32_t GetCastLines() const;

  const ZA_SpellData* GetSpellData() const { return spellData_; }
  int32_t GetSlot() const { return slot_; }
  void SetSlot(int32_t slot) { slot_ = slot; }

 private:
  const ZA_SpellData* spellData_;
  int32_t slot_ = -1;
};
