// The map queries: cell patterns walked over a map's object index.
#include "Adventure/ZA_MapObjectIterator.h"

#include <algorithm>

#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MonsterObject.h"

namespace {
constexpr int64_t kLastCell = 0xFFFF;
const ZA_MapObjectList* ListOf(const ZA_Map* map) { return map ? map->GetObjectList() : nullptr; }
}  // namespace

ZA_MapObjectIterator::ZA_MapObjectIterator(const ZA_Map* map) : list_(ListOf(map)) {}

void ZA_MapObjectIterator::Enter(int64_t x, int64_t y) {
  if (!list_) return;
  if (x < 0 || y < 0 || x > kLastCell || y > kLastCell) {
    cursor_ = list_->End();
    return;
  }
  list_->FindCell(cursor_, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
}

ZA_LivingObject* ZA_MapObjectIterator::NextLiving() {
  while (ZA_Object* object = Next()) {
    if (auto* living = dynamic_cast<ZA_LivingObject*>(object)) return living;
  }
  return nullptr;
}

ZA_HumanObject* ZA_MapObjectIterator::NextHuman() {
  while (ZA_Object* object = Next()) {
    if (auto* human = dynamic_cast<ZA_HumanObject*>(object)) return human;
  }
  return nullptr;
}

ZA_MonsterObject* ZA_MapObjectIterator::NextMonster() {
  while (ZA_Object* object = Next()) {
    if (auto* monster = dynamic_cast<ZA_MonsterObject*>(object)) return monster;
  }
  return nullptr;
}

ZA_Object* ZA_MapObjectIterator::TakeFromCell() { return list_ ? list_->NextInCell(cursor_) : nullptr; }

// ---- point ----

ZA_PointMapObjectIterator::ZA_PointMapObjectIterator(const ZA_MapObjectList* list, int32_t x, int32_t y)
    : ZA_MapObjectIterator(list), x_(x), y_(y) {}
ZA_PointMapObjectIterator::ZA_PointMapObjectIterator(const ZA_Map* map, int32_t x, int32_t y)
    : ZA_MapObjectIterator(map), x_(x), y_(y) {}

ZA_Object* ZA_PointMapObjectIterator::Next() {
  if (!list_ || done_) return nullptr;
  if (!started_) {
    started_ = true;
    Enter(x_, y_);
  }
  ZA_Object* object = TakeFromCell();
  if (!object) done_ = true;
  return object;
}

// ---- line ----

ZA_LineMapObjectIterator::ZA_LineMapObjectIterator(const ZA_MapObjectList* list, int32_t x, int32_t y,
                                                   int32_t count, int32_t dy, int32_t dx)
    : ZA_MapObjectIterator(list), x_(x), y_(y), left_(std::max(count, 1) - 1), dy_(dy), dx_(dx) {}
ZA_LineMapObjectIterator::ZA_LineMapObjectIterator(const ZA_Map* map, int32_t x, int32_t y, int32_t count,
                                                   int32_t dy, int32_t dx)
    : ZA_MapObjectIterator(map), x_(x), y_(y), left_(std::max(count, 1) - 1), dy_(dy), dx_(dx) {}

ZA_Object* ZA_LineMapObjectIterator::Next() {
  if (!list_ || done_) return nullptr;
  if (!started_) {
    started_ = true;
    Enter(x_, y_);
  }
  for (;;) {
    if (ZA_Object* object = TakeFromCell()) return object;
    if (left_ <= 0) {
      done_ = true;
      return nullptr;
    }
    --left_;
    // 32-bit steps wrap like the cell arithmetic of the map; a cell that
    // leaves the 16-bit range holds nothing.
    x_ = static_cast<int32_t>(static_cast<uint32_t>(x_) + static_cast<uint32_t>(dx_));
    y_ = static_cast<int32_t>(static_cast<uint32_t>(y_) + static_cast<uint32_t>(dy_));
    Enter(x_, y_);
  }
}

// ---- rectangle ----

namespace {
void InitRect(const Rect& r, int64_t& top, int64_t& left, int64_t& bottom, int64_t& right) {
  // The cells the row-by-row walk visits, as inclusive bounds: the first
  // cell alone when no row lies between top and bottom, at least column
  // left in every row otherwise; then cut to the cells that exist.
  top = r.top;
  left = r.left;
  bottom = r.top >= r.bottom ? int64_t{r.top} : int64_t{r.bottom} - 1;
  right = r.top >= r.bottom ? int64_t{r.left} : std::max(int64_t{r.right} - 1, int64_t{r.left});
  top = std::max<int64_t>(top, 0);
  left = std::max<int64_t>(left, 0);
  bottom = std::min(bottom, kLastCell);
  right = std::min(right, kLastCell);
}
}  // namespace

ZA_RectMapObjectIterator::ZA_RectMapObjectIterator(const ZA_MapObjectList* list, const Rect& rect)
    : ZA_MapObjectIterator(list) {
  InitRect(rect, top_, left_, bottom_, right_);
  x_ = left_;
  y_ = top_;
}
ZA_RectMapObjectIterator::ZA_RectMapObjectIterator(const ZA_Map* map, const Rect& rect) : ZA_MapObjectIterator(map) {
  InitRect(rect, top_, left_, bottom_, right_);
  x_ = left_;
  y_ = top_;
}

bool ZA_RectMapObjectIterator::SeekOccupiedCell() {
  // Keys are row-major, so a lower-bound search from the next cell to look
  // at finds the next occupied cell in walk order, or one outside the
  // rectangle's columns, from which the search goes on at the next row.
  while (y_ <= bottom_ && left_ <= right_) {
    const uint32_t from = ZA_MapObjectList::MakeCellKey(static_cast<uint16_t>(x_), static_cast<uint16_t>(y_));
    if (!list_->FindCellFrom(cursor_, from)) return false;
    const uint32_t key = ZA_MapObjectList::KeyAt(cursor_);
    const int64_t kx = key & 0xFFFF;
    const int64_t ky = key >> 16;
    if (ky > bottom_) return false;
    if (kx < left_) {
      x_ = left_;
      y_ = ky;
    } else if (kx > right_) {
      x_ = left_;
      y_ = ky + 1;
    } else {
      x_ = kx + 1;
      y_ = ky;
      if (x_ > right_) {
        x_ = left_;
        ++y_;
      }
      return true;
    }
  }
  return false;
}

ZA_Object* ZA_RectMapObjectIterator::Next() {
  if (!list_ || done_) return nullptr;
  if (!started_) {
    started_ = true;
    cursor_ = list_->End();
  }
  for (;;) {
    if (ZA_Object* object = TakeFromCell()) return object;
    if (!SeekOccupiedCell()) {
      cursor_ = list_->End();
      done_ = true;
      return nullptr;
    }
  }
}

// ---- diamond ----

ZA_DistMapObjectIterator::ZA_DistMapObjectIterator(const ZA_MapObjectList* list, int32_t x, int32_t y,
                                                   int32_t distance)
    : ZA_MapObjectIterator(list), cx_(x), cy_(y), x_(x), y_(int64_t{y} - distance), distance_(distance) {}
ZA_DistMapObjectIterator::ZA_DistMapObjectIterator(const ZA_Map* map, int32_t x, int32_t y, int32_t distance)
    : ZA_MapObjectIterator(map), cx_(x), cy_(y), x_(x), y_(int64_t{y} - distance), distance_(distance) {}

// Keys are row-major, as for the rectangle: a lower-bound search from the
// next cell to look at jumps over the empty cells of the diamond's row and
// over rows without objects, where a cell-by-cell walk would search once
// per cell (every view sent to the player walks a wide diamond).
bool ZA_DistMapObjectIterator::SeekOccupiedCell() {
  const int64_t lastRow = std::min(cy_ + distance_, kLastCell);
  while (y_ <= lastRow) {
    const int64_t half = distance_ - (y_ > cy_ ? y_ - cy_ : cy_ - y_);
    const int64_t left = std::max<int64_t>(cx_ - half, 0);
    const int64_t right = std::min(cx_ + half, kLastCell);
    x_ = std::max(x_, left);
    if (x_ > right) {
      ++y_;
      x_ = 0;
      continue;
    }
    const uint32_t from = ZA_MapObjectList::MakeCellKey(static_cast<uint16_t>(x_), static_cast<uint16_t>(y_));
    if (!list_->FindCellFrom(cursor_, from)) return false;
    const uint32_t key = ZA_MapObjectList::KeyAt(cursor_);
    const int64_t kx = key & 0xFFFF;
    const int64_t ky = key >> 16;
    if (ky == y_ && kx <= right) {
      x_ = kx + 1;
      return true;
    }
    // Past the row's right end: the next row, or the row of that cell.
    y_ = ky == y_ ? y_ + 1 : ky;
    x_ = 0;
  }
  return false;
}

ZA_Object* ZA_DistMapObjectIterator::Next() {
  if (!list_ || done_) return nullptr;
  if (!started_) {
    started_ = true;
    cursor_ = list_->End();
    if (distance_ < 0) {
      done_ = true;
      return nullptr;
    }
    y_ = std::max<int64_t>(cy_ - distance_, 0);
    x_ = 0;
  }
  for (;;) {
    if (ZA_Object* object = TakeFromCell()) return object;
    if (!SeekOccupiedCell()) {
      cursor_ = list_->End();
      done_ = true;
      return nullptr;
    }
  }
}

// ---- rings ----

ZA_DistMapObjectIterator2::ZA_DistMapObjectIterator2(const ZA_MapObjectList* list, int32_t x, int32_t y,
                                                     int32_t distance, int32_t dy, int32_t dx)
    : ZA_MapObjectIterator(list), x0_(x), y0_(y), distance_(distance), dy_(dy), dx_(dx) {}
ZA_DistMapObjectIterator2::ZA_DistMapObjectIterator2(const ZA_Map* map, int32_t x, int32_t y, int32_t distance,
                                                     int32_t dy, int32_t dx)
    : ZA_MapObjectIterator(map), x0_(x), y0_(y), distance_(distance), dy_(dy), dx_(dx) {}

bool ZA_DistMapObjectIterator2::NextCell() {
  if (!started_) {
    started_ = true;
    if (distance_ < 0) return false;
    ring_ = 0;
    v_ = 0;
    secondSide_ = false;
  } else if (!secondSide_ && v_ > -ring_ && v_ < ring_) {
    secondSide_ = true;
  } else {
    secondSide_ = false;
    if (--v_ < -ring_) {
      if (++ring_ > distance_) return false;
      v_ = ring_;
    }
  }
  const int64_t side = ring_ - (v_ < 0 ? -v_ : v_);
  const int64_t u = side == 0 ? 0 : (secondSide_ ? side : -side);
  Enter(x0_ + int64_t{dx_} * v_ + int64_t{dy_} * u, y0_ + int64_t{dy_} * v_ - int64_t{dx_} * u);
  return true;
}

ZA_Object* ZA_DistMapObjectIterator2::Next() {
  if (!list_ || done_) return nullptr;
  if (!started_) cursor_ = list_->End();
  for (;;) {
    if (ZA_Object* object = TakeFromCell()) return object;
    if (!NextCell()) {
      done_ = true;
      return nullptr;
    }
  }
}
