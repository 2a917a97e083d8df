#pragma once
// The monster book's list: one row per monster of the group on view, each
// as high as its picture or its description needs: the name, the picture
// centred in its column, the description wrapped beside it, the level or
// level range, and a separator line under the row. Rows are found by the
// tops kept with them, so the rows need not be of one height; the list
// scrolls by a nominal row height, the mean of the rows plus one.
#include <cstdint>
#include <string>
#include <vector>

#include "display/GrafPort.h"
#include "panes/ListPane.h"

// One monster of a group, from a row of a "SMonster%d" table.
struct MonsterRecord {
  std::string name;
  uint16_t sprite = 0;  // the table's picture number plus 0x4000
  uint8_t minLevel = 0;
  uint8_t maxLevel = 0;
  std::string description;
};

// A row of the list: the record by its index in the group's list (which
// may grow while the row exists), and where the row stands. Tops are 32-bit:
// a long group with long descriptions passes 32,767 pixels.
struct MonsterRow {
  int32_t record;
  int32_t top;
  int32_t height;
};

class MonsterListPane : public ListPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kGrowth = 16;
  static constexpr int32_t kCharWidth = 6;
  static constexpr int32_t kLineHeight = 12;
  static constexpr int32_t kRowPadding = 6;
  static constexpr uint8_t kTextPen = 31;
  // Rows end here: the list's geometry stays far inside 32 bits.
  static constexpr int64_t kMaxContentHeight = 0x3FFFFFFF;

  // width is the width of the list's column; rowHeight the nominal row
  // height of an empty list.
  MonsterListPane(int16_t width, int16_t rowHeight);
  ~MonsterListPane() override = default;

  // Rebuilds the rows from the records, scrolled back to the top. The list
  // keeps the pointer to read the records when it draws: the caller keeps
  // the vector in place for the life of the list, or calls again with null.
  void SetMonsters(const std::vector<MonsterRecord>* records);
  // Moves the vertical bar by delta steps, stopping at its ends.
  void ScrollBy(int32_t delta);

  void GetRowRect(int32_t index, Rect* out) override;
  void DrawItem(int32_t index, void* item, const Rect& rect) override;
  // Draws the rows under the area being repainted, found by their tops.
  void DrawContent() override;
  // The book's rows are read, not chosen: a click selects nothing (the
  // list's grid lookup would name the wrong row among rows of other heights).
  bool OnContentMouseEvent(Event&) override { return false; }

  const MonsterRow* Row(int32_t index) const { return static_cast<const MonsterRow*>(GetItem(index)); }
  const MonsterRecord* RecordOf(const MonsterRow& row) const;
  int32_t CharsPerLine() const { return charsPerLine_; }
  // The height of a record's description box.
  int32_t TextHeight(const MonsterRecord& record) const;
  // The level text: "5", or "5~9" for a range.
  static std::string LevelText(const MonsterRecord& record);
  // The picture of a sprite (motion 0, facing 1, step 0); empty when the
  // image library has none.
  static PixMap Picture(uint16_t sprite);

 private:
  const std::vector<MonsterRecord>* records_ = nullptr;
  int32_t nameX_ = 0, picX_ = 0, descX_ = 0, levelX_ = 0;
  int32_t nameWidth_ = 0, picWidth_ = 0, descWidth_ = 0, levelWidth_ = 0;
  int32_t picCentre_ = 0;
  int32_t charsPerLine_ = 1;
  PixMap separator_;
};
