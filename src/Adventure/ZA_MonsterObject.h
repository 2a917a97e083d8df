#pragma once
#include <cstdint>

#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_MonsterData.h"

// A monster of the adventure world: a living object whose names, picture,
// hit points, mana, level, armour, natures and damage come from one
// definition of the monster table. It holds one skill slot with the basic
// attack and no inventory or spell list.
//
// When its hit points run out while its group has other members it is
// stunned instead of dying. When it dies it leaves its map, loses its
// timers and deletes itself, which takes it out of its group, the group
// table and the manager. Monsters live on the heap, made by the manager.
class ZA_MonsterObject : public ZA_LivingObject {
 public:
  static constexpr uint32_t kSpriteBase = 0x4000;
  static constexpr uint32_t kMonsterTargetClass = 1;
  static constexpr uint32_t kUserTargetClass = 4;
  // The group sizes asked for when the hit points run out.
  static constexpr int32_t kMaxGroupMembers = 1024;

  // definition must not be null and must outlive the monster.
  ZA_MonsterObject(uint32_t id, const ZA_MonsterData* definition);
  ~ZA_MonsterObject() override;

  const ZA_MonsterData* GetDefinition() const { return definition_; }

  const char* GetName() const override { return definition_->name.c_str(); }
  const char* GetDisplayName() const override { return definition_->displayName.c_str(); }
  uint32_t GetSpriteNumber() const override { return (definition_->spriteNumber + kSpriteBase) & 0xFFFF; }
  // The common record and one byte 0; nothing while hidden.
  void WriteDrawRecord(pck_writer& record) const override;

  bool IsMonster() const override { return true; }
  // Off the map, every timer killed, deleted: nothing may use the monster
  // after this.
  void Die() override;
  // One of the definition's nine damage steps, drawn on every call.
  int32_t GetAttackPower() const override;
  int32_t ScaleByIntelligence(int32_t value) const override { return value; }
  int32_t GetRatingA() const override { return 100; }
  int32_t GetRatingC() const override { return definition_->ratingC; }
  int32_t GetRatingD() const override { return definition_->ratingD; }
  // The definition's armour plus the adjustment of the timed effects.
  void RecalcArmour() override;
  void OnHPExhausted() override;

 private:
  const ZA_MonsterData* definition_;
};
