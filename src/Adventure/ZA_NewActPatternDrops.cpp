// The death drops of the data-driven pattern: a money pile and up to
// three items on the dead monster's cell.
#include <cstdint>

#include "Adventure/ZA_ActPatternData.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MoneyObject.h"
#include "Adventure/ZA_NewActPattern.h"
#include "Adventure/ZA_Rand.h"

namespace {

// The drop on the monster's cell; one the map refuses is deleted, not lost.
void PatternDropOnCell(ZA_ItemObject* item, const ZA_LivingObject& monster) {
  if (!item) return;
  ZA_Map* map = monster.GetMap();
  if (!map || !map->AddObject(item, monster.GetX(), monster.GetY())) ZA_DeleteItem(item);
}

}  // namespace

void ZA_NewActPattern::OnDeath() {
  const ZA_LivingObject* monster = GetMonster();
  if (!monster || !record_ || !monster->IsDead()) return;
  ZA_ItemObjectMan* items = ZA_ItemObjectMan::GetInstance();
  if (record_->dropMoneyAmount > 0) {
    // rand(): the money's chance.
    if (ZA_Rand() % 101 <= record_->dropMoneyPercent && items)
      PatternDropOnCell(items->CreateMoneyPile(static_cast<uint32_t>(record_->dropMoneyAmount)), *monster);
  }
  if (!items) return;
  for (int32_t k = 0; k < ZA_ActPatternData::kDropSlots; ++k) {
    const std::string& name = record_->dropItemNames[static_cast<size_t>(k)];
    if (name.empty()) break;
    // rand(): this slot's chance.
    if (ZA_Rand() % 101 <= record_->dropItemPercents[static_cast<size_t>(k)])
      PatternDropOnCell(items->CreateItemByName(name), *monster);
  }
}
