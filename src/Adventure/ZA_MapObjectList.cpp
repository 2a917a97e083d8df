// The object index of one map, by cell and by id.
#include "Adventure/ZA_MapObjectList.h"

bool ZA_MapObjectList::Insert(ZA_Object* object, uint16_t x, uint16_t y) {
  // A multimap inserts after the entries of an equal key, which keeps the
  // arrival order on a cell.
  cells_.emplace(MakeCellKey(x, y), object);
  // map::emplace leaves an existing entry alone, so an id already indexed keeps pointing at the
  // object that was inserted first.
  if (object) ids_.emplace(object->GetId(), object);
  return true;
}

bool ZA_MapObjectList::Erase(const ZA_Object* object) {
  if (!object) return false;
  ids_.erase(object->GetId());
  // The object's current cell is tried first, since it is normally still the cell it was inserted
  // under.
  auto [first, last] = cells_.equal_range(MakeCellKey(object->GetX(), object->GetY()));
  for (auto it = first; it != last; ++it) {
    if (it->second == object) {
      cells_.erase(it);
      return true;
    }
  }
  // This fallback scans every entry of the map, so it costs time in proportion to the number of
  // indexed objects.
  for (auto it = cells_.begin(); it != cells_.end(); ++it) {
    if (it->second == object) {
      cells_.erase(it);
      return true;
    }
  }
  return false;
}

ZA_Object* ZA_MapObjectList::FindById(uint32_t id) const {
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : it->second;
}

bool ZA_MapObjectList::FindCell(CellCursor& cursor, uint16_t x, uint16_t y) const {
  const uint32_t key = MakeCellKey(x, y);
  // The lower bound of the key is the first entry of that cell, which is also its earliest
  // arrival.
  cursor = cells_.lower_bound(key);
  if (cursor != cells_.end() && cursor->first == key) return true;
  cursor = cells_.end();
  return false;
}

ZA_Object* ZA_MapObjectList::NextInCell(CellCursor& cursor) const {
  if (cursor == cells_.end()) return nullptr;
  ZA_Object* object = cursor->second;
  const uint32_t key = cursor->first;
  ++cursor;
  // Moving the cursor to the end once the next entry belongs to another cell stops a walk at the
  // cell's edge; the queries rely on this to know when a cell is used up.
  if (cursor != cells_.end() && cursor->first != key) cursor = cells_.end();
  return object;
}

bool ZA_MapObjectList::FindCellFrom(CellCursor& cursor, uint32_t key) const {
  // The entry found may belong to a later cell or row; the caller reads it through KeyAt and
  // decides.
  cursor = cells_.lower_bound(key);
  return cursor != cells_.end();
}

bool ZA_MapObjectList::FirstById(IdCursor& cursor) const {
  cursor = ids_.begin();
  return cursor != ids_.end();
}

ZA_Object* ZA_MapObjectList::NextById(IdCursor& cursor) const {
  if (cursor == ids_.end()) return nullptr;
  ZA_Object* object = cursor->second;
  // The cursor moves past the object before it is returned, so erasing that object does not
  // invalidate the cursor.
  ++cursor;
  return object;
}

void ZA_MapObjectList::Clear() {
  cells_.clear();
  ids_.clear();
}
