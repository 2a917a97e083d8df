#pragma once
#include <algorithm>
#include <cstdint>

#include "panes/ScrollablePane.h"

class List;

// A scrollable grid of fixed-size items, copied into a List: rows of a
// fixed number of columns, each cell of one height and width. It scrolls
// vertically by rows and horizontally by 20 pixels, and selects by mouse and
// arrow keys; subclasses draw the items and say what a selection or a double
// click means. Geometry is kept in 32 bits.
class ListPane : public ScrollablePane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kHorizontalStep = 20;

  ListPane(int32_t itemSize, int32_t growthStep, int16_t rowWidth, int16_t rowHeight, uint8_t hasHorizontal,
           uint8_t hasVertical, int8_t columns);
  ~ListPane() override;

  virtual void SpareHook() {}
  virtual void GetRowRect(int32_t index, Rect* out);
  virtual void OnItemHover(int32_t) {}
  virtual void SetSelection(int32_t index);
  virtual void OnItemDoubleClick() {}
  virtual void DrawItem(int32_t, void*, const Rect&) {}
  // Answers for the selected row: the lists that a dialog commits (the NPC
  // menus) override it; the others have nothing to send.
  virtual void SendSelected() {}

  int32_t GetContentRange(uint8_t axis) override;
  int32_t GetContentPosition(uint8_t axis) override;
  int32_t GetPageStep(uint8_t axis) override;
  int32_t StepsToPixels(uint8_t axis, int32_t steps) override;
  Point GetContentSize() override;
  Point GetScrollDelta(uint8_t axis, int32_t oldPosition, int32_t newPosition) override;
  bool OnContentMouseEvent(Event& event) override;
  bool OnContentKeyEvent(Event& event) override;
  void DrawContent() override;
  void OnScrollBarsChanged() override;

  int32_t GetItemCount() const;
  int32_t GetRowCount() const;
  Point GetRowSize() const { return Point{rowHeight_, rowWidth_}; }
  void* GetItem(int32_t index) const;
  void AppendItem(const void* item) { InsertItem(GetItemCount(), item); }
  void InsertItem(int32_t index, const void* item);
  void RemoveItems(int32_t index, int32_t count);
  void ScrollToItem(int32_t index);
  int32_t ItemAtPoint(int32_t v, int32_t h);
  void SelectPrevious();
  void SelectNext();

  int32_t Selection() const { return selection_; }
  bool IsTracking() const { return tracking_ != 0; }
  bool MovedPastEnd() const { return movedPastEnd_ != 0; }
  int32_t Columns() const { return columns_; }

 protected:
  // A list whose rows differ in height scrolls by a nominal row height that
  // it sets itself after filling; the scroll bars follow at the next update.
  void SetRowHeight(int32_t height) { rowHeight_ = std::max<int32_t>(height, 0); }

 private:
  bool InView(int32_t v, int32_t h) const;
  void InvalidateCell(int32_t index);

  List* items_;
  int32_t selection_ = -1;
  int32_t rowHeight_;
  int32_t rowWidth_;
  int8_t columns_;
  uint8_t tracking_ = 0;
  uint8_t movedPastEnd_ = 0;
};
