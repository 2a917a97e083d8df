#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Adventure/ZA_ActionData.h"
#include "Adventure/ZA_DataTable.h"
#include "core/LObject.h"

// The skill and spell definition tables ("bi_skill.daz", "bi_spell.daz"):
// rows in load order, owned by the table; skills and spells point into
// them, so a table lives until no action exists. A row's key is the key of
// its effect procedure, and a row is made only for a key the current rules
// context knows (a row of another key is skipped whole).
template <class Row>
class ZA_ActionDataTableOf {
 public:
  ZA_ActionDataTableOf() { rows_.reserve(128); }
  ZA_ActionDataTableOf(const ZA_ActionDataTableOf&) = delete;
  ZA_ActionDataTableOf& operator=(const ZA_ActionDataTableOf&) = delete;

  void Clear() { rows_.clear(); }
  int32_t Count() const { return static_cast<int32_t>(rows_.size()); }
  Row* GetAt(int32_t index) const {
    return index < 0 || index >= Count() ? nullptr : rows_[static_cast<size_t>(index)].get();
  }
  // The first row in table order with exactly this name.
  Row* FindByName(std::string_view name) const {
    for (const auto& r : rows_)
      if (r->name == name) return r.get();
    return nullptr;
  }
  Row* FindByName(const char* name) const { return name ? FindByName(std::string_view(name)) : nullptr; }
  void Append(std::unique_ptr<Row> row) {
    if (row) rows_.push_back(std::move(row));
  }

  // A new row of a key whose procedure the rules context knows, or null.
  // The row is not added.
  static std::unique_ptr<Row> CreateRow(std::string_view key);

  // Appends the rows of a table. A key of no procedure (or too long for a
  // key) is skipped, a body shorter than its row is refused; either way the
  // next row starts behind the stored body.
  ZA_TableLoadResult LoadFromBytes(std::span<const uint8_t> bytes);
  // A missing entry of the adventure archive leaves the table as it was
  // (complete false); the entry is read in place.
  ZA_TableLoadResult LoadFromArchive(const char* entryName);
  // A file that cannot be read leaves the table as it was (complete false).
  ZA_TableLoadResult LoadFromFile(const std::string& hostPath);

  std::vector<uint8_t> SaveToBytes() const;
  // Written whole or not at all: a failed write keeps the old file.
  bool SaveToFile(const std::string& hostPath) const;

  // The tab-separated authoring text: one row per line, the procedure key
  // first; keys that begin with ';' are comments. Returns the rows added.
  int32_t ImportText(std::string_view text);
  // 0 when the file cannot be read.
  int32_t ImportTextFile(const std::string& hostPath);

 protected:
  std::vector<std::unique_ptr<Row>> rows_;
};

extern template class ZA_ActionDataTableOf<ZA_SkillData>;
extern template class ZA_ActionDataTableOf<ZA_SpellData>;

class ZA_SkillDataTable : public ZA_ActionDataTableOf<ZA_SkillData>, public Singleton<ZA_SkillDataTable> {
 public:
  static constexpr const char* kArchiveEntry = "bi_skill.daz";
};

class ZA_SpellDataTable : public ZA_ActionDataTableOf<ZA_SpellData>, public Singleton<ZA_SpellDataTable> {
 public:
  static constexpr const char* kArchiveEntry = "bi_spell.daz";

  // The name of the first row whose procedure key is exactly key; false
  // when no row has it.
  bool FindNameByProcKey(std::string_view key, std::string& name) const;
};
