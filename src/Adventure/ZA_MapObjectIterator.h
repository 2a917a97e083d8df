#pragma once
#include <cstdint>

#include "Adventure/ZA_MapObjectList.h"
#include "core/Geometry.h"

class ZA_HumanObject;
class ZA_LivingObject;
class ZA_Map;
class ZA_MonsterObject;

// Queries over one map's object index: the objects standing on a set of
// cells, in a fixed cell order and on each cell in arrival order, one per
// call of Next. A query lives on its caller's stack within one operation.
//
// A query holds a cursor into the index. Erasing the object that Next has
// just returned is safe; erasing any other object of the map while a query
// runs may invalidate its cursor, so callers that remove objects during a
// walk (the world tick, area effects) collect the ids first and act after.
//
// Cells lie within 0 to 65535 in both directions; a coordinate outside that
// range names no cell and yields nothing.
class ZA_MapObjectIterator {
 public:
  explicit ZA_MapObjectIterator(const ZA_MapObjectList* list) : list_(list) {}
  explicit ZA_MapObjectIterator(const ZA_Map* map);
  virtual ~ZA_MapObjectIterator() = default;
  ZA_MapObjectIterator(const ZA_MapObjectIterator&) = delete;
  ZA_MapObjectIterator& operator=(const ZA_MapObjectIterator&) = delete;

  // The next object, or null once the query is used up (and ever after).
  virtual ZA_Object* Next() { return nullptr; }
  // Next until a living object comes (the objects passed are used up), or
  // null once the query is used up.
  ZA_LivingObject* NextLiving();
  // The same for humans.
  ZA_HumanObject* NextHuman();
  // The same for monsters.
  ZA_MonsterObject* NextMonster();

 protected:
  // Puts the cursor on the first object of a cell (or at the end).
  void Enter(int64_t x, int64_t y);
  // The next object of the cell under the cursor, or null.
  ZA_Object* TakeFromCell();

  const ZA_MapObjectList* list_;
  ZA_MapObjectList::CellCursor cursor_{};
  bool started_ = false;
  bool done_ = false;
};

// The objects of one cell.
class ZA_PointMapObjectIterator : public ZA_MapObjectIterator {
 public:
  ZA_PointMapObjectIterator(const ZA_MapObjectList* list, int32_t x, int32_t y);
  ZA_PointMapObjectIterator(const ZA_Map* map, int32_t x, int32_t y);
  ZA_Object* Next() override;

 private:
  int32_t x_, y_;
};

// count cells from (x, y), each a step of {dy, dx} from the last; a count of
// 1 or less visits the first cell only.
class ZA_LineMapObjectIterator : public ZA_MapObjectIterator {
 public:
  ZA_LineMapObjectIterator(const ZA_MapObjectList* list, int32_t x, int32_t y, int32_t count, int32_t dy, int32_t dx);
  ZA_LineMapObjectIterator(const ZA_Map* map, int32_t x, int32_t y, int32_t count, int32_t dy, int32_t dx);
  ZA_Object* Next() override;

 private:
  int32_t x_, y_, left_, dy_, dx_;
};

// The rectangle's cells row by row (bottom and right exclusive). The first
// cell (left, top) is visited even when the rectangle is empty, and with
// right <= left every row still yields its cell at x = left. The walk jumps
// from one occupied cell to the next, so empty cells cost nothing.
class ZA_RectMapObjectIterator : public ZA_MapObjectIterator {
 public:
  ZA_RectMapObjectIterator(const ZA_MapObjectList* list, const Rect& rect);
  ZA_RectMapObjectIterator(const ZA_Map* map, const Rect& rect);
  ZA_Object* Next() override;

 private:
  bool SeekOccupiedCell();

  int64_t top_, left_, bottom_, right_;  // inclusive, within 0 to 65535
  int64_t x_, y_;                        // the next cell to look at
};

// The diamond |x - cx| + |y - cy| <= distance, top row first, each row left
// to right.
class ZA_DistMapObjectIterator : public ZA_MapObjectIterator {
 public:
  ZA_DistMapObjectIterator(const ZA_MapObjectList* list, int32_t x, int32_t y, int32_t distance);
  ZA_DistMapObjectIterator(const ZA_Map* map, int32_t x, int32_t y, int32_t distance);
  ZA_Object* Next() override;

 private:
  bool SeekOccupiedCell();

  int64_t cx_, cy_, x_, y_, distance_;  // x_, y_: the next cell to look at
};

// Rings of growing radius 0 to distance around (x, y), seen along the
// direction offset {dy, dx}: each ring from straight ahead to straight
// behind, on each step back first the right-hand cell, then the left-hand.
class ZA_DistMapObjectIterator2 : public ZA_MapObjectIterator {
 public:
  ZA_DistMapObjectIterator2(const ZA_MapObjectList* list, int32_t x, int32_t y, int32_t distance, int32_t dy,
                            int32_t dx);
  ZA_DistMapObjectIterator2(const ZA_Map* map, int32_t x, int32_t y, int32_t distance, int32_t dy, int32_t dx);
  ZA_Object* Next() override;

 private:
  bool NextCell();

  int32_t x0_, y0_, distance_, dy_, dx_;
  int32_t ring_ = 0, v_ = 0;
  bool secondSide_ = false;
};
