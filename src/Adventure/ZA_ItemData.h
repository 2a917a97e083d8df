/*
 * Declares the item definition kinds and a pool of shared texts. ZA_ItemData is the root. The
 * bundle kinds (potion, drugs, money) add a stack limit. The equipment kinds branch into weapons,
 * with their own subkinds, and armour. Every kind that has fields of its own overrides Store, Load
 * and ImportTextRow, and GetTypeName gives the name that ZA_ItemDataTable::CreateByTypeName turns
 * back into an empty definition of that kind. Item objects and the goods menu only read a
 * definition, through GetMaxCount, IsStackable, the names, sprite and price.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Adventure/ZA_Storable.h"

// Item definitions: what every item object of the adventure points to. Each
// kind appends its fields to its parent's, in memory, in its record body and
// in its text row. Definitions are filled once, by Load from a table row or
// by ImportTextRow from a text row, and then only read.

// One process-wide copy of each distinct text, alive until the program ends,
// so that definitions can share it by pointer.
class ZA_ItemTextPool {
 public:
  // The pooled copy of the text up to its first NUL byte.
  static const char* Get(std::string_view text);
  // The number of distinct texts pooled so far. Asking Get for a text already in the pool does not
  // raise it.
  static size_t Count();
};

// The plain item kind, and the root every other kind extends. It always holds at most one per
// item, and its type name is "Item".
class ZA_ItemData : public ZA_IStorable {
 public:
  ZA_ItemData() = default;
  // A virtual call made inside a constructor goes no further down than the class being built. So
  // here, and in every derived row constructor, ImportTextRow reads that class's own columns, or
  // those of the nearest override above it. The bases are built without a row.
  explicit ZA_ItemData(std::string_view row) { ImportTextRow(row); }
  ~ZA_ItemData() override = default;

  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;
  virtual const char* GetTypeName() const { return "Item"; }
  virtual bool IsStackable() const { return false; }
  // A kind that is not a bundle keeps one per item. The goods menu sends this value in the indexed
  // layout, and the item objects clamp their count by it.
  virtual int32_t GetMaxCount() const { return 1; }
  // Reads this kind's columns from a text row and returns the rest of the
  // row behind them.
  virtual std::string_view ImportTextRow(std::string_view row);

  // The references stay valid for as long as the definition lives. ZA_ItemObject hands out their
  // c_str to callers.
  const std::string& GetName() const { return name; }
  const std::string& GetDisplayName() const { return displayName; }

  uint16_t sprite = 0;
  std::string name;
  std::string displayName;
  // Points into ZA_ItemTextPool, so it stays valid until the program ends and is never freed by
  // the definition. The default is the pooled copy of the empty text.
  const char* pooledText = ZA_ItemTextPool::Get("");
  std::string freeText;
  uint32_t number = 0;
  uint16_t codeAOnes = 0, codeATens = 0, codeAHundreds = 0;
  uint16_t codeBThousands = 0;
  uint32_t codeBHundreds = 0;
  uint16_t codeBOnes = 0, codeBTens = 0;
  uint32_t price = 0;
};

// A kind counted in a stack. Its record and text row are an item's followed by maxCount.
class ZA_BundleItemData : public ZA_ItemData {
 public:
  ZA_BundleItemData() = default;
  explicit ZA_BundleItemData(std::string_view row) { ImportTextRow(row); }

  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;
  const char* GetTypeName() const override { return "BundleItem"; }
  // A limit of 1 makes a bundle that does not stack. Only a limit of 2 or more counts as
  // stackable.
  bool IsStackable() const override { return maxCount > 1; }
  int32_t GetMaxCount() const override { return maxCount; }
  std::string_view ImportTextRow(std::string_view row) override;

  int32_t maxCount = 1;
};

class ZA_PotionData : public ZA_BundleItemData {
 public:
  static constexpr int8_t kLastPotionKind = 17;

  ZA_PotionData() = default;
  explicit ZA_PotionData(std::string_view row) { ImportTextRow(row); }

  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;
  const char* GetTypeName() const override { return "Potion"; }
  std::string_view ImportTextRow(std::string_view row) override;

  int8_t potionKind = 0;
};

class ZA_DrugsData : public ZA_BundleItemData {
 public:
  ZA_DrugsData() = default;
  explicit ZA_DrugsData(std::string_view row) { ImportTextRow(row); }

  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;
  const char* GetTypeName() const override { return "Drugs"; }
  std::string_view ImportTextRow(std::string_view row) override;

  uint32_t hpCost = 0;
  uint32_t mpGain = 0;
  std::string drugText;
};

class ZA_MoneyData : public ZA_BundleItemData {
 public:
  static constexpr int32_t kMoneyMaxCount = 2147483647;

  // A money definition built without a row starts with the largest int32 limit, so it reports
  // itself as stackable.
  ZA_MoneyData() { maxCount = kMoneyMaxCount; }
  explicit ZA_MoneyData(std::string_view row) { ImportTextRow(row); }

  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;
  const char* GetTypeName() const override { return "Money"; }
  std::string_view ImportTextRow(std::string_view row) override;

  uint32_t coinValue = 0;
};

class ZA_EquipData : public ZA_ItemData {
 public:
  ZA_EquipData() = default;
  explicit ZA_EquipData(std::string_view row) { ImportTextRow(row); }

  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;
  const char* GetTypeName() const override { return "Equip"; }
  std::string_view ImportTextRow(std::string_view row) override;

  uint32_t durability = 0;
  uint32_t durability2 = 0;
  uint32_t armorBonus = 0;
  uint32_t secondBonus = 0;
  int8_t thirdBonus = 0;
  int8_t fourthBonus = 0;
  uint32_t hpBonus = 0, hpFactor = 0;
  uint32_t mpBonus = 0, mpFactor = 0;
  uint16_t strBonus = 0, dexBonus = 0, intBonus = 0, wisBonus = 0, conBonus = 0;
  uint16_t sixthValue = 0;
  int8_t nature = 0;
  int8_t minLevel = 0;
  uint8_t minLevel2 = 0;
  int8_t maxLevel = 0;
  uint8_t maxLevel2 = 0;
  int8_t requiredClass = 0;
  int8_t forbiddenClass = 0;
  int8_t lastTotalBonus1 = 0;
  int8_t lastTotalBonus2 = 0;
};

class ZA_WeaponData : public ZA_EquipData {
 public:
  ZA_WeaponData() = default;
  explicit ZA_WeaponData(std::string_view row) { ImportTextRow(row); }

  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;
  const char* GetTypeName() const override { return "Weapon"; }
  std::string_view ImportTextRow(std::string_view row) override;

  // Entry i runs evenly from the minimum (0) to the maximum (8).
  static void BuildDamageTable(int32_t minimum, int32_t maximum, int32_t table[9]);

  // Two damage forms: [0] the first, [1] the second.
  std::string damageText[2];  // as imported; not part of the body
  int32_t damageMin[2] = {0, 0};
  int32_t damageMax[2] = {0, 0};
  int32_t damageTable[2][9] = {};
  uint32_t weaponNumber = 0;
  uint16_t weaponLook = 0;
  uint8_t weaponExtraByte = 0;
  uint32_t extraKind = 0;  // 0 none, 1 'a', 2 'u'; one byte in the body
  std::string extraText;
  int32_t extraCount = 0;
  int32_t extraCountLimit = 0;
};

// It overrides neither storage nor import, so its record body and text row are a weapon's. Only
// its type name differs, and so does the object class the item manager makes from it.
class ZA_ProjectileData : public ZA_WeaponData {
 public:
  ZA_ProjectileData() = default;
  explicit ZA_ProjectileData(std::string_view row) { ImportTextRow(row); }
  const char* GetTypeName() const override { return "Projectile"; }
};

// As with ZA_ProjectileData, it keeps a weapon's record body and text row. Only its type name
// differs.
class ZA_MonkWeaponData : public ZA_WeaponData {
 public:
  ZA_MonkWeaponData() = default;
  explicit ZA_MonkWeaponData(std::string_view row) { ImportTextRow(row); }
  const char* GetTypeName() const override { return "MonkWeapon"; }
};

// A weapon that adds twoHandedText to a weapon's fields.
class ZA_TwoHandedWeaponData : public ZA_WeaponData {
 public:
  ZA_TwoHandedWeaponData() = default;
  explicit ZA_TwoHandedWeaponData(std::string_view row) { ImportTextRow(row); }

  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;
  const char* GetTypeName() const override { return "TwoHandedWeapon"; }
  std::string_view ImportTextRow(std::string_view row) override;

  std::string twoHandedText;
};

// A weapon that adds three values and a text to a weapon's fields.
class ZA_StaffData : public ZA_WeaponData {
 public:
  ZA_StaffData() = default;
  explicit ZA_StaffData(std::string_view row) { ImportTextRow(row); }

  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;
  const char* GetTypeName() const override { return "Staff"; }
  std::string_view ImportTextRow(std::string_view row) override;

  uint32_t staffValues[3] = {0, 0, 0};
  std::string staffText;
};

// An equipment kind that adds its slot, its look and its restrictions to the fields of equipment.
class ZA_ArmorData : public ZA_EquipData {
 public:
  ZA_ArmorData() = default;
  explicit ZA_ArmorData(std::string_view row) { ImportTextRow(row); }

  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;
  const char* GetTypeName() const override { return "Armor"; }
  std::string_view ImportTextRow(std::string_view row) override;

  int8_t armorSlot = 0;
  uint16_t armorLook = 0;
  int8_t genderRestriction = 0;
  uint8_t armorExtra1 = 0;
  uint8_t lookColor = 0;
  uint8_t lookOffset = 0;
  uint8_t armorExtra2 = 0;
  uint32_t armorExtraValue = 0;
  uint8_t armorLastByte = 0;
};
