#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Adventure/ZA_Storable.h"

// One monster definition: the picture, names, level, armour, hit points,
// mana, damage range and natures every monster of its kind is made from.
// Definitions are filled once, by Load from a table row or by ImportTextRow
// from a tab-separated text row, and then only read; monsters point to them.
//
// Many fields are carried through the record and the text row although
// nothing in the game reads them; they keep the authoring format whole.
class ZA_MonsterData : public ZA_IStorable {
 public:
  static constexpr int32_t kDamageSteps = 9;
  // The record without its five texts; each text adds its length.
  static constexpr size_t kFixedRecordBytes = 90;

  ZA_MonsterData() = default;
  explicit ZA_MonsterData(std::string_view row) { ImportTextRow(row); }

  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;
  const char* GetTypeName() const { return "Monster"; }
  // Reads the thirty tab-separated columns of a definition row and returns
  // the rest of the row behind the last one read. A missing column reads
  // as 0 or empty.
  std::string_view ImportTextRow(std::string_view row);

  // Step i runs evenly from minDamage (0) to maxDamage (8).
  void RecalcDamageSteps();

  uint16_t spriteNumber = 0;
  std::string name;
  std::string displayName;
  std::string text4;
  uint32_t value5 = 0;
  uint32_t value6b = 0;
  int32_t levelA = 0;
  int32_t levelB = 0;
  int32_t armour = 0;
  int32_t spareValue = 0;
  uint32_t maxHP = 0;
  uint32_t maxHPSpread = 0;
  uint32_t maxMP = 0;
  uint32_t maxMPSpread = 0;
  uint8_t value10 = 0, value11 = 0, value12 = 0, value13 = 0, value14 = 0;
  uint32_t value15 = 0;
  uint16_t value16 = 0;
  uint32_t value17a = 0;
  uint32_t value17b = 0;
  uint32_t value18 = 0;
  int16_t ratingD = 0;
  int16_t ratingC = 0;
  uint32_t value20 = 0;
  int32_t minDamage = 0;
  int32_t maxDamage = 0;
  int32_t damageSteps[kDamageSteps] = {};
  std::string text25;
  uint8_t value26 = 0;
  std::string text27;
  uint8_t value28 = 0;
  // 7 or more: each monster draws its own nature from 1 to 4.
  int8_t attackNature = 0;
  int8_t defenceNature = 0;
};
