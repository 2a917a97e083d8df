#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Adventure/ZA_DataTable.h"
#include "Adventure/ZA_ItemData.h"
#include "core/LObject.h"

// The item definitions of the adventure, in load order. The table owns them;
// item objects point into it and must not outlive it.
//
// Loading takes the table's bytes; LoadFromFile and LoadFromArchive are
// thin layers over a loose file and an entry of the adventure archive.
class ZA_ItemDataTable : public Singleton<ZA_ItemDataTable> {
 public:
  ZA_ItemDataTable() { entries_.reserve(128); }
  ~ZA_ItemDataTable() = default;

  void DeleteAll() { entries_.clear(); }
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  ZA_ItemData* GetAt(int32_t index) const;
  // The first definition in table order with exactly this name.
  ZA_ItemData* FindByName(std::string_view name) const;
  ZA_ItemData* FindByName(const char* name) const { return name ? FindByName(std::string_view(name)) : nullptr; }
  void Append(std::unique_ptr<ZA_ItemData> definition);

  // An empty definition of the kind a row's type name names, or null.
  static std::unique_ptr<ZA_ItemData> CreateByTypeName(std::string_view typeName);

  // Appends the rows of a table. A row of another type name is skipped, a
  // row whose body is shorter than its kind is refused; either way the next
  // row starts behind the stored body.
  ZA_TableLoadResult LoadFromBytes(std::span<const uint8_t> bytes);
  // An entry missing from the adventure archive leaves the table as it was
  // (complete false); the entry is read in place.
  ZA_TableLoadResult LoadFromArchive(const char* entryName);
  // A file that cannot be read leaves the table as it was (complete false).
  ZA_TableLoadResult LoadFromFile(const std::string& hostPath);

  std::vector<uint8_t> SaveToBytes() const;
  bool SaveToFile(const std::string& hostPath) const;

  // The text form: one definition per line, "Type_column_column...";
  // lines whose first column begins with ';' are comments. Returns the
  // number of definitions added.
  int32_t ImportText(std::string_view text);

 private:
  std::vector<std::unique_ptr<ZA_ItemData>> entries_;
};
