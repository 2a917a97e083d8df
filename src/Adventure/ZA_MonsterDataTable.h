#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Adventure/ZA_DataTable.h"
#include "Adventure/ZA_MonsterData.h"
#include "core/LObject.h"

// The monster definitions of the adventure, in load order. The table owns
// them; monsters point into it, so DeleteAll and the destructor may run
// only when no monster exists.
//
// Loading takes the table's bytes; LoadFromFile and LoadFromArchive are
// thin layers over a loose file and an entry of the adventure archive.
class ZA_MonsterDataTable : public Singleton<ZA_MonsterDataTable> {
 public:
  static constexpr const char* kArchiveEntry = "bi_mon.daz";

  ZA_MonsterDataTable() { entries_.reserve(128); }
  ~ZA_MonsterDataTable() = default;

  void DeleteAll() { entries_.clear(); }
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  ZA_MonsterData* GetAt(int32_t index) const;
  // The first definition in table order with exactly this name.
  ZA_MonsterData* FindByName(std::string_view name) const;
  ZA_MonsterData* FindByName(const char* name) const { return name ? FindByName(std::string_view(name)) : nullptr; }
  void Append(std::unique_ptr<ZA_MonsterData> definition);

  // An empty definition for the type name "Monster", otherwise null.
  static std::unique_ptr<ZA_MonsterData> CreateByTypeName(std::string_view typeName);

  // Appends the rows of a table. A row of another type name is skipped, a
  // row whose body is shorter than a definition is refused; either way the
  // next row starts behind the stored body.
  ZA_TableLoadResult LoadFromBytes(std::span<const uint8_t> bytes);
  // An entry missing from the adventure archive leaves the table as it was
  // (complete false); the entry is read in place.
  ZA_TableLoadResult LoadFromArchive(const char* entryName);
  // A file that cannot be read leaves the table as it was (complete false).
  ZA_TableLoadResult LoadFromFile(const std::string& hostPath);

  std::vector<uint8_t> SaveToBytes() const { return za_table::WriteTable(entries_); }
  bool SaveToFile(const std::string& hostPath) const;

  // The authoring text: one definition per line, the type name and the
  // thirty columns separated by tabs; lines of another type name and lines
  // whose type name begins with ';' add nothing. Returns the number of
  // definitions added.
  int32_t ImportText(std::string_view text);

 private:
  std::vector<std::unique_ptr<ZA_MonsterData>> entries_;
};
