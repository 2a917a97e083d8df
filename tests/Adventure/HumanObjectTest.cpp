// Humans: setters and their reports, the wearing rules, derived values,
// wearing from the inventory, running out of HP, construction from
// character records and destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Adventure/HumanTestKit.h"
#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_PotionObject.h"
#include "Adventure/ZA_Spelled_Standard.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/CharacterTextWriter.h"
#include "support/FakeActions.h"
#include "support/FakeServerServices.h"
#include "support/FakeSpelled.h"
#include "support/PacketCapture.h"
#include "support/ScriptedRandom.h"
#include "support/WorldTime.h"

namespace {

using Strings = std::vector<std::string>;

// Each test gets a fresh world and one human named "Abcd" whose reports go to the world's
// recording observer, so every notification shows up as a string in world.observer.calls.
struct HumanObjectFixture : testing::Test {
  HumanObjectFixture() {
    human = world.Make("Abcd");
    human->SetObserver(&world.observer);
  }
  // What the human wears, slot by slot ("" for empty slots).
  std::string Worn() const {
    // Fourteen slots, 1 to 14, each ending in "|", so an empty slot keeps its place and two states
    // compare as strings.
    std::string s;
    for (int8_t slot = 1; slot <= 14; ++slot) {
      const ZA_EquipObject* p = human->GetEquipment(slot);
      s += std::string(p ? p->GetName() : "") + "|";
    }
    return s;
  }
  // Only filled slots appear, as "slot:name ", so a move between slots changes the text.
  std::string Inventory() const {
    std::string s;
    for (uint8_t slot = 0; slot < ZA_HumanObject::kInventorySlots; ++slot) {
      const ZA_ItemObject* p = human->GetItem(slot);
      if (p) s += std::to_string(slot) + ":" + p->GetName() + " ";
    }
    return s;
  }
  // Keeps the recorded calls that begin with OnMessage; rfind at position 0 is a prefix test.
  Strings Messages() const {
    Strings m;
    for (const std::string& c : world.observer.calls)
      if (c.rfind("OnMessage", 0) == 0) m.push_back(c);
    return m;
  }

  HumanTestWorld world;
  ZA_HumanObject* human = nullptr;
};

}  // namespace

TEST_F(HumanObjectFixture, StatisticSettersTakeOneTo215) {
  // Lambdas rather than member pointers: the sanitizer's check of a member
  // pointer call through a second base misfires.
  struct Setter {
    std::function<void(ZA_HumanObject&, int16_t)> set;
    std::function<int(const ZA_HumanObject&)> get;
    int kind;
  };
  // Each entry pairs a setter with its base getter; kind is the number the setter reports in
  // OnValueChanged.
  const Setter setters[] = {{[](ZA_HumanObject& h, int16_t v) { h.SetStrength(v); },
                             [](const ZA_HumanObject& h) { return h.GetBaseStrength(); }, 0},
                            {[](ZA_HumanObject& h, int16_t v) { h.SetDexterity(v); },
                             [](const ZA_HumanObject& h) { return h.GetBaseDexterity(); }, 1},
                            {[](ZA_HumanObject& h, int16_t v) { h.SetIntelligence(v); },
                             [](const ZA_HumanObject& h) { return h.GetBaseIntelligence(); }, 2},
                            {[](ZA_HumanObject& h, int16_t v) { h.SetConstitution(v); },
                             [](const ZA_HumanObject& h) { return h.GetBaseConstitution(); }, 3},
                            {[](ZA_HumanObject& h, int16_t v) { h.SetWisdom(v); },
                             [](const ZA_HumanObject& h) { return h.GetBaseWisdom(); }, 4}};
  struct Case {
    int16_t value;
    int stored;
    bool reported;
  };
  for (const Setter& s : setters) {
    // Order matters: the second case stores 215, so the refused 0 and 216 are seen to leave it at
    // 215 and report nothing.
    for (const Case c : {Case{1, 1, true}, Case{215, 215, true}, Case{0, 215, false}, Case{216, 215, false}}) {
      SCOPED_TRACE(std::to_string(s.kind) + " " + std::to_string(c.value));
      world.observer.calls.clear();
      s.set(*human, c.value);
      EXPECT_EQ(s.get(*human), c.stored);
      EXPECT_EQ(world.observer.calls,
                c.reported ? Strings{"OnValueChanged(" + std::to_string(s.kind) + ")"} : Strings{});
    }
  }
}

TEST_F(HumanObjectFixture, LevelUpPointsMoneyNameAndLooksReport) {
  // Level-up points clamp into 0..200: -5 gives 0 and 300 gives 200, and both still report value
  // 6. Money takes a full uint32_t and reports 5.
  human->SetLevelUpPoints(-5);
  EXPECT_EQ(human->GetLevelUpPoints(), 0);
  human->SetLevelUpPoints(300);
  EXPECT_EQ(human->GetLevelUpPoints(), 200);
  human->SetMoney(4000000000u);
  EXPECT_EQ(human->GetMoney(), 4000000000u);
  EXPECT_EQ(world.observer.calls, (Strings{"OnValueChanged(6)", "OnValueChanged(6)", "OnValueChanged(5)"}));

  world.observer.calls.clear();
  // The profile setters report OnProfile with 0 to 4, in the order nation, gender, class, hair,
  // colour.
  human->SetNation(3);
  human->SetGender(1);
  human->SetClass(9);
  human->SetHair(0x1234);
  human->SetColor(8);
  EXPECT_EQ(world.observer.calls,
            (Strings{"OnProfile(0)", "OnProfile(1)", "OnProfile(2)", "OnProfile(3)", "OnProfile(4)"}));
  EXPECT_EQ(human->GetNation(), 3);
  EXPECT_EQ(human->GetGender(), 1);
  EXPECT_EQ(human->GetClass(), 9);
  EXPECT_EQ(human->GetHair(), 0x1234);
  EXPECT_EQ(human->GetColor(), 8);
  // Class 9 has no name, so ClassName returns an empty string, not nullptr.
  EXPECT_STREQ(ZA_HumanObject::ClassName(9), "");
  EXPECT_STREQ(ZA_HumanObject::ClassName(5), "무도가");

  // The name keeps 31 bytes and never half a double-byte character.
  world.observer.calls.clear();
  // Sixteen two-byte characters make 32 bytes. A 31-byte limit would end inside the sixteenth, so
  // 30 bytes are kept; with a leading "a" the cut falls between characters and all 31 bytes stay.
  std::string hangul;
  for (int i = 0; i < 16; ++i) hangul += "가";
  ASSERT_EQ(hangul.size(), 32u);
  human->SetName(hangul);
  EXPECT_EQ(std::string(human->GetName()), hangul.substr(0, 30));
  human->SetName("a" + hangul);
  EXPECT_EQ(std::string(human->GetName()), "a" + hangul.substr(0, 30));
  human->SetName(std::string(255, 'x'));
  // GetDisplayName gives the same 31 bytes; each SetName reports value 5, the same number money
  // reports.
  EXPECT_EQ(std::string(human->GetDisplayName()), std::string(31, 'x'));
  EXPECT_EQ(world.observer.calls, (Strings{"OnValueChanged(5)", "OnValueChanged(5)", "OnValueChanged(5)"}));
}

TEST_F(HumanObjectFixture, WearingRulesRefuseWithTheirText) {
  // Each definition carries one rule under test: a required or forbidden class, a level bound, a
  // two-handed weapon or staff against a shield, class 5's armour against shoes, or a slot for
  // seeing where a second ring or armlet goes.
  world.Define({.name = "warriorMail", .slot = 2, .requiredClass = 1});
  world.Define({.name = "thiefMail", .slot = 2, .requiredClass = 2});
  world.Define({.name = "noThief", .slot = 2, .forbiddenClass = 2});
  world.Define({.name = "min5", .slot = 4, .minLevel = 5});
  world.Define({.name = "max5", .slot = 4, .maxLevel = 5});
  world.Define({.kind = "TwoHandedWeapon", .name = "great"});
  world.Define({.kind = "Staff", .name = "staff"});
  world.Define({.kind = "Weapon", .name = "sword"});
  world.Define({.name = "shield", .slot = 3});
  world.Define({.name = "monkMail", .slot = 2, .requiredClass = 5});
  world.Define({.name = "mail", .slot = 2});
  world.Define({.name = "shoes", .slot = 13});
  world.Define({.name = "ring7", .slot = 7});
  world.Define({.name = "ring8", .slot = 8});
  world.Define({.name = "arm9", .slot = 9});

  const std::string twoHanded = "OnMessage(3,%s : 양손 무기와 방패는 함께 장비할 수 없습니다.)";
  const std::string monk = "OnMessage(3,%s : 무도가 아머와 신발은 동시에 장비할 수 없습니다.)";
  struct Case {
    uint8_t charClass;
    uint8_t level;
    std::vector<std::string> worn;
    std::string piece;
    int slot;  // where it went, 0 when refused
    std::string message;
  };
  // The level bounds include 5 itself, so level 5 wears both min5 and max5. Class 5 may hold a
  // shield with a two-handed weapon or a staff, but not monkMail with shoes, in either order. A
  // ring for a taken slot 7 goes to 8 and an armlet for 9 goes to 10, but ring8 never falls back
  // to 7. A taken ordinary slot is refused with no message.
  const Case cases[] = {
      {2, 10, {}, "warriorMail", 0, "OnMessage(3,warriorMail : 전사만 장비할 수 있습니다.)"},
      {2, 10, {}, "thiefMail", 2, ""},
      {2, 10, {}, "noThief", 0, "OnMessage(3,noThief : 도적은 장비할 수 없습니다.)"},
      {1, 10, {}, "noThief", 2, ""},
      {1, 4, {}, "min5", 0, "OnMessage(3,min5 : 레벨 5 이상만 장비할 수 있습니다.)"},
      {1, 5, {}, "min5", 4, ""},
      {1, 5, {}, "max5", 4, ""},
      {1, 6, {}, "max5", 0, "OnMessage(3,max5 : 레벨 5 이하만 장비할 수 있습니다.)"},
      {1, 10, {"great"}, "shield", 0, twoHanded},
      {1, 10, {"staff"}, "shield", 0, twoHanded},
      {1, 10, {"sword"}, "shield", 3, ""},
      {1, 10, {"shield"}, "great", 0, twoHanded},
      {1, 10, {"shield"}, "sword", 1, ""},
      {5, 10, {"great"}, "shield", 3, ""},
      {5, 10, {"shield"}, "staff", 1, ""},
      {5, 10, {"monkMail"}, "shoes", 0, monk},
      {5, 10, {"shoes"}, "monkMail", 0, monk},
      {5, 10, {"mail"}, "shoes", 13, ""},
      {5, 10, {"shoes"}, "mail", 2, ""},
      {1, 10, {"ring7"}, "ring7", 8, ""},
      {1, 10, {}, "ring7", 7, ""},
      {1, 10, {"ring8"}, "ring8", 0, ""},  // never into 7
      {1, 10, {"arm9"}, "arm9", 10, ""},
      {1, 10, {"mail"}, "mail", 0, ""},  // taken: silent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece + " class " + std::to_string(c.charClass) + " level " + std::to_string(c.level));
    // A fresh human per case with the case's class and level; its observer is set only after the
    // pre-worn pieces, so their reports are not counted.
    ZA_HumanObject* h = world.Make("h", c.charClass, 0, c.level);
    for (const std::string& w : c.worn) ASSERT_TRUE(h->PutOnEquipment(world.Piece(w), false)) << w;
    h->SetObserver(&world.observer);
    world.observer.calls.clear();
    ZA_EquipObject* piece = world.Piece(c.piece);
    const bool worn = h->PutOnEquipment(piece, true);
    std::string expected = c.message;
    // Messages name the piece where the template has %s.
    if (const size_t at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, c.piece);
    EXPECT_EQ(Messages(), expected.empty() ? Strings{} : Strings{expected});
    EXPECT_EQ(worn, c.slot != 0);
    if (worn) {
      EXPECT_EQ(h->GetEquipment(static_cast<int8_t>(c.slot)), piece);
      EXPECT_EQ(piece->GetOwner(), h);
      // The last report of a successful wear names the slot it went into.
      EXPECT_EQ(world.observer.calls.back(), "OnEquipSlot(" + std::to_string(c.slot) + ")");
    } else {
      EXPECT_EQ(piece->GetOwner(), nullptr);
      // A refused piece keeps no owner, so the test deletes it itself.
      world.items.Delete(piece);
    }
    // Without the flag a refusal says nothing.
    world.observer.calls.clear();
    if (!worn) {
      ZA_EquipObject* again = world.Piece(c.piece);
      // The same refusal with the message flag off: false and no call at all.
      EXPECT_FALSE(h->PutOnEquipment(again, false));
      EXPECT_TRUE(world.observer.calls.empty());
      world.items.Delete(again);
    }
    world.humans.Delete(h);
  }
}

TEST_F(HumanObjectFixture, MaximaAndArmourFollowWhatIsWorn) {
  world.Define({.name = "vest", .slot = 2, .armour = -30, .hp = 40, .mp = 20});
  world.Define({.name = "helm", .slot = 4, .armour = 60});
  world.Define({.name = "ring", .slot = 7, .str = 3, .dex = 4, .intel = 5, .wis = 6, .con = 7});
  // With nothing worn the armour class is 100.
  EXPECT_EQ(human->GetArmorClass(), 100);
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("vest"), true));
  // The vest's +40 and +20 raise the derived maxima to 140 and 70; GetMaxHP keeps the base 100,
  // and current HP is not raised.
  EXPECT_EQ(human->GetMaxHPValue(), 140);
  EXPECT_EQ(human->GetMaxHP(), 100);  // the base
  EXPECT_EQ(human->GetMaxMPValue(), 70);
  EXPECT_EQ(human->GetHP(), 100);  // the bonus raises the maximum only
  // -30 takes 100 to 70; with the helm's +60 the sum is 130, which is reported as 100.
  EXPECT_EQ(human->GetArmorClass(), 70);
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("helm"), true));
  EXPECT_EQ(human->GetArmorClass(), 100);  // 130 is the best armour
  EXPECT_EQ(human->GetAttackNature(), 0);

  // Filling HP and MP to the raised maxima shows that taking the vest off clamps them: 140 to 100
  // and 70 to 50.
  human->SetHP(140, false);
  human->SetMP(70);
  PacketCapture packets;
  ZA_EquipObject* vest = human->TakeOffEquipment(2);
  ASSERT_NE(vest, nullptr);
  EXPECT_EQ(vest->GetOwner(), nullptr);
  EXPECT_EQ(human->GetMaxHPValue(), 100);
  EXPECT_EQ(human->GetHP(), 100);
  EXPECT_EQ(human->GetMP(), 50);
  EXPECT_EQ(packets.Opcodes(), std::vector<int>{0x13});  // the HP bar, not on a map: no 0x33
  EXPECT_EQ(human->GetArmorClass(), 100);                // 160
  world.items.Delete(vest);
  // Slot 2 is empty now, so TakeOffEquipment returns nullptr.
  EXPECT_EQ(human->TakeOffEquipment(2), nullptr);
  world.items.Delete(human->TakeOffEquipment(4));
  EXPECT_EQ(human->GetArmorClass(), 100);

  // The ring adds 3 to 7 to the effective statistics while the base strength stays 10.
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("ring"), true));
  EXPECT_EQ(human->GetStrength(), 13);
  EXPECT_EQ(human->GetDexterity(), 14);
  EXPECT_EQ(human->GetIntelligence(), 15);
  EXPECT_EQ(human->GetWisdom(), 16);
  EXPECT_EQ(human->GetConstitution(), 17);
  EXPECT_EQ(human->GetBaseStrength(), 10);
  EXPECT_EQ(human->ScaleByIntelligence(100), 150);
  // ScaleByIntelligence(100) gives 150 with intelligence 15, and INT32_MAX comes back as
  // INT32_MAX. Wisdom 16 leaves 7 at 7 and keeps INT32_MIN, while base wisdom 200 (206 with the
  // ring) turns 7 into 140.
  EXPECT_EQ(human->ScaleByIntelligence(INT32_MAX), INT32_MAX);
  EXPECT_EQ(human->ScaleByWisdom(7), 7);
  EXPECT_EQ(human->ScaleByWisdom(INT32_MIN), INT32_MIN);
  human->SetWisdom(200);
  EXPECT_EQ(human->ScaleByWisdom(7), 140);
  EXPECT_EQ(human->GetRatingA(), 100);
  EXPECT_EQ(human->GetRatingC(), 0);
}

TEST_F(HumanObjectFixture, NatureItemsSetAndResetTheNatures) {
  // A nature piece in slot 6 sets the attack nature and one in slot 11 the defence nature. Taking
  // them off resets both to 0, and an amulet that also has armour leaves the attack nature at 0.
  world.Define({.name = "amulet", .slot = 6, .nature = 3});
  world.Define({.name = "belt", .slot = 11, .nature = 4});
  world.Define({.name = "armoured amulet", .slot = 6, .armour = 1, .nature = 5});
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("amulet"), true));
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("belt"), true));
  EXPECT_EQ(human->GetAttackNature(), 3);
  EXPECT_EQ(human->GetDefenceNature(), 4);
  world.items.Delete(human->TakeOffEquipment(6));
  world.items.Delete(human->TakeOffEquipment(11));
  EXPECT_EQ(human->GetAttackNature(), 0);
  EXPECT_EQ(human->GetDefenceNature(), 0);
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("armoured amulet"), true));
  EXPECT_EQ(human->GetAttackNature(), 0);
}

TEST_F(HumanObjectFixture, AttackPowerAndCriticals) {
  world.Define({.kind = "Weapon", .name = "sword", .damage = "4m4"});
  world.Define({.kind = "MonkWeapon", .name = "knuckle", .damage = "4m4"});
  world.Define({.name = "charm", .slot = 5, .fourth = 2});
  // Against the base 37 (30 + 7), a draw of 19 falls below dexterity 20 and doubles it to 74. The
  // sword adds 4 on its roll of 0 and the charm adds 10. Class 5 adds 15 bare-handed and 19 with
  // the knuckle (56, doubled to 112 on a critical draw of 0). Class 5 with a sword gets the same
  // 41 as class 1.
  struct Case {
    uint8_t charClass;
    const char* weapon;
    const char* extra;
    std::initializer_list<int32_t> draws;  // the weapon's roll first, then the critical
    int32_t power;
  };
  // S 10, D 20, C 5: 3S = 30, S/2 + D/10 = 7.
  const Case cases[] = {
      {1, nullptr, nullptr, {50}, 37},    {1, nullptr, nullptr, {19}, 74},      {1, "sword", nullptr, {0, 50}, 41},
      {1, nullptr, "charm", {50}, 47},    {5, nullptr, nullptr, {50}, 52},      {5, "knuckle", nullptr, {3, 50}, 56},
      {5, "sword", nullptr, {8, 50}, 41}, {5, "knuckle", nullptr, {3, 0}, 112},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.charClass) + (c.weapon ? c.weapon : "-") + (c.extra ? c.extra : "-"));
    ZA_HumanData r = HumanTestWorld::Record("h", c.charClass);
    r.strength = 10;
    r.dexterity = 20;
    r.constitution = 5;
    ZA_HumanObject* h = world.Make(r);
    for (const char* name : {c.weapon, c.extra}) {
      if (name) {
        ASSERT_TRUE(h->PutOnEquipment(world.Piece(name), false)) << name;
      }
    }
    ScriptedRandom random(c.draws);
    EXPECT_EQ(h->GetAttackPower(), c.power);
    // Remaining is 0: bare hands take one draw and a weapon two, and each scripted draw is used.
    EXPECT_EQ(random.Remaining(), 0u);
    world.humans.Delete(h);
  }
  // Nothing at all still hits for 1.
  ZA_HumanData r = HumanTestWorld::Record("weak", 1);
  // With all three statistics at 0 the sum is 0, yet the power comes back as 1.
  r.strength = r.dexterity = r.constitution = 0;
  ZA_HumanObject* weak = world.Make(r);
  ScriptedRandom random({99});
  EXPECT_EQ(weak->GetAttackPower(), 1);

  // A critical is a draw mod 100 below the effective dexterity (10 here).
  ScriptedRandom criticals({9, 10, 109, 110});
  // The fixture's dexterity is 10: 9 and 109 give 2, while 10 and 110 give 1.
  EXPECT_EQ(human->RollCritical(), 2);
  EXPECT_EQ(human->RollCritical(), 1);
  EXPECT_EQ(human->RollCritical(), 2);
  EXPECT_EQ(human->RollCritical(), 1);
}

TEST_F(HumanObjectFixture, UsingEquipmentSwapsThroughOneSlot) {
  // The sword's +50 HP shows whether its bonus leaves with it when it is swapped out.
  world.Define({.kind = "Weapon", .name = "sword", .hp = 50});
  world.Define({.kind = "Weapon", .name = "axe"});
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("sword"), true));
  ASSERT_TRUE(human->PutItem(5, world.Piece("axe")));
  world.observer.calls.clear();
  human->UseItem(5);
  // The axe and the sword trade places through slot 1 and inventory slot 5. The sword stays owned
  // by the human in the inventory, max HP drops back to 100, nothing is said, and the item count
  // stays 2 across both swaps.
  EXPECT_EQ(std::string(human->GetEquipment(1)->GetName()), "axe");
  EXPECT_EQ(Inventory(), "5:sword ");
  EXPECT_EQ(human->GetItem(5)->GetOwner(), human);
  EXPECT_EQ(human->GetMaxHPValue(), 100);
  EXPECT_TRUE(Messages().empty());
  human->UseItem(5);
  EXPECT_EQ(std::string(human->GetEquipment(1)->GetName()), "sword");
  EXPECT_EQ(Inventory(), "5:axe ");
  EXPECT_EQ(world.items.GetCount(), 2u);

  // Into an empty slot: the inventory slot is left empty.
  world.Define({.name = "cap", .slot = 4});
  ASSERT_TRUE(human->PutItem(9, world.Piece("cap")));
  human->UseItem(9);
  EXPECT_EQ(std::string(human->GetEquipment(4)->GetName()), "cap");
  EXPECT_EQ(Inventory(), "5:axe ");
}

TEST_F(HumanObjectFixture, ARefusedUseMessagesOnceAndChangesNothing) {
  world.Define({.kind = "Weapon", .name = "sword", .hp = 50, .mp = 10});
  world.Define({.name = "shield", .slot = 3, .hp = 20});
  world.Define({.kind = "TwoHandedWeapon", .name = "great"});
  world.Define({.name = "thiefMail", .slot = 2, .requiredClass = 2});
  world.Define({.name = "gown", .slot = 2, .gender = 1});
  world.Define({.name = "tunic", .slot = 2, .gender = 0});
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("sword"), true));
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("shield"), true));
  // 170 and 60 are the maxima only while both the sword and the shield are worn, so any removal
  // during a refused use would clamp them.
  human->SetHP(170, false);
  human->SetMP(60);
  ASSERT_TRUE(human->PutItem(3, world.Piece("great")));
  ASSERT_TRUE(human->PutItem(4, world.Piece("thiefMail")));
  ASSERT_TRUE(human->PutItem(6, world.Piece("gown")));
  const std::string worn = Worn();
  const std::string inventory = Inventory();
  // On a map with the view on the human, a new look is sent as 0x33, so an empty capture shows
  // that a refusal sends nothing.
  ZA_Map map(1, 20, 20, {});
  ASSERT_TRUE(map.AddObject(human, 5, 5));
  map.SetViewCentre(5, 5);

  struct Case {
    uint8_t slot;
    std::string message;
  };
  for (const Case& c : {Case{3, "great : 양손 무기와 방패는 함께 장비할 수 없습니다."},
                        Case{4, "thiefMail : 도적만 장비할 수 있습니다."}, Case{6, "gown : 여자용 입니다."}}) {
    SCOPED_TRACE(c.message);
    PacketCapture packets;
    world.observer.calls.clear();
    human->UseItem(c.slot);
    EXPECT_EQ(world.observer.calls, Strings{"OnMessage(3," + c.message + ")"});
    EXPECT_TRUE(packets.packets.empty());
    EXPECT_EQ(human->GetHP(), 170);
    EXPECT_EQ(human->GetMP(), 60);
    EXPECT_EQ(Worn(), worn);
    EXPECT_EQ(Inventory(), inventory);
  }
  // A piece for men fits him; in view the new look is sent.
  ASSERT_TRUE(human->PutItem(7, world.Piece("tunic")));
  PacketCapture packets;
  human->UseItem(7);
  EXPECT_EQ(std::string(human->GetEquipment(2)->GetName()), "tunic");
  // Only the look packet 0x33 goes out for the accepted tunic.
  EXPECT_EQ(packets.Opcodes(), std::vector<int>{0x33});
  map.RemoveObject(human);
}

TEST_F(HumanObjectFixture, RunningOutOfHPAloneOrInCompany) {
  WorldTime time;
  FakeServerServices server;
  FakeActionBook book;
  // Alone: the living object's death.
  human->TakeDamage(nullptr, 1000, 0, false);
  // Death shows only once world time is pumped; an ungrouped human simply dies.
  time.Pump(0);
  EXPECT_TRUE(human->IsDead());

  // In a group of two the stun holds death off; the spell made for it is
  // released after its use (ASan).
  ZA_HumanObject* a = world.Make("a");
  ZA_HumanObject* b = world.Make("b");
  world.groups.Join(a->GetId(), b->GetId());
  // The stun spell is declared at level 2 under the name the exhausted-HP rule uses. The fake's
  // use adds a coma effect to its owner and checks that the target is that owner.
  book.DeclareSpell(za_texts::kStunSpellProc, 2);
  book.log.onUse = [](ZA_Action& spell, ZA_ActionArg& arg) {
    // The stun's code: what the exhausted-HP rule looks for afterwards.
    auto* coma = new FakeSpelled(1, ZA_StunSpelled::kCode);
    coma->flags = ZA_LivingObject::kComa;
    ZA_LivingObject* owner = spell.GetOwner();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(arg.GetTargetId(), owner->GetId());
    owner->AddSpelled(coma);
  };
  a->TakeDamage(nullptr, 1000, 0, false);
  // After 2000 ms, a is in coma rather than dead, and the stun was used exactly once, at level 2,
  // on a.
  time.Pump(2000);
  EXPECT_FALSE(a->IsDead());
  EXPECT_TRUE(a->GetStateFlags() & ZA_LivingObject::kComa);
  EXPECT_EQ(book.log.uses, Strings{"Use(StunSpell,2," + std::to_string(a->GetId()) + ")"});

  // A stun that does not take lets the human die.
  book.log.onUse = nullptr;
  // b is still grouped with a, but the stun's use now adds nothing, so b dies.
  b->TakeDamage(nullptr, 1000, 0, false);
  time.Pump(0);
  EXPECT_TRUE(b->IsDead());
}

TEST_F(HumanObjectFixture, DyingWithoutObserverLeavesTheMap) {
  WorldTime time;
  FakeServerServices server;
  ZA_Map map(1, 20, 20, {});
  ZA_HumanObject* other = world.Make("other");
  ASSERT_TRUE(map.AddObject(other, 3, 3));
  ASSERT_TRUE(map.AddObject(human, 4, 4));
  // other has no observer, so once dead it leaves the map; the fixture human has one and stays.
  other->TakeDamage(nullptr, 1000, 0, false);
  human->TakeDamage(nullptr, 1000, 0, false);
  time.Pump(2000);
  EXPECT_EQ(other->GetMap(), nullptr);
  EXPECT_EQ(human->GetMap(), &map);  // watched: stays
  map.RemoveObject(human);
}

TEST_F(HumanObjectFixture, UserIsTheObserverAndStopsPatterns) {
  FakeUser user;
  // The user becomes the observer, so value reports such as money's 5 reach it; clearing the user
  // clears the observer too.
  human->SetUser(&user);
  EXPECT_EQ(human->GetUser(), &user);
  EXPECT_EQ(human->GetObserver(), &user);
  human->SetMoney(1);
  EXPECT_EQ(user.calls, Strings{"OnValueChanged(5)"});
  human->SetUser(nullptr);
  EXPECT_EQ(human->GetObserver(), nullptr);
}

TEST(ZA_HumanObjectBuild, FromATwoBlockCharacterFile) {
  HumanTestWorld world;
  FakeActionBook book;
  book.DeclareSkill("slash");
  book.DeclareSpell("spark");
  world.Define({.kind = "Weapon", .name = "sword"});
  world.Define({.name = "mail", .slot = 2, .hp = 10});
  world.Define({.name = "ring", .slot = 7});
  world.table.ImportText("Potion_1_potion_potion_x_\"t\"_1_0_0_10_50_1\r\n");
  CharacterTextWriter w;
  // Equipment numbers are not slots: the sword listed as 9 is worn in slot 1. An unknown name, the
  // potion and a third ring are not worn. Inventory entries go to their numbered slot unless the
  // name is unknown or the number is beyond the inventory, and an undeclared skill is skipped.
  w.Start()
      .Field("name", "Hero")
      .Field("class", "1")
      .Field("hair", "3")
      .Field("str", "12")
      .Field("hit", "1,80")
      .Field("mana", "2,30")
      .Field("exp", "77")
      .Field("lev", "4")
      .Field("levupPt", "9")
      .List("equipment",
            {{9, "sword"}, {0, "nothing"}, {0, "potion"}, {0, "mail"}, {0, "ring"}, {0, "ring"}, {0, "ring"}})
      .List("inventory", {{3, "potion"}, {4, "unknown"}, {70, "sword"}})
      .List("skill", {{2, "slash"}, {3, "kick"}})
      .List("spell", {{1, "spark"}})
      .End();
  w.Start().Field("name", "Other").Field("gender", "1").Field("lev", "1").List("equipment", {{0, "mail"}}).End();
  ZA_HumanDataList list;
  ASSERT_EQ(list.Parse(w.Text()), 2);
  ZA_HumanObject* hero = world.Make(*list.At(0));
  ZA_HumanObject* other = world.Make(*list.At(1));
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(other, nullptr);

  EXPECT_STREQ(hero->GetName(), "Hero");
  EXPECT_EQ(hero->GetTargetClass(), 4u);
  EXPECT_EQ(hero->GetLevel(), 4);
  EXPECT_EQ(hero->GetExperience(), 77u);
  EXPECT_EQ(hero->GetLevelUpPoints(), 9);
  EXPECT_EQ(hero->GetBaseStrength(), 12);
  // "hit 1,80" gives both current HP and base maximum HP of 80, and "mana 2,30" gives MP 30. The
  // mail's +10 brings the derived maximum to 90.
  EXPECT_EQ(hero->GetMaxHP(), 80);
  EXPECT_EQ(hero->GetMaxHPValue(), 90);
  EXPECT_EQ(hero->GetHP(), 80);
  EXPECT_EQ(hero->GetMP(), 30);
  EXPECT_STREQ(hero->GetEquipment(1)->GetName(), "sword");
  EXPECT_STREQ(hero->GetEquipment(2)->GetName(), "mail");
  EXPECT_STREQ(hero->GetEquipment(7)->GetName(), "ring");
  EXPECT_STREQ(hero->GetEquipment(8)->GetName(), "ring");
  EXPECT_STREQ(hero->GetItem(3)->GetName(), "potion");
  EXPECT_EQ(hero->GetItem(4), nullptr);
  EXPECT_STREQ(hero->GetSkill(2)->GetName(), "slash");
  EXPECT_EQ(hero->GetSkill(3), nullptr);
  EXPECT_STREQ(hero->GetSpell(1)->GetName(), "spark");
  EXPECT_STREQ(other->GetEquipment(2)->GetName(), "mail");
  // Each human has a group of its own, so there are two.
  EXPECT_EQ(world.groups.Count(), 2u);
  // Worn: 4 + 1, one potion; the refused ring, the worn potion and the
  // sword beyond the inventory are gone.
  EXPECT_EQ(world.items.GetCount(), 6u);

  // Deleting a human deletes what it wears.
  world.humans.Delete(hero);
  // Only Other's mail is left: the hero's worn pieces and its inventory potion went with it, and
  // so did its group.
  EXPECT_EQ(world.items.GetCount(), 1u);
  EXPECT_EQ(world.groups.Count(), 1u);
}

TEST(ZA_HumanObjectBuild, TheSampleCharactersWearEveryPiece) {
  // Own table and managers: the sample's item table is loaded from bytes and the humans are
  // created straight from the parsed records, the first taking kBaseId + 1.
  ZA_ItemDataTable table;
  ZA_ItemObjectMan items;
  ZA_HumanObjectMan humans;
  ASSERT_EQ(table.LoadFromBytes(adventure_sample::ItemTableBytes()).added, adventure_sample::kItemTableRows);
  ZA_HumanDataList list;
  ASSERT_EQ(list.Parse(adventure_sample::HumanText()), adventure_sample::kHumanCount);
  ZA_HumanObject* player = humans.CreateHuman(*list.At(0));
  ZA_HumanObject* person = humans.CreateHuman(*list.At(1));
  ASSERT_NE(player, nullptr);
  ASSERT_NE(person, nullptr);
  EXPECT_EQ(player->GetId(), ZA_HumanObjectMan::kBaseId + 1);
  // Sorted names from slots 1 to 14, compared with the sorted equipment list, so every listed
  // piece must be worn in whatever slot it lands.
  auto wornNames = [](const ZA_HumanObject* h) {
    std::vector<std::string> names;
    for (int8_t slot = 1; slot <= 14; ++slot)
      if (const ZA_EquipObject* p = h->GetEquipment(slot)) names.push_back(p->GetName());
    std::sort(names.begin(), names.end());
    return names;
  };
  auto listed = [](const std::vector<ZA_HumanDataEntry>& entries) {
    std::vector<std::string> names;
    for (const ZA_HumanDataEntry& e : entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(list.At(0)->equipment.size(), 3u);
  EXPECT_EQ(wornNames(player), listed(list.At(0)->equipment));
  EXPECT_EQ(list.At(1)->equipment.size(), 1u);
  EXPECT_EQ(wornNames(person), listed(list.At(1)->equipment));
  EXPECT_GE(list.At(0)->inventory.size(), 3u);
  // Each inventory entry's number is its slot, and the named item must be found there.
  for (const ZA_HumanDataEntry& e : list.At(0)->inventory) {
    ASSERT_NE(player->GetItem(e.number), nullptr) << e.name;
    EXPECT_EQ(player->GetItem(e.number)->GetName(), e.name);
  }
}
