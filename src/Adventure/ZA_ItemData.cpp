/*
 * Reads and writes item definitions in two forms: a binary record through Store and Load, and an
 * underscore-separated text row through ImportTextRow. Each kind builds on its base kind. It calls
 * the base method first, then handles its own fields. For text rows, the base returns the unread
 * rest of the row, and the derived kind parses that rest in turn. Load must read fields in exactly
 * the order Store writes them, because the record carries no tags. ZA_ItemTextPool keeps one
 * shared copy of each pooled text, so equal texts in different definitions get the same pointer.
 */
#include "Adventure/ZA_ItemData.h"

#include <set>

#include "Adventure/ZA_TextColumns.h"

namespace {
using za_columns::FirstPart;
using za_columns::kShortText;
using za_columns::Pair;
using za_columns::ReadNumber;
using za_columns::ReadPair;
using za_columns::ReadShortText;
using za_columns::ReadWholeText;
using za_columns::SplitNumbers;

// Signed bytes round-trip through their bit pattern: -1 is written as 0xFF and read back as -1.
void PutI8(ZA_ByteWriter& out, int8_t v) { out.PutByte(static_cast<uint8_t>(v)); }
int8_t GetI8(ZA_ByteReader& in) { return static_cast<int8_t>(in.GetByte()); }

// A function-local static built on first use; std::less<> lets a string_view look up entries
// without building a string.
std::set<std::string, std::less<>>& Pool() {
  static std::set<std::string, std::less<>> pool;
  return pool;
}
}  // namespace

const char* ZA_ItemTextPool::Get(std::string_view text) {
  // Cut at the first NUL, so text followed by zero bytes matches the same entry.
  text = text.substr(0, text.find('\0'));
  auto& pool = Pool();
  auto it = pool.find(text);
  if (it == pool.end()) it = pool.emplace(text).first;
  // The pointer stays valid while the pool lives, since std::set nodes do not move when others are
  // inserted.
  return it->c_str();
}

size_t ZA_ItemTextPool::Count() { return Pool().size(); }

// ---- ZA_ItemData

void ZA_ItemData::Store(ZA_ByteWriter& out) const {
  // Load reads these fields back in this same order.
  out.PutWord(sprite);
  out.PutString8(name);
  out.PutString8(displayName);
  out.PutString8(pooledText);
  out.PutString8(freeText);
  out.PutDword(number);
  out.PutWord(codeAOnes);
  out.PutWord(codeATens);
  out.PutWord(codeAHundreds);
  out.PutWord(codeBThousands);
  out.PutDword(codeBHundreds);
  out.PutWord(codeBOnes);
  out.PutWord(codeBTens);
  out.PutDword(price);
}

void ZA_ItemData::Load(ZA_ByteReader& in) {
  sprite = in.GetWord();
  name = in.GetString8();
  displayName = in.GetString8();
  // The pooled text is interned, so the definition holds the pool's copy.
  pooledText = ZA_ItemTextPool::Get(in.GetString8());
  freeText = in.GetString8();
  number = in.GetDword();
  codeAOnes = in.GetWord();
  codeATens = in.GetWord();
  codeAHundreds = in.GetWord();
  codeBThousands = in.GetWord();
  codeBHundreds = in.GetDword();
  codeBOnes = in.GetWord();
  codeBTens = in.GetWord();
  price = in.GetDword();
}

std::string_view ZA_ItemData::ImportTextRow(std::string_view row) {
  ZA_TextColumns columns(row, "_");
  sprite = static_cast<uint16_t>(ReadNumber(columns));
  std::string_view column;
  columns.NextTokenRef(column);
  // Only the part before the first '^' of the name and display-name columns is kept.
  name = FirstPart(column, "^");
  columns.NextTokenRef(column);
  displayName = FirstPart(column, "^");
  pooledText = ZA_ItemTextPool::Get(ReadShortText(columns));
  freeText = ReadWholeText(columns);
  number = static_cast<uint32_t>(ReadNumber(columns));
  int32_t x = ReadNumber(columns);
  // x splits into digits: 345 gives ones 5, tens 4, hundreds 3; from 1000 up, the hundreds field
  // keeps all the higher digits, so 1234 gives 12.
  codeAOnes = static_cast<uint16_t>(x % 10);
  codeATens = static_cast<uint16_t>((x / 10) % 10);
  codeAHundreds = static_cast<uint16_t>(x / 100);
  int32_t y = ReadNumber(columns);
  // Traced for y = 4567: thousands 4, codeBHundreds 45, ones 7, tens (4567 - 4500) / 10 = 6.
  codeBThousands = static_cast<uint16_t>(y / 1000);
  codeBHundreds = static_cast<uint32_t>(y / 100);
  codeBOnes = static_cast<uint16_t>(y % 10);
  codeBTens = static_cast<uint16_t>((y - 100 * (y / 100)) / 10);
  price = static_cast<uint32_t>(ReadNumber(columns));
  // The unread columns go back to the derived kind.
  return columns.Rest();
}

// ---- bundles

void ZA_BundleItemData::Store(ZA_ByteWriter& out) const {
  ZA_ItemData::Store(out);
  out.PutDword(static_cast<uint32_t>(maxCount));
}

void ZA_BundleItemData::Load(ZA_ByteReader& in) {
  ZA_ItemData::Load(in);
  maxCount = in.GetInt32();
}

std::string_view ZA_BundleItemData::ImportTextRow(std::string_view row) {
  // The base part is parsed first, and this kind continues on what it leaves.
  ZA_TextColumns columns(ZA_ItemData::ImportTextRow(row), "_");
  int32_t count = ReadNumber(columns);
  // A zero or negative count becomes 1, so a bundle always allows at least one.
  maxCount = count > 0 ? count : 1;
  return columns.Rest();
}

void ZA_PotionData::Store(ZA_ByteWriter& out) const {
  ZA_BundleItemData::Store(out);
  PutI8(out, potionKind);
}

void ZA_PotionData::Load(ZA_ByteReader& in) {
  ZA_BundleItemData::Load(in);
  potionKind = GetI8(in);
}

std::string_view ZA_PotionData::ImportTextRow(std::string_view row) {
  ZA_TextColumns columns(ZA_BundleItemData::ImportTextRow(row), "_");
  auto kind = static_cast<int8_t>(ReadNumber(columns));
  // A kind outside 0 to kLastPotionKind falls back to 0.
  potionKind = kind >= 0 && kind <= kLastPotionKind ? kind : 0;
  return columns.Rest();
}

void ZA_DrugsData::Store(ZA_ByteWriter& out) const {
  ZA_BundleItemData::Store(out);
  out.PutDword(hpCost);
  out.PutDword(mpGain);
  out.PutString8(drugText);
}

void ZA_DrugsData::Load(ZA_ByteReader& in) {
  ZA_BundleItemData::Load(in);
  hpCost = in.GetDword();
  mpGain = in.GetDword();
  drugText = in.GetString8();
}

std::string_view ZA_DrugsData::ImportTextRow(std::string_view row) {
  ZA_TextColumns columns(ZA_BundleItemData::ImportTextRow(row), "_");
  hpCost = static_cast<uint32_t>(ReadNumber(columns));
  mpGain = static_cast<uint32_t>(ReadNumber(columns));
  drugText = ReadWholeText(columns);
  return columns.Rest();
}

void ZA_MoneyData::Store(ZA_ByteWriter& out) const {
  ZA_BundleItemData::Store(out);
  out.PutDword(coinValue);
}

void ZA_MoneyData::Load(ZA_ByteReader& in) {
  ZA_BundleItemData::Load(in);
  // The stored maximum count is replaced by the fixed money limit.
  maxCount = kMoneyMaxCount;
  coinValue = in.GetDword();
}

std::string_view ZA_MoneyData::ImportTextRow(std::string_view row) {
  std::string_view rest = ZA_BundleItemData::ImportTextRow(row);
  maxCount = kMoneyMaxCount;
  // A coin is worth the item's price.
  coinValue = price;
  return rest;
}

// ---- equipment

void ZA_EquipData::Store(ZA_ByteWriter& out) const {
  // Signed fields go through PutI8, so negative values survive the record.
  ZA_ItemData::Store(out);
  out.PutDword(durability);
  out.PutDword(durability2);
  out.PutDword(armorBonus);
  out.PutDword(secondBonus);
  PutI8(out, thirdBonus);
  PutI8(out, fourthBonus);
  out.PutDword(hpBonus);
  out.PutDword(hpFactor);
  out.PutDword(mpBonus);
  out.PutDword(mpFactor);
  out.PutWord(strBonus);
  out.PutWord(dexBonus);
  out.PutWord(intBonus);
  out.PutWord(wisBonus);
  out.PutWord(conBonus);
  out.PutWord(sixthValue);
  PutI8(out, nature);
  PutI8(out, minLevel);
  out.PutByte(minLevel2);
  PutI8(out, maxLevel);
  out.PutByte(maxLevel2);
  PutI8(out, requiredClass);
  PutI8(out, forbiddenClass);
  PutI8(out, lastTotalBonus1);
  PutI8(out, lastTotalBonus2);
}

void ZA_EquipData::Load(ZA_ByteReader& in) {
  ZA_ItemData::Load(in);
  durability = in.GetDword();
  durability2 = in.GetDword();
  armorBonus = in.GetDword();
  secondBonus = in.GetDword();
  thirdBonus = GetI8(in);
  fourthBonus = GetI8(in);
  hpBonus = in.GetDword();
  hpFactor = in.GetDword();
  mpBonus = in.GetDword();
  mpFactor = in.GetDword();
  strBonus = in.GetWord();
  dexBonus = in.GetWord();
  intBonus = in.GetWord();
  wisBonus = in.GetWord();
  conBonus = in.GetWord();
  sixthValue = in.GetWord();
  nature = GetI8(in);
  minLevel = GetI8(in);
  minLevel2 = in.GetByte();
  maxLevel = GetI8(in);
  maxLevel2 = in.GetByte();
  requiredClass = GetI8(in);
  forbiddenClass = GetI8(in);
  lastTotalBonus1 = GetI8(in);
  lastTotalBonus2 = GetI8(in);
}

std::string_view ZA_EquipData::ImportTextRow(std::string_view row) {
  ZA_TextColumns columns(ZA_ItemData::ImportTextRow(row), "_");
  Pair p = ReadPair(columns);
  durability = static_cast<uint32_t>(p.first);
  // A durability column with no second number sets durability2 to 100.
  durability2 = p.hasSecond ? static_cast<uint32_t>(p.second) : 100;
  p = ReadPair(columns);
  armorBonus = static_cast<uint32_t>(p.first);
  secondBonus = static_cast<uint32_t>(p.second);
  thirdBonus = static_cast<int8_t>(ReadNumber(columns));
  fourthBonus = static_cast<int8_t>(ReadNumber(columns));
  p = ReadPair(columns);
  hpBonus = static_cast<uint32_t>(p.first);
  hpFactor = static_cast<uint32_t>(p.second);
  p = ReadPair(columns);
  mpBonus = static_cast<uint32_t>(p.first);
  mpFactor = static_cast<uint32_t>(p.second);
  strBonus = static_cast<uint16_t>(ReadNumber(columns));
  dexBonus = static_cast<uint16_t>(ReadNumber(columns));
  intBonus = static_cast<uint16_t>(ReadNumber(columns));
  wisBonus = static_cast<uint16_t>(ReadNumber(columns));
  conBonus = static_cast<uint16_t>(ReadNumber(columns));
  sixthValue = static_cast<uint16_t>(ReadNumber(columns));
  nature = static_cast<int8_t>(ReadNumber(columns));
  p = ReadPair(columns);
  minLevel = static_cast<int8_t>(p.first);
  minLevel2 = static_cast<uint8_t>(p.second);
  // Level ceilings are not read from the row; 127 is the int8_t maximum, so the at-most wearing
  // check never refuses an imported piece.
  maxLevel = 127;
  maxLevel2 = 127;
  p = ReadPair(columns);
  requiredClass = static_cast<int8_t>(p.first);
  forbiddenClass = static_cast<int8_t>(p.second);
  lastTotalBonus1 = static_cast<int8_t>(ReadNumber(columns));
  lastTotalBonus2 = static_cast<int8_t>(ReadNumber(columns));
  return columns.Rest();
}

// ---- weapons

void ZA_WeaponData::BuildDamageTable(int32_t minimum, int32_t maximum, int32_t table[9]) {
  // 64 bits: the span of two extreme values does not fit in 32.
  int64_t span = int64_t{maximum} - minimum;
  // Nine evenly spaced steps from minimum to maximum with truncating division: 10 to 26 gives 10,
  // 12, 14 and so on up to 26. The product i * span is formed in 64 bits.
  for (int i = 0; i < 9; ++i) table[i] = static_cast<int32_t>(minimum + i * span / 8);
}

void ZA_WeaponData::Store(ZA_ByteWriter& out) const {
  ZA_EquipData::Store(out);
  // Only the bounds of each of the two forms are stored; the tables are rebuilt by Load.
  out.PutDword(static_cast<uint32_t>(damageMin[0]));
  out.PutDword(static_cast<uint32_t>(damageMax[0]));
  out.PutDword(static_cast<uint32_t>(damageMin[1]));
  out.PutDword(static_cast<uint32_t>(damageMax[1]));
  out.PutDword(weaponNumber);
  out.PutWord(weaponLook);
  out.PutByte(weaponExtraByte);
  out.PutByte(static_cast<uint8_t>(extraKind));
  out.PutString8(extraText);
  out.PutDword(static_cast<uint32_t>(extraCount));
  out.PutDword(static_cast<uint32_t>(extraCountLimit));
}

void ZA_WeaponData::Load(ZA_ByteReader& in) {
  ZA_EquipData::Load(in);
  for (int form = 0; form < 2; ++form) {
    damageMin[form] = in.GetInt32();
    damageMax[form] = in.GetInt32();
    // The table is rebuilt from the loaded bounds, and the damage text, which the record does not
    // carry, is emptied.
    BuildDamageTable(damageMin[form], damageMax[form], damageTable[form]);
    damageText[form].clear();
  }
  weaponNumber = in.GetDword();
  weaponLook = in.GetWord();
  weaponExtraByte = in.GetByte();
  extraKind = in.GetByte();
  extraText = in.GetString8();
  extraCount = in.GetInt32();
  extraCountLimit = in.GetInt32();
}

std::string_view ZA_WeaponData::ImportTextRow(std::string_view row) {
  ZA_TextColumns columns(ZA_EquipData::ImportTextRow(row), "_");
  for (int form = 0; form < 2; ++form) {
    std::string_view column;
    columns.NextTokenRef(column);
    damageText[form] = std::string(column);
    // A column such as 5m9 splits at 'm' into minimum 5 and maximum 9; a lone number sets both.
    Pair p = SplitNumbers(column, "m");
    damageMin[form] = p.first;
    damageMax[form] = p.hasSecond ? p.second : p.first;
    BuildDamageTable(damageMin[form], damageMax[form], damageTable[form]);
  }
  weaponNumber = static_cast<uint32_t>(ReadNumber(columns));
  weaponLook = static_cast<uint16_t>(ZA_TextToHex(columns.NextToken(kShortText)));
  weaponExtraByte = static_cast<uint8_t>(ReadNumber(columns));
  std::string letter = ReadShortText(columns);
  // A leading 'a' gives kind 1, 'u' gives 2, anything else 0. Only kinds 1 and 2 read a text and a
  // count, and the count starts equal to its limit.
  extraKind = letter.starts_with('a') ? 1 : letter.starts_with('u') ? 2 : 0;
  if (extraKind != 0) {
    extraText = ReadWholeText(columns);
    extraCount = extraCountLimit = ReadNumber(columns);
  } else {
    extraText.clear();
    extraCount = extraCountLimit = 0;
  }
  return columns.Rest();
}

void ZA_TwoHandedWeaponData::Store(ZA_ByteWriter& out) const {
  ZA_WeaponData::Store(out);
  out.PutString8(twoHandedText);
}

void ZA_TwoHandedWeaponData::Load(ZA_ByteReader& in) {
  ZA_WeaponData::Load(in);
  twoHandedText = in.GetString8();
}

std::string_view ZA_TwoHandedWeaponData::ImportTextRow(std::string_view row) {
  ZA_TextColumns columns(ZA_WeaponData::ImportTextRow(row), "_");
  twoHandedText = ReadWholeText(columns);
  return columns.Rest();
}

void ZA_StaffData::Store(ZA_ByteWriter& out) const {
  ZA_WeaponData::Store(out);
  // Each element of staffValues is written as one dword, in array order.
  for (uint32_t v : staffValues) out.PutDword(v);
  out.PutString8(staffText);
}

void ZA_StaffData::Load(ZA_ByteReader& in) {
  ZA_WeaponData::Load(in);
  for (uint32_t& v : staffValues) v = in.GetDword();
  staffText = in.GetString8();
}

std::string_view ZA_StaffData::ImportTextRow(std::string_view row) {
  ZA_TextColumns columns(ZA_WeaponData::ImportTextRow(row), "_");
  for (uint32_t& v : staffValues) v = static_cast<uint32_t>(ReadNumber(columns));
  staffText = ReadWholeText(columns);
  return columns.Rest();
}

// ---- armour

void ZA_ArmorData::Store(ZA_ByteWriter& out) const {
  ZA_EquipData::Store(out);
  PutI8(out, armorSlot);
  out.PutWord(armorLook);
  PutI8(out, genderRestriction);
  out.PutByte(armorExtra1);
  out.PutByte(lookColor);
  out.PutByte(lookOffset);
  out.PutByte(armorExtra2);
  out.PutDword(armorExtraValue);
  out.PutByte(armorLastByte);
}

void ZA_ArmorData::Load(ZA_ByteReader& in) {
  ZA_EquipData::Load(in);
  armorSlot = GetI8(in);
  armorLook = in.GetWord();
  genderRestriction = GetI8(in);
  armorExtra1 = in.GetByte();
  lookColor = in.GetByte();
  lookOffset = in.GetByte();
  armorExtra2 = in.GetByte();
  armorExtraValue = in.GetDword();
  armorLastByte = in.GetByte();
}

std::string_view ZA_ArmorData::ImportTextRow(std::string_view row) {
  ZA_TextColumns columns(ZA_EquipData::ImportTextRow(row), "_");
  std::string_view skipped;
  // The first armour column is read and discarded.
  columns.NextTokenRef(skipped);
  armorSlot = static_cast<int8_t>(ReadNumber(columns));
  armorLook = static_cast<uint16_t>(ReadNumber(columns));
  // The row gives lookColor before genderRestriction, unlike the binary order.
  lookColor = static_cast<uint8_t>(ReadNumber(columns));
  // armorLastByte has no column and starts at 0.
  armorLastByte = 0;
  genderRestriction = static_cast<int8_t>(ReadNumber(columns));
  armorExtra1 = static_cast<uint8_t>(ReadNumber(columns));
  lookOffset = static_cast<uint8_t>(ReadNumber(columns));
  armorExtra2 = static_cast<uint8_t>(ReadNumber(columns));
  armorExtraValue = static_cast<uint32_t>(ReadNumber(columns));
  return columns.Rest();
}
