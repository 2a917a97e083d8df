#pragma once
// The server-table source of the tests: every request is answered at once,
// in the asker's timer, with the status a test sets (0: the table is at
// index 0) and the rows the test put into the one table.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TimerHandler.h"
#include "panes/MetaTable.h"
#include "world/StaticEffectTables.h"

class FakeServerTables : public StaticEffectTables {
 public:
  FakeServerTables() { Install(this); }

  // A row of the key and the fields.
  static std::unique_ptr<MetaRow> Row(const std::string& key, const std::vector<std::string>& fields) {
    auto row = std::make_unique<MetaRow>(key.data(), static_cast<int32_t>(key.size()));
    for (size_t i = 0; i < fields.size(); ++i)
      row->SetField(static_cast<uint32_t>(i), fields[i].data(), static_cast<int32_t>(fields[i].size()));
    return row;
  }

  void RequestTable(const char* name, TimerHandler* handler, uint32_t id) override {
    requests.push_back(name);
    ids.push_back(id);
    handler->OnTimer(id, status, 0);
  }
  const MetaTable* GetTable(uint32_t index) override { return index == 0 ? &table : nullptr; }

  MetaTable table;
  uintptr_t status = kTableReady;
  std::vector<std::string> requests;
  std::vector<uint32_t> ids;
};
