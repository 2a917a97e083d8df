// The server's named tables, asked of the bottom bar's table manager.
#include "app/TableRequestJoin.h"

#include "panes/MetaTableManager.h"

// Without a manager the request is dropped and the handler is never called for it.
void ManagerTableSource::RequestTable(const char* name, TimerHandler* handler, uint32_t id) {
  if (MetaTableManager* manager = MetaTableManager::GetInstance()) manager->RequestTable(name, handler, id);
}

const MetaTable* ManagerTableSource::GetTable(uint32_t index) {
  const MetaTableManager* manager = MetaTableManager::GetInstance();
  return manager ? manager->GetTable(index) : nullptr;
}

// Ready exactly while the manager instance exists.
bool ManagerTableSource::IsReady() { return MetaTableManager::GetInstance() != nullptr; }
