#pragma once
// The server's named tables as the world and the panels ask for them: the
// table manager that the game screen's bottom bar keeps. Installed for the
// life of the program; without a bottom bar it is not ready.
#include "world/StaticEffectTables.h"

class ManagerTableSource : public StaticEffectTables {
 public:
  void RequestTable(const char* name, TimerHandler* handler, uint32_t id) override;
  const MetaTable* GetTable(uint32_t index) override;
  bool IsReady() override;
};
