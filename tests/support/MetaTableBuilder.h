#pragma once
// Builds a server data table in memory, row by row, the way the table
// manager would hand it over: keys and byte-string fields, and empty row
// slots where a test wants them. The same rows give the table body bytes for
// the readers' fuzz runs.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "panes/MetaTable.h"
#include "support/formats/MetaTableWriter.h"

namespace qvtest {

class MetaTableBuilder {
 public:
  MetaTableBuilder() = default;
  MetaTableBuilder(std::vector<qvfmt::MetaRowContents> rows) {
    for (auto& r : rows) rows_.push_back(Slot{std::move(r), false});
  }

  MetaTableBuilder& Row(std::string key, std::vector<std::string> fields = {}) {
    rows_.push_back(Slot{{std::move(key), std::move(fields)}, false});
    return *this;
  }
  MetaTableBuilder& EmptySlot() {
    rows_.push_back(Slot{{}, true});
    return *this;
  }

  std::unique_ptr<MetaTable> Build() const { return BuildFirst(rows_.size()); }
  // A table of the first n slots only.
  std::unique_ptr<MetaTable> BuildFirst(size_t n) const {
    auto table = std::make_unique<MetaTable>();
    for (size_t i = 0; i < n && i < rows_.size(); ++i) {
      const Slot& s = rows_[i];
      if (s.empty) {
        table->AppendRow(nullptr);
        continue;
      }
      auto row = std::make_unique<MetaRow>(s.row.key.data(), static_cast<int32_t>(s.row.key.size()));
      row->SetFieldCount(static_cast<uint32_t>(s.row.fields.size()));
      for (size_t f = 0; f < s.row.fields.size(); ++f)
        row->SetField(static_cast<uint32_t>(f), s.row.fields[f].data(), static_cast<int32_t>(s.row.fields[f].size()));
      table->AppendRow(std::move(row));
    }
    return table;
  }
  // The rows (empty slots left out) as the server's table body.
  std::vector<uint8_t> Body() const {
    std::vector<qvfmt::MetaRowContents> rows;
    for (const Slot& s : rows_)
      if (!s.empty) rows.push_back(s.row);
    return qvfmt::BuildMetaTableBody(rows);
  }
  size_t SlotCount() const { return rows_.size(); }

 private:
  struct Slot {
    qvfmt::MetaRowContents row;
    bool empty = false;
  };
  std::vector<Slot> rows_;
};

}  // namespace qvtest
