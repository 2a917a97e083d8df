// The pattern table: parsing the file's blocks, lookups by name and the
// patterns made from its records.
#include "Adventure/ZA_ActPatternTable.h"

#include "Adventure/ZA_NewActPattern.h"
#include "Adventure/ZA_Object.h"

void ZA_ActPatternTable::ParseAll(std::string_view text) {
  size_t at = 0;
  // Each pass parses one block from the rest of the text, and a new record is made for every
  // attempt.
  while (at < text.size()) {
    auto record = std::make_unique<ZA_ActPatternData>();
    const std::optional<size_t> end = record->ParseBlock(text.substr(at));
    // An unfinished block ends the loop, and its partly filled record is freed here instead of
    // being kept.
    if (!end) break;
    records_.push_back(std::move(record));
    // ParseBlock's offset is relative to the substring, so it is added to at; for example, at 40
    // and a block ending 120 bytes in gives 160.
    at += *end;
  }
}

void ZA_ActPatternTable::ParseAll(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  ParseAll(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

const ZA_ActPatternData* ZA_ActPatternTable::Find(std::string_view name) const {
  // The scan runs in file order, so a later record with the same name is never returned.
  for (const auto& r : records_)
    if (r->name == name) return r.get();
  return nullptr;
}

std::unique_ptr<ZA_NewActPattern> ZA_ActPatternTable::CreatePattern(std::string_view name,
                                                                    const ZA_Object& object) const {
  const ZA_ActPatternData* record = Find(name);
  if (!record) return nullptr;
  auto pattern = std::make_unique<ZA_NewActPattern>(record);
  // The home is fixed from the object's cell at the time the pattern is made.
  pattern->SetHome(object.GetX(), object.GetY());
  return pattern;
}
