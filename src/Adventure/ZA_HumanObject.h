#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "Adventure/ZA_EquipmentSet.h"
#include "Adventure/ZA_HumanData.h"
#include "Adventure/ZA_LivingObject.h"

class ZA_EquipObject;
class ZA_User;

// A human of the adventure world: the player's own character or one of the
// other characters of the starting character file. On top of the living
// object it has a name, nation, gender, class, hair and colour, five base
// statistics, base maxima of HP and MP, level-up points, money and the
// fourteen worn slots, whose bonuses its effective values add. Only the
// player's human has a user, which is also its observer.
//
// Worn pieces belong to the human while they are worn: whatever is still
// worn when it goes is deleted with it.
class ZA_HumanObject : public ZA_LivingObject {
 public:
  static constexpr int16_t kInventorySlots = 59;
  static constexpr int16_t kSkillSlots = 72;
  static constexpr int16_t kSpellSlots = 72;
  static constexpr int16_t kMinStat = 1;
  static constexpr int16_t kMaxStat = 215;
  static constexpr int16_t kMaxLevelUpPoints = 200;
  static constexpr size_t kNameBytes = 32;
  // A human is a target of class 4.
  static constexpr uint32_t kHumanTargetClass = 4;
  // Classes with rules of their own.
  static constexpr uint8_t kMonkClass = 5;
  static constexpr uint8_t kClassCount = 6;

  // Value kinds told to the observer.
  static constexpr uint8_t kValueStrength = 0;
  static constexpr uint8_t kValueDexterity = 1;
  static constexpr uint8_t kValueIntelligence = 2;
  static constexpr uint8_t kValueConstitution = 3;
  static constexpr uint8_t kValueWisdom = 4;
  static constexpr uint8_t kValueNameOrMoney = 5;
  static constexpr uint8_t kValueLevelUpPoints = 6;
  // Profile kinds told to the observer.
  static constexpr uint8_t kProfileNation = 0;
  static constexpr uint8_t kProfileGender = 1;
  static constexpr uint8_t kProfileClass = 2;
  static constexpr uint8_t kProfileHair = 3;
  static constexpr uint8_t kProfileColor = 4;

  // Only the human registry makes humans, with a fresh id. The record's
  // equipment, inventory, skills and spells are made by name; what cannot
  // be made or placed is dropped.
  ZA_HumanObject(uint32_t id, const ZA_HumanData& record);
  ~ZA_HumanObject() override;

  // The class name of a class byte, "" for one of 6 or more; the gender
  // name of 0 or 1, "" otherwise.
  static const char* ClassName(uint8_t charClass);
  static const char* GenderName(int32_t gender);

  // ---- the world object ----
  // The living object's lists, then the human's own body (see
  // ZA_HumanObjectRecord.cpp).
  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;
  const char* GetName() const override { return name_; }
  const char* GetDisplayName() const override { return name_; }
  // Sends 0x33 and adds nothing to the caller's record.
  void WriteDrawRecord(pck_writer& record) const override;
  void SendDraw() const override { SendDrawHuman(); }

  // ---- the living object ----
  bool IsMonster() const override { return false; }
  // A played human runs no behaviour pattern.
  void StartPattern() override;
  void StopActivity() override;
  // A human nobody watches leaves its map when it dies.
  void Die() override;
  // The base maxima; setting one recomputes the maximum with the equipment.
  void SetMaxHP(int32_t value) override;
  int32_t GetMaxHP() const override { return baseMaxHP_; }
  void SetMaxMP(int32_t value) override;
  int32_t GetMaxMP() const override { return baseMaxMP_; }
  int32_t GetAttackPower() const override;
  int32_t ScaleByIntelligence(int32_t value) const override;
  int32_t ScaleByWisdom(int32_t value) const override;
  int32_t GetRatingA() const override { return 100; }
  int32_t GetRatingC() const override { return 0; }
  int32_t GetRatingD() const override { return equipment_->GetLastTotal(); }
  void RecalcArmour() override;
  // Packet 0x34.
  void SendProfile() override;
  // With company the human falls into a coma instead of dying.
  void OnHPExhausted() override;
  // The player's human tells its user: its own step goes out as 0x0B and
  // a cancelled cast as 0x48; any other human steps as the base 0x0C.
  void SendMoveObject(uint16_t x, uint16_t y, int8_t direction) const override;
  void CancelCasting() override;

  // ---- the user ----
  // The user is also the observer; null detaches both.
  void SetUser(ZA_User* user);
  ZA_User* GetUser() const { return user_; }

  // ---- name, looks, statistics ----
  // Keeps at most 31 bytes, cut on a character boundary.
  void SetName(std::string_view name);
  void SetNation(uint8_t nation);
  void SetGender(uint8_t gender);
  void SetClass(uint8_t charClass);
  void SetHair(uint16_t hair);
  void SetColor(uint8_t color);
  uint8_t GetNation() const { return nation_; }
  uint8_t GetGender() const { return gender_; }
  uint8_t GetClass() const { return class_; }
  uint16_t GetHair() const { return hair_; }
  uint8_t GetColor() const { return color_; }

  // 1 to 215 is stored and reported; anything else is ignored.
  void SetStrength(int16_t value);
  void SetDexterity(int16_t value);
  void SetIntelligence(int16_t value);
  void SetConstitution(int16_t value);
  void SetWisdom(int16_t value);
  uint8_t GetBaseStrength() const { return strength_; }
  uint8_t GetBaseDexterity() const { return dexterity_; }
  uint8_t GetBaseIntelligence() const { return intelligence_; }
  uint8_t GetBaseConstitution() const { return constitution_; }
  uint8_t GetBaseWisdom() const { return wisdom_; }
  // Base plus the worn bonuses, kept to 16 bits.
  int16_t GetStrength() const;
  int16_t GetDexterity() const;
  int16_t GetIntelligence() const;
  int16_t GetConstitution() const;
  int16_t GetWisdom() const;

  // Clamped to 0..200.
  void SetLevelUpPoints(int16_t points);
  uint16_t GetLevelUpPoints() const { return levelUpPoints_; }
  void SetMoney(uint32_t money);
  uint32_t GetMoney() const { return money_; }

  // ---- equipment ----
  ZA_EquipObject* GetEquipment(int8_t slot) const { return equipment_->GetSlot(slot); }
  const ZA_EquipmentSet& GetEquipmentSet() const { return *equipment_; }
  // The first wearing rule the piece breaks, told to the observer as
  // message type 3 when notify is set; true when it breaks none. A taken
  // slot is no rule.
  bool CheckWearingRules(const ZA_EquipObject& piece, bool notify) const;
  // True when worn: the human then owns the piece. On false the caller
  // keeps it; a refusal by a rule is told when notify is set, a taken slot
  // or a kind that does not fit is refused silently.
  bool PutOnEquipment(ZA_EquipObject* piece, bool notify);
  // The piece taken off (its owner cleared, now the caller's), or null.
  ZA_EquipObject* TakeOffEquipment(int8_t slot);
  void RecalcMaxHP();
  void RecalcMaxMP();
  // 2 when a draw below 100 falls under the effective dexterity, else 1.
  int32_t RollCritical() const;

  // ---- packets ----
  // Packet 0x33: the human on the map with the looks of what it wears.
  void SendDrawHuman() const;

 private:
  void ReportValue(uint8_t kind) const;
  void ReportProfile(uint8_t kind) const;
  // Sends 0x33 when the human stands in view.
  void SendDrawIfInView() const;
  // The bonuses of a piece that went on or came off.
  void ApplyPieceChange(const ZA_EquipObject& piece, int8_t slot, bool on);
  void ApplyNatureItem(const ZA_EquipObject& piece, bool on);
  void CreateFromRecord(const ZA_HumanData& record);

  char name_[kNameBytes] = {};
  uint8_t nation_ = 0;
  uint8_t gender_ = 0;
  uint8_t class_ = 0;
  uint16_t hair_ = 0;
  uint8_t color_ = 0;
  uint8_t strength_ = 0;
  uint8_t dexterity_ = 0;
  uint8_t intelligence_ = 0;
  uint8_t wisdom_ = 0;
  uint8_t constitution_ = 0;
  // The record's first hit and mana numbers, kept as they came.
  int32_t firstHit_ = 0;
  int32_t firstMana_ = 0;
  int32_t baseMaxHP_ = 0;
  int32_t baseMaxMP_ = 0;
  uint16_t levelUpPoints_ = 0;
  uint32_t money_ = 0;
  std::unique_ptr<ZA_EquipmentSet> equipment_;
  ZA_User* user_ = nullptr;
};
