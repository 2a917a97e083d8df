#pragma once
// Where the static effect map, the item descriptions and the denied lists
// get the server's named tables from: a request answered in the asker's
// timer (first value the status, 0 when the table is there; second value its
// index) and the table of an index. The application installs the game
// screen's table manager; tests install a source that answers with rows.
#include <cstdint>

class MetaTable;
class TimerHandler;

class StaticEffectTables {
 public:
  static constexpr uintptr_t kTableReady = 0;

  StaticEffectTables() = default;
  virtual ~StaticEffectTables();
  StaticEffectTables(const StaticEffectTables&) = delete;
  StaticEffectTables& operator=(const StaticEffectTables&) = delete;

  virtual void RequestTable(const char* name, TimerHandler* handler, uint32_t id) = 0;
  // Null for an index that names no table.
  virtual const MetaTable* GetTable(uint32_t index) = 0;
  // False while the keeper of the tables does not exist; a request made
  // then is never answered, so a requester that must have its answer asks
  // again later.
  virtual bool IsReady() { return true; }

  // Null while no source is installed.
  static StaticEffectTables* Current();
  static void Install(StaticEffectTables* tables);
  static void Uninstall(StaticEffectTables* tables);
};
