#pragma once
// The rows of an article list: newest first, one row per article, merged
// from the server's pages. A privileged player marks rows with the mouse
// (a click marks one, Ctrl adds, Alt removes, Shift marks a range); any
// other player works on the selected row. Scrolling to the end of the list
// asks the dialog for the next older page.
#include <cstdint>
#include <memory>

#include "bulletin/MarkedRows.h"
#include "panes/ListPane.h"

class BulletinListDialog;

namespace bulletin {
struct ListEntry;
}

// A row: number, highlight flag, date, and zero-terminated author and title.
struct ArticleRow {
  int16_t number;
  uint8_t highlight;
  uint8_t month;
  uint8_t day;
  char author[256];
  char title[257];
};
static_assert(sizeof(ArticleRow) == 518);

// What the article and mail rows share: rows found by number, reading on a
// double click, and the next older page asked for when the mouse scrolls to
// the end.
class BulletinRowsPane : public ListPane {
 public:
  DECLARE_CLASSINFO()

  bool OnMouseEvent(Event& event) override;
  void OnItemDoubleClick() override;

  // The row of an item, -1 when it is not shown.
  int32_t IndexOfNumber(int16_t number) const;
  const ArticleRow* Row(int32_t index) const { return static_cast<const ArticleRow*>(GetItem(index)); }
  const ArticleRow* SelectedRow() const { return Row(Selection()); }
  void RemoveNumber(int16_t number);

  int16_t FirstCount() const { return firstCount_; }

 protected:
  BulletinRowsPane(int32_t growth, int16_t rowWidth, int16_t rowHeight, int16_t firstCount);
  // The list dialog the rows stand in (through their scroller).
  BulletinListDialog* ListDialog() const;

 private:
  int16_t firstCount_;
};

class ArticleListPane : public BulletinRowsPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kGrowth = 4096;
  static constexpr int16_t kRowHeight = 18;
  static constexpr uint8_t kEmphasisPen = 88;
  static constexpr uint8_t kHighlightPen = 69;
  static constexpr uint8_t kPen = 20;
  static constexpr uint8_t kBackColour = 255;
  static constexpr int32_t kBaselineDrop = 6;
  static constexpr int32_t kAuthorX = 60;
  static constexpr int32_t kDateX = 150;
  static constexpr int32_t kTitleX = 200;
  static constexpr int32_t kAuthorWidth = 80;
  static constexpr int32_t kTitleWidth = 110;

  ArticleListPane(int16_t rowWidth, int16_t firstCount, int16_t board, bool privileged);
  ~ArticleListPane() override;

  bool OnKeyEvent(Event& event) override;
  void SetSelection(int32_t index) override;
  void DrawItem(int32_t index, void* item, const Rect& rect) override;

  // A reply's entry as a row; the mail list's rows are the same.
  static ArticleRow MakeRow(const bulletin::ListEntry& entry);
  // Draws a row (the item, possibly unaligned) in its four columns.
  static void DrawRowText(Canvas& canvas, const void* item, const Rect& rect, bool emphasised);

  // Replaces the row of the same number in place (the selection stays on
  // its index), else inserts before the first older row, else appends.
  void MergeEntry(const bulletin::ListEntry& entry);
  void InvalidateRow(int32_t index);

  // Null for a player who is not privileged.
  MarkedRows* Marks() const { return marks_.get(); }
  int16_t Board() const { return board_; }

 private:
  void SetMark(int32_t index, bool unmark);

  std::unique_ptr<MarkedRows> marks_;
  int16_t board_;
};
