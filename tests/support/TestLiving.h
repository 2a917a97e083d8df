#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_ServerServices.h"
#include "packet/pck_writer.h"

// A living object with lists of chosen capacities, a settable name and
// kind, and a log of the virtual operations that tests watch ("SetDead",
// "Die", "RecalcArmour", and the player's "SendMove(d,x,y)").
class TestLiving : public ZA_LivingObject {
 public:
  explicit TestLiving(uint32_t id, std::string name = "living", int16_t items = 8, int16_t skills = 8,
                      int16_t spells = 8)
      : ZA_LivingObject(id), name(std::move(name)) {
    if (items >= 0) SetInventory(std::make_unique<ZA_SlotList<ZA_ItemObject>>(items));
    if (skills >= 0) SetSkillList(std::make_unique<ZA_SlotList<ZA_Skill>>(skills));
    if (spells >= 0) SetSpellList(std::make_unique<ZA_SlotList<ZA_Spell>>(spells));
  }

  const char* GetName() const override { return name.c_str(); }
  const char* GetDisplayName() const override { return name.c_str(); }
  bool IsMonster() const override { return monster; }
  uint32_t GetSpriteNumber() const override { return sprite; }
  // A creature's record: the common 13 bytes and one byte 0.
  void WriteDrawRecord(pck_writer& record) const override {
    ZA_Object::WriteDrawRecord(record);
    record.PutU8(0);
  }
  void SetDead() override {
    log.push_back("SetDead");
    ZA_LivingObject::SetDead();
  }
  void Die() override {
    log.push_back("Die");
    ZA_LivingObject::Die();
  }
  void RecalcArmour() override { log.push_back("RecalcArmour"); }
  // The player's step is what its 0x0B will carry (direction and the cell
  // left); everyone else's is the base 0x0C.
  void SendMoveObject(uint16_t x, uint16_t y, int8_t direction) const override {
    if (ZA_IsPlayerObject(this))
      log.push_back("SendMove(" + std::to_string(direction) + "," + std::to_string(x) + "," + std::to_string(y) + ")");
    else
      ZA_LivingObject::SendMoveObject(x, y, direction);
  }
  using ZA_LivingObject::SetActivity;

  // HP and MP at their maxima.
  void Fill(int32_t maxHP, int32_t maxMP = 0) {
    SetMaxHP(maxHP);
    SetMaxMP(maxMP);
    SetHP(maxHP, false);
    SetMP(maxMP);
  }

  std::string name;
  bool monster = true;
  uint32_t sprite = 7;
  mutable std::vector<std::string> log;
};
