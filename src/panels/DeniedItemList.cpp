// The denied item, skill and spell lists: the table requests, the rows and
// the questions.
#include "panels/DeniedItemList.h"

#include <cstdint>
#include <optional>

#include "core/SpecialServerFlag.h"
#include "panes/MetaTable.h"
#include "world/StaticEffectTables.h"

const ClassInfo DeniedItemList::classInfo(nullptr, &TimerHandler::classInfo);

namespace {

bool DeniedIsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of decimal digits as a 32-bit number; none when it does not fit.
std::optional<int32_t> DeniedDigitRun(std::string_view digits, bool negative) {
  // The sum is held in 64 bits and the loop stops as soon as it passes 2147483648, so a run of any
  // length cannot overflow. That bound admits exactly the magnitude of INT32_MIN: "2147483648"
  // read as negative gives -2147483648, while read as positive it is rejected on the next range
  // check.
  int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(value);
}

// The map number of a row's key, read as a leading decimal number: blanks
// first, then a sign, then at least one digit.
std::optional<int32_t> DeniedMapNumber(std::string_view key) {
  size_t at = 0;
  while (at < key.size() && (key[at] == ' ' || (key[at] >= '\t' && key[at] <= '\r'))) ++at;
  bool negative = false;
  // The sign is taken even when no digit follows, so a key of "-" or "+x" yields none below.
  if (at < key.size() && (key[at] == '+' || key[at] == '-')) negative = key[at++] == '-';
  const size_t start = at;
  while (at < key.size() && DeniedIsDigit(key[at])) ++at;
  if (at == start) return std::nullopt;
  return DeniedDigitRun(key.substr(start, at - start), negative);
}

// A field as the text it holds up to its first zero byte.
std::string_view DeniedFieldText(const char* field) { return field ? std::string_view(field) : std::string_view(); }

}  // namespace

// ---------------------------------------------------------------- DeniedRule

void DeniedRule::ParseServerCodes(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    if (!DeniedIsDigit(text[at])) {
      ++at;
      continue;
    }
    const size_t start = at;
    while (at < text.size() && DeniedIsDigit(text[at])) ++at;
    // A run that does not fit 32 bits is dropped whole rather than split. For example, "1,22;x3"
    // gives the codes 1, 22 and 3.
    if (std::optional<int32_t> code = DeniedDigitRun(text.substr(start, at - start), false)) codes_.insert(*code);
  }
}

void DeniedRule::ParseNames(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const size_t start = at;
    while (at < text.size() && text[at] != ' ') ++at;
    std::string_view name = text.substr(start, at - start);
    // The name cannot be empty here, since the run started on a byte other than a blank, so back()
    // is safe to read.
    if (name.back() == '\r') name.remove_suffix(1);
    if (!name.empty()) names_.emplace(name);
  }
}

bool DeniedRule::Covers(int32_t serverCode, const char* name) const {
  // The null check comes first because a std::string cannot be built from a null pointer for the
  // set lookup. A rule denies only when both the code and the name are listed in it.
  return name && codes_.count(serverCode) != 0 && names_.count(name) != 0;
}

// ---------------------------------------------------------------- DeniedNameList

void DeniedNameList::AddRule(int32_t map, std::string_view serverCodes, std::string_view names) {
  auto rule = std::make_unique<DeniedRule>();
  rule->ParseServerCodes(serverCodes);
  rule->ParseNames(names);
  // operator[] makes the map's entry on its first rule. Later rules for that map are appended
  // after it.
  rules_[map].push_back(std::move(rule));
}

bool DeniedNameList::Contains(int32_t map, int32_t serverCode, const char* name) const {
  // Only the exact map number is looked up. The every-map entry 0 is asked for separately by
  // IsDeniedHere.
  auto it = rules_.find(map);
  if (it == rules_.end()) return false;
  for (const auto& rule : it->second)
    if (rule->Covers(serverCode, name)) return true;
  return false;
}

size_t DeniedNameList::RuleCount() const {
  size_t count = 0;
  for (const auto& [map, rules] : rules_) count += rules.size();
  return count;
}

// ---------------------------------------------------------------- DeniedItemList

DeniedItemList::DeniedItemList() { RequestTables(); }

DeniedItemList::~DeniedItemList() = default;

std::vector<std::string> DeniedItemList::TableNames(bool specialServer) {
  if (specialServer) return {"BItemsB", "BSkillsB", "BSpellsB"};
  return {"BItems", "BSkills", "BSpells"};
}

void DeniedItemList::RequestTables() {
  StaticEffectTables* tables = StaticEffectTables::Current();
  // With no table source, or one not yet ready, nothing is cleared. The retry timer calls this
  // again later.
  if (!tables || !tables->IsReady()) {
    SetTimer(kRetryTimer, kRetryInterval);
    return;
  }
  // The lists are cleared only on the round that actually sends requests, so rows loaded earlier
  // stay until then.
  for (DeniedNameList& list : lists_) list.Clear();
  // Every table answers on the same timer id. Its b argument tells GetTable which table arrived.
  for (const std::string& name : TableNames(SpecialServerFlag != 0)) tables->RequestTable(name.c_str(), this, kTableTimer);
}

bool DeniedItemList::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  if (id == kRetryTimer) {
    RequestTables();
    return true;
  }
  if (id != kTableTimer) return false;
  StaticEffectTables* tables = StaticEffectTables::Current();
  // Answers other than the ready notice are swallowed as handled, and nothing is loaded for them.
  if (a != StaticEffectTables::kTableReady || !tables) return true;
  if (const MetaTable* table = tables->GetTable(static_cast<uint32_t>(b))) LoadTable(*table);
  return true;
}

void DeniedItemList::LoadTable(const MetaTable& table) {
  const uint32_t rows = table.GetRowCount();
  for (uint32_t i = 0; i < rows; ++i) {
    const MetaRow* row = table.GetRow(static_cast<int32_t>(i));
    if (!row || row->GetFieldCount() < 3) continue;
    // The kind is read with the field's stated length and compared exactly, so "item" or "Items"
    // drops the row.
    const std::string_view kind(row->GetField(1), static_cast<size_t>(row->GetFieldLength(1)));
    DeniedNameList* list = nullptr;
    if (kind == "Item") {
      list = &lists_[kItem];
    } else if (kind == "Skill") {
      list = &lists_[kSkill];
    } else if (kind == "Spell") {
      list = &lists_[kSpell];
    } else {
      continue;
    }
    const std::optional<int32_t> map = DeniedMapNumber(DeniedFieldText(row->GetKey()));
    if (!map) continue;
    // Field 0 holds the server codes and field 2 holds the names.
    list->AddRule(*map, DeniedFieldText(row->GetField(0)), DeniedFieldText(row->GetField(2)));
  }
}

bool DeniedItemList::IsDenied(int32_t kind, int32_t map, int32_t serverCode, const char* name) const {
  const DeniedNameList* list = List(kind);
  return list && list->Contains(map, serverCode, name);
}

const DeniedNameList* DeniedItemList::List(int32_t kind) const {
  return kind >= 0 && kind < kKinds ? &lists_[kind] : nullptr;
}

bool DeniedItemList::IsDeniedHere(int32_t kind, uint16_t map, const char* name) {
  const DeniedItemList* list = GetInstance();
  if (!list) return false;
  const int32_t code = SelectedServerCode;
  // The map's own rules are checked first, then those filed under map 0. The uint16 map widens to
  // int32 without loss.
  return list->IsDenied(kind, map, code, name) || list->IsDenied(kind, 0, code, name);
}

void DeniedItemList::CreateIfAbsent() {
  if (!GetInstance()) new DeniedItemList;
}

// Deleting a null pointer does nothing, so this is harmless when no list exists.
void DeniedItemList::DeleteIfPresent() { delete GetInstance(); }
