#pragma once
// The information window's monster book page.
#include <cstdint>

#include "panes/DialogPane.h"

class MetaTable;

// The monster book, one table per group.
class MonsterInfoPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()
  static constexpr int32_t kGroups = 13;
  MonsterInfoPane();
  // Group 0 to 12; other groups change nothing.
  void LoadMonsterTable(int32_t group, const MetaTable& table);
  // How many tables the group was given.
  int32_t LoadCount(int32_t group) const;

 private:
  int32_t loads_[kGroups] = {};
};
