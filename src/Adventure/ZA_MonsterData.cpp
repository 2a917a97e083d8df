// Monster definitions: the record of a table row and the tab-separated
// text row.
#include "Adventure/ZA_MonsterData.h"

#include "Adventure/ZA_ItemData.h"
#include "Adventure/ZA_TextColumns.h"

namespace {

using za_columns::FirstPart;
using za_columns::Pair;
using za_columns::ReadNumber;
using za_columns::ReadPair;
using za_columns::ReadWholeText;
using za_columns::SplitNumbers;

// b - a of an "a/b" column; 0 without b or when b is the smaller.
uint32_t MonsterSpread(const Pair& p) {
  // For example, "10/25" gives 15, "10" gives 0, and "30/20" gives 0 instead of a wrapped unsigned
  // difference.
  if (!p.hasSecond || p.second < p.first) return 0;
  return static_cast<uint32_t>(p.second) - static_cast<uint32_t>(p.first);
}

}  // namespace

// damageSteps derives only from minDamage and maxDamage, so it must be rebuilt after either
// changes; Load and ImportTextRow do this last.
void ZA_MonsterData::RecalcDamageSteps() { ZA_WeaponData::BuildDamageTable(minDamage, maxDamage, damageSteps); }

// The write order is the record layout, and Load must read the fields in exactly this order.
// Signed fields go out as their bit patterns, so an armour of -3 is written as 0xFFFFFFFD and
// GetInt32 reads it back as -3.
void ZA_MonsterData::Store(ZA_ByteWriter& out) const {
  out.PutWord(spriteNumber);
  out.PutString8(name);
  out.PutString8(displayName);
  out.PutString8(text4);
  out.PutDword(value5);
  out.PutDword(value6b);
  out.PutDword(static_cast<uint32_t>(levelA));
  out.PutDword(static_cast<uint32_t>(levelB));
  out.PutDword(static_cast<uint32_t>(armour));
  out.PutDword(static_cast<uint32_t>(spareValue));
  out.PutDword(maxHP);
  out.PutDword(maxHPSpread);
  out.PutDword(maxMP);
  out.PutDword(maxMPSpread);
  for (uint8_t v : {value10, value11, value12, value13, value14}) out.PutByte(v);
  out.PutDword(value15);
  out.PutWord(value16);
  out.PutDword(value17a);
  out.PutDword(value17b);
  out.PutDword(value18);
  // The ratings are 16-bit fields and are written as words.
  out.PutWord(static_cast<uint16_t>(ratingD));
  out.PutWord(static_cast<uint16_t>(ratingC));
  out.PutDword(value20);
  out.PutDword(static_cast<uint32_t>(minDamage));
  out.PutDword(static_cast<uint32_t>(maxDamage));
  out.PutString8(text25);
  out.PutByte(value26);
  out.PutString8(text27);
  out.PutByte(value28);
  out.PutByte(static_cast<uint8_t>(attackNature));
  out.PutByte(static_cast<uint8_t>(defenceNature));
}

void ZA_MonsterData::Load(ZA_ByteReader& in) {
  spriteNumber = in.GetWord();
  name = in.GetString8();
  displayName = in.GetString8();
  text4 = in.GetString8();
  value5 = in.GetDword();
  value6b = in.GetDword();
  levelA = in.GetInt32();
  levelB = in.GetInt32();
  armour = in.GetInt32();
  spareValue = in.GetInt32();
  maxHP = in.GetDword();
  maxHPSpread = in.GetDword();
  maxMP = in.GetDword();
  maxMPSpread = in.GetDword();
  for (uint8_t* v : {&value10, &value11, &value12, &value13, &value14}) *v = in.GetByte();
  value15 = in.GetDword();
  value16 = in.GetWord();
  value17a = in.GetDword();
  value17b = in.GetDword();
  value18 = in.GetDword();
  ratingD = static_cast<int16_t>(in.GetWord());
  ratingC = static_cast<int16_t>(in.GetWord());
  value20 = in.GetDword();
  minDamage = in.GetInt32();
  maxDamage = in.GetInt32();
  text25 = in.GetString8();
  value26 = in.GetByte();
  text27 = in.GetString8();
  value28 = in.GetByte();
  attackNature = static_cast<int8_t>(in.GetByte());
  defenceNature = static_cast<int8_t>(in.GetByte());
  // damageSteps is not part of the record, so it is rebuilt from the loaded range.
  RecalcDamageSteps();
}

std::string_view ZA_MonsterData::ImportTextRow(std::string_view row) {
  ZA_TextColumns columns(row, "\t");
  std::string_view column;
  // Each read consumes one tab-separated column in order, so the order of these statements is the
  // column order of the row.
  spriteNumber = static_cast<uint16_t>(ReadNumber(columns));
  columns.NextTokenRef(column);
  // Both names keep only FirstPart of their column, split at '^'.
  name = FirstPart(column, "^");
  columns.NextTokenRef(column);
  displayName = FirstPart(column, "^");
  text4 = ReadWholeText(columns);
  value5 = static_cast<uint32_t>(ReadNumber(columns));
  // For the level column "12/40", levelA and levelB both become 12 and value6b becomes 40, so a
  // monster made from it gets level (12 + 12) / 2 = 12.
  Pair p = ReadPair(columns);
  levelA = levelB = p.first;
  value6b = static_cast<uint32_t>(p.second);
  p = ReadPair(columns);
  armour = p.first;
  spareValue = p.second;
  // An HP column of "100/150" gives maxHP 100 and maxHPSpread 50.
  p = ReadPair(columns);
  maxHP = static_cast<uint32_t>(p.first);
  maxHPSpread = MonsterSpread(p);
  p = ReadPair(columns);
  maxMP = static_cast<uint32_t>(p.first);
  maxMPSpread = MonsterSpread(p);
  for (uint8_t* v : {&value10, &value11, &value12, &value13, &value14}) *v = static_cast<uint8_t>(ReadNumber(columns));
  value15 = static_cast<uint32_t>(ReadNumber(columns));
  value16 = static_cast<uint16_t>(ReadNumber(columns));
  p = ReadPair(columns);
  value17a = static_cast<uint32_t>(p.first);
  value17b = static_cast<uint32_t>(p.second);
  value18 = static_cast<uint32_t>(ReadNumber(columns));
  p = ReadPair(columns);
  ratingD = static_cast<int16_t>(p.first);
  ratingC = static_cast<int16_t>(p.second);
  value20 = static_cast<uint32_t>(ReadNumber(columns));
  // Columns 21 to 23 are read and discarded so that the damage column lines up.
  for (int skipped = 21; skipped <= 23; ++skipped) columns.NextTokenRef(column);
  columns.NextTokenRef(column);
  // The damage column is split at 'm': "4m9" gives 4 to 9, and "7" gives 7 to 7.
  p = SplitNumbers(column, "m");
  minDamage = p.first;
  maxDamage = p.hasSecond ? p.second : p.first;
  RecalcDamageSteps();
  text25 = ReadWholeText(columns);
  value26 = static_cast<uint8_t>(ReadNumber(columns));
  text27 = ReadWholeText(columns);
  value28 = static_cast<uint8_t>(ReadNumber(columns));
  attackNature = static_cast<int8_t>(ReadNumber(columns));
  defenceNature = static_cast<int8_t>(ReadNumber(columns));
  // The caller gets whatever follows the last column read.
  return columns.Rest();
}
