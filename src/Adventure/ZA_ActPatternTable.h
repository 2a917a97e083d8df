#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "Adventure/ZA_ActPatternData.h"

class ZA_NewActPattern;
class ZA_Object;

// The records of "pattern.txt" in file order; the first record of a name
// wins every lookup. The rules context of the local server owns the table:
// its records' actions point into the definition tables and every pattern
// points to its record, so the table goes after the monsters and before the
// definition tables.
class ZA_ActPatternTable {
 public:
  static constexpr const char* kArchiveEntry = "pattern.txt";

  ZA_ActPatternTable() = default;
  ZA_ActPatternTable(const ZA_ActPatternTable&) = delete;
  ZA_ActPatternTable& operator=(const ZA_ActPatternTable&) = delete;

  // Reads the blocks one after the other and keeps every finished one; an
  // unfinished last block is dropped.
  void ParseAll(std::string_view text);
  void ParseAll(std::span<const uint8_t> bytes);

  // The first record with exactly this name, or null.
  const ZA_ActPatternData* Find(std::string_view name) const;
  // A new pattern following the first record of the name, its home the
  // object's cell, not started; null when no record has the name.
  std::unique_ptr<ZA_NewActPattern> CreatePattern(std::string_view name, const ZA_Object& object) const;

  int32_t Count() const { return static_cast<int32_t>(records_.size()); }
  const ZA_ActPatternData* GetAt(int32_t index) const {
    return index < 0 || index >= Count() ? nullptr : records_[static_cast<size_t>(index)].get();
  }
  // Deletes every record with its actions; no pattern may be left.
  void Clear() { records_.clear(); }

 private:
  std::vector<std::unique_ptr<ZA_ActPatternData>> records_;
};
