#pragma once
#include <memory>
#include <string>

#include "Adventure/ZA_EquipObject.h"
#include "Adventure/ZA_HumanData.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "support/FakeObserver.h"

// The world of the human tests: a published item table whose definitions
// are written as text rows, the item, group and human registries, and an
// observer; humans are made from character records.

// One equipment definition; the row is built from these fields.
struct HumanTestPiece {
  std::string kind = "Armor";  // or a weapon kind
  std::string name;
  int slot = 2;  // armour only
  int armour = 0, third = 0, fourth = 0, hp = 0, mp = 0;
  int str = 0, dex = 0, intel = 0, wis = 0, con = 0, nature = 0;
  int minLevel = 1, maxLevel = 127, requiredClass = 0, forbiddenClass = 0, last2 = 0;
  int look = 0, color = 0, gender = 2, offset = 0;  // armour
  std::string damage = "4m4";                       // weapons
  std::string weaponLook = "0";                     // weapons, hex
  int sprite = 1;
};

inline std::string HumanTestRow(const HumanTestPiece& p) {
  auto n = [](int v) { return std::to_string(v); };
  std::string row = n(p.sprite) + "_" + p.name + "_" + p.name + "_x_\"t\"_1_0_0_10_500_" + n(p.armour) + "/0_" +
                    n(p.third) + "_" + n(p.fourth) + "_" + n(p.hp) + "_" + n(p.mp) + "_" + n(p.str) + "_" + n(p.dex) +
                    "_" + n(p.intel) + "_" + n(p.wis) + "_" + n(p.con) + "_0_" + n(p.nature) + "_" + n(p.minLevel) +
                    "/0_" + n(p.requiredClass) + "/" + n(p.forbiddenClass) + "_0_" + n(p.last2) + "_";
  if (p.kind == "Armor") {
    row += "-_" + n(p.slot) + "_" + n(p.look) + "_" + n(p.color) + "_" + n(p.gender) + "_0_" + n(p.offset) + "_0_0";
  } else {
    row += p.damage + "_" + p.damage + "_1_" + p.weaponLook + "_0_x";
    if (p.kind == "TwoHandedWeapon") row += "_\"Both\"";
    if (p.kind == "Staff") row += "_5_6_7_\"t\"";
  }
  return row;
}

struct HumanTestWorld {
  // Appends the definition to the published table.
  void Define(const HumanTestPiece& p) {
    std::unique_ptr<ZA_ItemData> d = ZA_ItemDataTable::CreateByTypeName(p.kind);
    d->ImportTextRow(HumanTestRow(p));
    if (auto* e = dynamic_cast<ZA_EquipData*>(d.get())) e->maxLevel = static_cast<int8_t>(p.maxLevel);
    table.Append(std::move(d));
  }
  // A new registered piece of a defined name.
  ZA_EquipObject* Piece(const std::string& name) { return dynamic_cast<ZA_EquipObject*>(items.CreateItemByName(name)); }
  static ZA_HumanData Record(const std::string& name, uint8_t charClass = 1, uint8_t gender = 0, uint8_t level = 10) {
    ZA_HumanData r;
    r.name = name;
    r.charClass = charClass;
    r.gender = gender;
    r.level = level;
    r.hair = 7;
    r.color = 2;
    r.strength = r.dexterity = r.intelligence = r.wisdom = r.constitution = 10;
    r.hit[1] = 100;
    r.mana[1] = 50;
    return r;
  }
  ZA_HumanObject* Make(const ZA_HumanData& record) { return humans.CreateHuman(record); }
  ZA_HumanObject* Make(const std::string& name, uint8_t charClass = 1, uint8_t gender = 0, uint8_t level = 10) {
    return Make(Record(name, charClass, gender, level));
  }

  // Declared first: it outlives the humans that report to it.
  FakeObserver observer;
  ZA_ItemDataTable table;
  ZA_ItemObjectMan items;
  ZA_ObjectGroup groups;
  ZA_HumanObjectMan humans;
};
