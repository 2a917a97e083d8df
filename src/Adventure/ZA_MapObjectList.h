#pragma once
#include <cstddef>
#include <cstdint>
#include <map>

#include "Adventure/ZA_Object.h"

// The object index of one map: which objects stand on a cell, in the order
// they arrived there, and which object of the map has an id. It holds
// pointers only and never changes the objects, not even their cells: the
// map erases an object before it changes the object's cell, and inserts
// only ids that are not indexed yet.
//
// Cursors are positions in the index. Erasing the entry under a cursor
// invalidates the cursor; the Next calls move past the object they return,
// so erasing that object is safe, but erasing any other object of a walk in
// progress is not (callers that remove objects while walking collect ids
// first).
class ZA_MapObjectList {
 public:
  using CellIndex = std::multimap<uint32_t, ZA_Object*>;
  using IdIndex = std::map<uint32_t, ZA_Object*>;
  using CellCursor = CellIndex::const_iterator;
  using IdCursor = IdIndex::const_iterator;

  // Row-major: all cells of row y come before those of row y + 1.
  static uint32_t MakeCellKey(uint16_t x, uint16_t y) { return (uint32_t{y} << 16) | x; }

  ZA_MapObjectList() = default;
  ZA_MapObjectList(const ZA_MapObjectList&) = delete;
  ZA_MapObjectList& operator=(const ZA_MapObjectList&) = delete;

  // After the objects already on the cell; the id entry only when the id is
  // not indexed yet. Always true.
  bool Insert(ZA_Object* object, uint16_t x, uint16_t y);
  // Removes the id entry, then the object's entry on the cell in its x and
  // y; when the object is not found there (its cell changed since it was
  // inserted) every cell is searched for it. True when a cell entry went.
  bool Erase(const ZA_Object* object);
  ZA_Object* FindById(uint32_t id) const;

  bool FindCell(CellCursor& cursor, uint16_t x, uint16_t y) const;
  ZA_Object* NextInCell(CellCursor& cursor) const;
  // The first entry whose key is key or above; false at the end.
  bool FindCellFrom(CellCursor& cursor, uint32_t key) const;
  bool AtEnd(const CellCursor& cursor) const { return cursor == cells_.end(); }
  CellCursor End() const { return cells_.end(); }
  // The key under a cursor that is not at the end.
  static uint32_t KeyAt(const CellCursor& cursor) { return cursor->first; }

  bool FirstById(IdCursor& cursor) const;
  ZA_Object* NextById(IdCursor& cursor) const;

  void Clear();
  size_t CellEntryCount() const { return cells_.size(); }
  size_t IdEntryCount() const { return ids_.size(); }

 private:
  CellIndex cells_;
  IdIndex ids_;
};
