#pragma once
// The server's rules about which items, skills and spells may not be used
// on which maps of which server: three server tables ("BItems", "BSkills",
// "BSpells", or their "B"-suffixed forms on a server of the special kind),
// one row per rule. The map view makes the list when none exists and
// deletes it with itself; the slot panes ask it before they use a slot.
// The tables are server data: every token is a string of any length, and a
// number that does not fit 32 bits is dropped rather than wrapped.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/LObject.h"
#include "core/TimerHandler.h"

class MetaTable;

// One row's rule: the server codes and the names it denies.
class DeniedRule {
 public:
  // Every run of the digits 0 to 9 is one code; any other byte separates.
  void ParseServerCodes(std::string_view text);
  // Every run of bytes other than a blank is one name; a CR at the end of
  // a name is not part of it.
  void ParseNames(std::string_view text);
  bool Covers(int32_t serverCode, const char* name) const;

  const std::set<int32_t>& ServerCodes() const { return codes_; }
  const std::set<std::string>& Names() const { return names_; }

 private:
  std::set<int32_t> codes_;
  std::set<std::string> names_;
};

// The rules of one kind by map number (0: every map), each map's rules in
// arrival order.
class DeniedNameList {
 public:
  void AddRule(int32_t map, std::string_view serverCodes, std::string_view names);
  // A rule under exactly that map number covers the code and the name.
  bool Contains(int32_t map, int32_t serverCode, const char* name) const;
  size_t RuleCount() const;
  void Clear() { rules_.clear(); }

 private:
  std::map<int32_t, std::vector<std::unique_ptr<DeniedRule>>> rules_;
};

class DeniedItemList : public TimerHandler, public Singleton<DeniedItemList> {
 public:
  DECLARE_CLASSINFO()

  enum Kind : int32_t { kItem = 0, kSkill = 1, kSpell = 2, kKinds = 3 };
  // The tables' answers come on timer 0; timer 1 retries the requests
  // while no table source exists.
  static constexpr uint32_t kTableTimer = 0;
  static constexpr uint32_t kRetryTimer = 1;
  static constexpr uint32_t kRetryInterval = 1000;

  // Records the instance and requests the tables at once.
  DeniedItemList();
  ~DeniedItemList() override;
  DeniedItemList(const DeniedItemList&) = delete;
  DeniedItemList& operator=(const DeniedItemList&) = delete;

  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // The lists are emptied once here, when the tables are asked for; each
  // table that arrives adds its rows.
  void RequestTables();
  // Rows with fewer than three fields, another kind than "Item", "Skill" or
  // "Spell" (exactly), or a key that does not start with a 32-bit number
  // are dropped.
  void LoadTable(const MetaTable& table);

  // A rule of the kind under exactly that map number covers the code and
  // the name; other kinds answer false.
  bool IsDenied(int32_t kind, int32_t map, int32_t serverCode, const char* name) const;
  // Null for another kind.
  const DeniedNameList* List(int32_t kind) const;

  // The slot panes' question: the map and the chosen server's code, then
  // map 0 (every map); false while no list exists.
  static bool IsDeniedHere(int32_t kind, uint16_t map, const char* name);
  // The map view's keeper: makes the list when none exists, deletes the
  // one that exists.
  static void CreateIfAbsent();
  static void DeleteIfPresent();

  // The table names asked for, in order, with the special-server flag.
  static std::vector<std::string> TableNames(bool specialServer);

 private:
  DeniedNameList lists_[kKinds];
};
