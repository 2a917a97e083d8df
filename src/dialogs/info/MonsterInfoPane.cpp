// The information window's monster book page.
#include "dialogs/info/MonsterInfoPane.h"

const ClassInfo MonsterInfoPane::classInfo(nullptr, &DialogPane::classInfo);

MonsterInfoPane::MonsterInfoPane() : DialogPane("MonsterInfo", 1, 1) {}

void MonsterInfoPane::LoadMonsterTable(int32_t group, const MetaTable&) {
  if (group >= 0 && group < kGroups) ++loads_[group];
}

int32_t MonsterInfoPane::LoadCount(int32_t group) const { return group >= 0 && group < kGroups ? loads_[group] : 0; }
