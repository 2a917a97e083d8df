/*
 * Pins the binary body of each item definition kind and its round trip through StoreBody and
 * LoadBody. Each GoldenCase pairs a factory, which fills a definition through FillBase and the
 * kind's fill helper, with the bytes built from BaseBody plus a kind tail. The fill helpers and
 * the tail builders must therefore be changed together, field by field and in order. The tests
 * also cover refused truncations, a store into too little room, round trips of the sample table,
 * stack answers per kind, the weapon damage table and sharing in ZA_ItemTextPool.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/ZA_ItemData.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/AdventureTableWriter.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Stores a definition's body into a 4096-byte scratch buffer and trims the buffer to the length
// StoreBody reports. A failed store is flagged by the expectation and yields an empty buffer, so a
// later comparison against the golden bytes fails too.
Bytes Store(const ZA_ItemData& d) {
  Bytes buf(4096);
  auto n = d.StoreBody(buf.data(), buf.size());
  EXPECT_TRUE(n.has_value());
  // value_or(0) keeps the resize well-defined when StoreBody returned no length.
  buf.resize(n.value_or(0));
  return buf;
}

// Gives every base field a distinct value. Multi-byte values such as 0x0A0B0C0D make a swapped
// byte order or a misplaced field show up in the byte comparison.
void FillBase(ZA_ItemData& d) {
  d.sprite = 0x0102;
  d.name = "Nm";
  d.displayName = "Dn";
  d.pooledText = ZA_ItemTextPool::Get("P");
  d.freeText = "F";
  d.number = 0x0A0B0C0D;
  d.codeAOnes = 1, d.codeATens = 2, d.codeAHundreds = 3;
  d.codeBThousands = 4, d.codeBHundreds = 0x11223344, d.codeBOnes = 5, d.codeBTens = 6;
  d.price = 0x55667788;
}

// The base body expected for FillBase's values, in store order. The sprite is 16 bits, then four
// Str8 texts, then the number. codeBHundreds and price are the only 32-bit codes; the other codes
// are 16 bits.
LeBody BaseBody() {
  LeBody b;
  b.U16(0x0102).Str8("Nm").Str8("Dn").Str8("P").Str8("F").U32(0x0A0B0C0D);
  b.U16(1).U16(2).U16(3).U16(4).U32(0x11223344).U16(5).U16(6).U32(0x55667788);
  return b;
}

// Equipment fields with negative values in the signed byte fields, so the tail checks their
// two's-complement bytes.
void FillEquip(ZA_EquipData& e) {
  e.durability = 101, e.durability2 = 102, e.armorBonus = 103, e.secondBonus = 104;
  e.thirdBonus = -5, e.fourthBonus = 6;
  e.hpBonus = 107, e.hpFactor = 108, e.mpBonus = 109, e.mpFactor = 110;
  e.strBonus = 11, e.dexBonus = 12, e.intBonus = 13, e.wisBonus = 14, e.conBonus = 15, e.sixthValue = 16;
  e.nature = 3, e.minLevel = 17, e.minLevel2 = 18, e.maxLevel = 127, e.maxLevel2 = 126;
  e.requiredClass = 2, e.forbiddenClass = -1, e.lastTotalBonus1 = 19, e.lastTotalBonus2 = -20;
}

// Store order differs from the order in which FillEquip assigns fields. The tail alone fixes the
// layout.
LeBody EquipTail() {
  LeBody b;
  // thirdBonus -5 is stored as one byte, 0xFB.
  b.U32(101).U32(102).U32(103).U32(104).U8(0xFB).U8(6).U32(107).U32(108).U32(109).U32(110);
  b.U16(11).U16(12).U16(13).U16(14).U16(15).U16(16);
  // forbiddenClass -1 becomes 0xFF and lastTotalBonus2 -20 becomes 0xEC. Every field from nature
  // onward takes one byte.
  b.U8(3).U8(17).U8(18).U8(127).U8(126).U8(2).U8(0xFF).U8(19).U8(0xEC);
  return b;
}

void FillWeapon(ZA_WeaponData& w) {
  FillEquip(w);
  w.damageMin[0] = 3, w.damageMax[0] = 7, w.damageMin[1] = -2, w.damageMax[1] = 4;
  w.weaponNumber = 0x01020304, w.weaponLook = 0x1A2B, w.weaponExtraByte = 9, w.extraKind = 2;
  w.extraText = "ex", w.extraCount = 40, w.extraCountLimit = 41;
  // A damage text is set only to show that it is not part of the body: WeaponTail holds no text
  // for it.
  w.damageText[0] = "not stored";
}

LeBody WeaponTail() {
  LeBody b = EquipTail();
  // The damage pairs come first: min and max of the first pair, then of the second. -2 is written
  // through I32 so its four bytes are 0xFE 0xFF 0xFF 0xFF.
  b.U32(3).U32(7).I32(-2).U32(4).U32(0x01020304).U16(0x1A2B).U8(9).U8(2).Str8("ex").U32(40).U32(41);
  return b;
}

// One stored kind: the name GetTypeName must return, a factory for a filled instance, and the
// exact body expected from it.
struct GoldenCase {
  const char* typeName;
  std::function<std::unique_ptr<ZA_ItemData>()> make;  // filled
  LeBody body;
};

std::vector<GoldenCase> GoldenCases() {
  std::vector<GoldenCase> cases;
  auto add = [&](const char* t, auto make, LeBody tail) {
    // Every kind's body is the base body followed by that kind's tail, so a base-layout change
    // breaks every case at once.
    cases.push_back({t, make, BaseBody().Append(tail)});
  };
  add("Item", [] { auto d = std::make_unique<ZA_ItemData>(); FillBase(*d); return d; }, LeBody());
  add("Potion", [] { auto d = std::make_unique<ZA_PotionData>(); FillBase(*d); d->maxCount = 50; d->potionKind = 17; return d; },
      LeBody().U32(50).U8(17));
  add("Drugs", [] {
        auto d = std::make_unique<ZA_DrugsData>(); FillBase(*d);
        d->maxCount = 20, d->hpCost = 5, d->mpGain = 0x10203040, d->drugText = "bitter";
        return d; },
      LeBody().U32(20).U32(5).U32(0x10203040).Str8("bitter"));
  add("Money", [] { auto d = std::make_unique<ZA_MoneyData>(); FillBase(*d); d->coinValue = 77; return d; },
      LeBody().U32(2147483647).U32(77));
  add("Weapon", [] { auto d = std::make_unique<ZA_WeaponData>(); FillBase(*d); FillWeapon(*d); return d; }, WeaponTail());
  add("Projectile", [] { auto d = std::make_unique<ZA_ProjectileData>(); FillBase(*d); FillWeapon(*d); return d; },
      WeaponTail());
  add("MonkWeapon", [] { auto d = std::make_unique<ZA_MonkWeaponData>(); FillBase(*d); FillWeapon(*d); return d; },
      WeaponTail());
  add("TwoHandedWeapon", [] {
        auto d = std::make_unique<ZA_TwoHandedWeaponData>(); FillBase(*d); FillWeapon(*d);
        d->twoHandedText = "two"; return d; },
      WeaponTail().Str8("two"));
  add("Staff", [] {
        auto d = std::make_unique<ZA_StaffData>(); FillBase(*d); FillWeapon(*d);
        d->staffValues[0] = 1, d->staffValues[1] = 2, d->staffValues[2] = 0xFFFFFFFF, d->staffText = "st";
        return d; },
      WeaponTail().U32(1).U32(2).U32(0xFFFFFFFF).Str8("st"));
  add("Armor", [] {
        auto d = std::make_unique<ZA_ArmorData>(); FillBase(*d); FillEquip(*d);
        d->armorSlot = 4, d->armorLook = 0x0506, d->genderRestriction = -1, d->armorExtra1 = 7, d->lookColor = 8;
        d->lookOffset = 9, d->armorExtra2 = 10, d->armorExtraValue = 0xCAFEBABE, d->armorLastByte = 11;
        return d; },
      EquipTail().U8(4).U16(0x0506).U8(0xFF).U8(7).U8(8).U8(9).U8(10).U32(0xCAFEBABE).U8(11));
  return cases;
}
}  // namespace

// For each kind: store must match the golden bytes exactly, and load must accept them and consume
// exactly their length.
TEST(ZA_ItemData, GoldenBodyPerKindAndExactLoad) {
  for (const GoldenCase& c : GoldenCases()) {
    SCOPED_TRACE(c.typeName);
    std::unique_ptr<ZA_ItemData> d = c.make();
    EXPECT_STREQ(d->GetTypeName(), c.typeName);
    EXPECT_EQ(Store(*d), c.body.Bytes());

    // Load reads exactly the body, with a trailing byte left over.
    Bytes withTail = c.body.Bytes();
    // The extra byte checks that LoadBody stops at the body's end and reports the bytes it
    // consumed, not the buffer size.
    withTail.push_back(0x5A);
    std::unique_ptr<ZA_ItemData> back = ZA_ItemDataTable::CreateByTypeName(c.typeName);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->LoadBody(withTail.data(), withTail.size()), c.body.Size());
    // Storing the loaded copy again must give the same bytes, so no stored field is lost on load.
    EXPECT_EQ(Store(*back), c.body.Bytes());
    // Pointer equality: loading looks the text up in the pool instead of keeping a private copy.
    EXPECT_EQ(back->pooledText, ZA_ItemTextPool::Get("P"));
  }
}

// Every prefix shorter than the full body, including the empty one, must be refused, whatever
// field the cut falls in.
TEST(ZA_ItemData, EveryTruncatedBodyIsRefused) {
  for (const GoldenCase& c : GoldenCases()) {
    const Bytes& body = c.body.Bytes();
    for (size_t n = 0; n < body.size(); ++n) {
      std::unique_ptr<ZA_ItemData> d = ZA_ItemDataTable::CreateByTypeName(c.typeName);
      EXPECT_FALSE(d->LoadBody(body.data(), n)) << c.typeName << " cut to " << n;
    }
  }
}

// A 300-byte name makes the body long enough that the room given is one byte short of what was
// just used.
TEST(ZA_ItemData, StoreIntoTooSmallRoomFails) {
  ZA_StaffData s;
  s.name = std::string(300, 'n');
  Bytes buf(4096);
  auto full = s.StoreBody(buf.data(), buf.size());
  ASSERT_TRUE(full);
  // StoreBody must report failure rather than a partial length when the room runs out.
  EXPECT_FALSE(s.StoreBody(buf.data(), *full - 1));
  EXPECT_EQ(buf[2], 255);  // the name's length byte: cut, not 300 mod 256
}

// Each sample row goes store, load, store. The loaded definition must match the original in the
// stored bytes and in the fields the checks compare.
TEST(ZA_ItemData, SampleRowsSurviveStoreLoadStore) {
  ZA_ItemDataTable table;
  ASSERT_EQ(table.ImportText(adventure_sample::ItemTableText()), adventure_sample::kItemTableRows);
  for (int32_t i = 0; i < table.Count(); ++i) {
    const ZA_ItemData* d = table.GetAt(i);
    SCOPED_TRACE(d->GetTypeName());
    Bytes body = Store(*d);
    auto back = ZA_ItemDataTable::CreateByTypeName(d->GetTypeName());
    // The load must consume the whole stored body, with nothing left over.
    ASSERT_EQ(back->LoadBody(body.data(), body.size()), body.size());
    EXPECT_EQ(Store(*back), body);
    EXPECT_EQ(back->name, d->name);
    EXPECT_EQ(back->pooledText, d->pooledText);
    EXPECT_EQ(back->GetMaxCount(), d->GetMaxCount());
    // Weapons carry texts the body does not hold. The damage table must still match, so loading
    // has to rebuild it from the stored damage pairs.
    if (auto* w = dynamic_cast<const ZA_WeaponData*>(d)) {
      auto* lw = dynamic_cast<const ZA_WeaponData*>(back.get());
      EXPECT_FALSE(w->damageText[0].empty());
      EXPECT_TRUE(lw->damageText[0].empty());
      EXPECT_TRUE(lw->damageText[1].empty());
      for (int f = 0; f < 2; ++f)
        EXPECT_TRUE(std::equal(w->damageTable[f], w->damageTable[f] + 9, lw->damageTable[f]));
    }
  }
}

// A bundle is stackable only when maxCount exceeds 1. GetMaxCount returns the raw value even when
// it is zero or negative.
TEST(ZA_ItemData, StackQuestionsByKind) {
  ZA_BundleItemData b;
  struct Case {
    int32_t count;
    bool stackable;
  };
  for (Case c : {Case{1, false}, Case{0, false}, Case{-3, false}, Case{2, true}}) {
    b.maxCount = c.count;
    EXPECT_EQ(b.IsStackable(), c.stackable) << c.count;
    EXPECT_EQ(b.GetMaxCount(), c.count);
  }
  EXPECT_STREQ(b.GetTypeName(), "BundleItem");
  EXPECT_STREQ(ZA_EquipData().GetTypeName(), "Equip");
  EXPECT_FALSE(ZA_WeaponData().IsStackable());
  EXPECT_EQ(ZA_ArmorData().GetMaxCount(), 1);

  // Money always holds the most, whatever its body stores.
  ZA_MoneyData m;
  FillBase(m);
  // A count of 5 is set before storing. The loaded money still reports 2147483647.
  m.maxCount = 5;
  Bytes body = Store(m);
  ZA_MoneyData loaded;
  ASSERT_TRUE(loaded.LoadBody(body.data(), body.size()));
  EXPECT_EQ(loaded.GetMaxCount(), 2147483647);
  EXPECT_TRUE(loaded.IsStackable());
}

// Deleting through a ZA_ItemData pointer must run the Staff destructor. The 1000-byte strings live
// on the heap, so a skipped destructor shows up as a leak.
TEST(ZA_ItemData, DestroyedThroughBaseReleasesKindTexts) {
  // Run under the leak checker: every kind's texts go with the definition.
  std::unique_ptr<ZA_ItemData> d = std::make_unique<ZA_StaffData>();
  static_cast<ZA_StaffData*>(d.get())->staffText = std::string(1000, 's');
  static_cast<ZA_StaffData*>(d.get())->extraText = std::string(1000, 'e');
  d.reset();
}

// Nine entries run from min to max. The expected values are min + (max - min) * i / 8 for i from 0
// to 8, truncated toward zero. For example, 3 to 7 gives 3 + 4 * 1 / 8 = 3 at i = 1, and 7 to 3
// gives 7 - 4 * 1 / 8 = 7.
TEST(ZA_WeaponData, DamageTable) {
  struct Case {
    int32_t min, max;
    std::vector<int32_t> table;
  };
  // In the last case, max - min is 4294967295, which overflows a 32-bit int. At i = 1, 4294967295
  // / 8 = 536870911, and -2147483648 + 536870911 = -1610612737.
  const Case cases[] = {
      {3, 7, {3, 3, 4, 4, 5, 5, 6, 6, 7}},
      {5, 5, {5, 5, 5, 5, 5, 5, 5, 5, 5}},
      {7, 3, {7, 7, 6, 6, 5, 5, 4, 4, 3}},
      {-2147483647 - 1, 2147483647,  // the span needs 64 bits
       {-2147483647 - 1, -1610612737, -1073741825, -536870913, -1, 536870911, 1073741823, 1610612735, 2147483647}},
  };
  for (const Case& c : cases) {
    int32_t t[9];
    ZA_WeaponData::BuildDamageTable(c.min, c.max, t);
    EXPECT_EQ(std::vector<int32_t>(t, t + 9), c.table) << c.min << "m" << c.max;
  }
}

// Get returns one stored copy per distinct text. Equal contents give the same pointer whatever the
// argument type.
TEST(ZA_ItemTextPool, EqualTextsShareOneCopy) {
  const char* a = ZA_ItemTextPool::Get("shared text");
  std::string copy = "shared text";
  EXPECT_EQ(ZA_ItemTextPool::Get(copy), a);
  EXPECT_NE(ZA_ItemTextPool::Get("other"), a);
  // The view spans 16 bytes with a NUL after "shared text". It yields the same pointer, so the
  // text after the NUL plays no part in the lookup.
  EXPECT_EQ(ZA_ItemTextPool::Get(std::string_view("shared text\0tail", 16)), a);
  EXPECT_STREQ(a, "shared text");
}
