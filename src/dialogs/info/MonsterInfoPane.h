#pragma once
// The information window's monster book: thirteen groups of monsters, each
// from its table "SMonster1" to "SMonster13", a picture button per group,
// PREV and NEXT (also the left and right arrow keys) that step round the
// groups, and the list of the group on view (the up and down arrow keys
// scroll it). A group is read from the first table that brings it monsters
// and never changes afterwards.
#include <cstdint>
#include <vector>

#include "dialogs/info/MonsterListPane.h"
#include "panes/DialogPane.h"

class MetaRow;
class MetaTable;

class MonsterInfoPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()
  static constexpr int32_t kGroups = 13;
  // Controls; group g has the button (and the page number) g + 2.
  static constexpr int32_t kPrev = 0;
  static constexpr int32_t kNext = 1;
  static constexpr int32_t kFirstGroupButton = 2;
  static constexpr int32_t kLastGroupButton = kFirstGroupButton + kGroups - 1;
  static constexpr int32_t kListControl = 15;
  static constexpr int32_t kGridColumns = 6;
  static constexpr int16_t kNominalRowHeight = 50;
  // A group keeps at most this many monsters of its table.
  static constexpr uint32_t kMaxMonsters = 2048;
  static constexpr uint8_t kArrowLeft = 0x80;
  static constexpr uint8_t kArrowUp = 0x81;
  static constexpr uint8_t kArrowRight = 0x82;
  static constexpr uint8_t kArrowDown = 0x83;

  MonsterInfoPane();
  ~MonsterInfoPane() override = default;

  // Reads a table into group (0 to 12) unless the group holds monsters
  // already; false only for a group outside 0 to 12.
  bool LoadMonsterTable(int32_t group, const MetaTable& table);
  // Selects a group by its page number (2 to 14); the one on view, or a
  // number outside, changes nothing.
  void SetPage(int32_t page);

  void OnControlEvent(int32_t index, int32_t code) override;
  bool OnKeyEvent(Event& event) override;

  int32_t CurrentPage() const { return currentPage_; }
  // Empty for a group outside 0 to 12.
  const std::vector<MonsterRecord>& Group(int32_t group) const;
  MonsterListPane* List() const { return list_; }

 private:
  int32_t currentPage_ = 3;
  MonsterListPane* list_ = nullptr;
  std::vector<MonsterRecord> groups_[kGroups];
};

// The monster of a table row: key, picture number, lowest and highest level,
// description. False for a row of three fields or fewer.
bool ReadMonsterRow(const MetaRow& row, MonsterRecord* out);
