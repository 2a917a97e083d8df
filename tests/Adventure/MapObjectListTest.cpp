// The map object index: cell order, cell bounds, id walks and erasing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Adventure/ZA_MapObjectList.h"
#include "support/TestObject.h"

namespace {

// FindCell's result is ignored here, because on an empty cell NextInCell returns null at once.
std::vector<uint32_t> Cell(const ZA_MapObjectList& list, uint16_t x, uint16_t y) {
  std::vector<uint32_t> out;
  ZA_MapObjectList::CellCursor c;
  list.FindCell(c, x, y);
  while (ZA_Object* o = list.NextInCell(c)) out.push_back(o->GetId());
  return out;
}

void Put(ZA_MapObjectList& list, TestObject& o, uint16_t x, uint16_t y) {
  list.Insert(&o, x, y);
  o.SetCell(x, y);
}

// Erase runs while the object still reports its old cell, and Put then adds it at the end of the
// new cell's order.
void Move(ZA_MapObjectList& list, TestObject& o, uint16_t x, uint16_t y) {
  list.Erase(&o);
  Put(list, o, x, y);
}

}  // namespace

TEST(ZA_MapObjectList, CellsKeepArrivalOrderAndNeverSpill) {
  ZA_MapObjectList list;
  TestObject a(1), b(2), c(3), d(4), e(5), f(6);
  Put(list, a, 5, 5);
  Put(list, b, 5, 5);
  Put(list, c, 5, 5);
  Put(list, d, 6, 5);           // (x + 1, y)
  // The two keys below sit next to each other in key order; the empty (65535, 8) shows that
  // neither spills into the other.
  Put(list, e, 65535, 7);       // neighbouring keys:
  Put(list, f, 0, 8);           // (65535, y) and (0, y + 1)
  EXPECT_EQ(Cell(list, 5, 5), (std::vector<uint32_t>{1, 2, 3}));
  Move(list, a, 9, 9);
  Move(list, a, 5, 5);
  EXPECT_EQ(Cell(list, 5, 5), (std::vector<uint32_t>{2, 3, 1})) << "away and back goes last";
  EXPECT_EQ(Cell(list, 6, 5), std::vector<uint32_t>{4});
  EXPECT_EQ(Cell(list, 65535, 7), std::vector<uint32_t>{5});
  EXPECT_EQ(Cell(list, 0, 8), std::vector<uint32_t>{6});
  EXPECT_TRUE(Cell(list, 4, 5).empty());
  EXPECT_TRUE(Cell(list, 65535, 8).empty());
  ZA_MapObjectList::CellCursor cur;
  EXPECT_FALSE(list.FindCell(cur, 7, 5));
  EXPECT_EQ(list.NextInCell(cur), nullptr);
}

TEST(ZA_MapObjectList, IdWalkSurvivesErasingWhatItReturned) {
  ZA_MapObjectList list;
  std::vector<std::unique_ptr<TestObject>> objects;
  // Inserted as 30, 10, 20, so objects[2] holds id 20, but the id walk below yields them in
  // ascending id order.
  for (uint32_t id : {30, 10, 20}) {
    objects.push_back(std::make_unique<TestObject>(id));
    Put(list, *objects.back(), static_cast<uint16_t>(id), 1);
  }
  EXPECT_EQ(list.FindById(20), objects[2].get());
  EXPECT_EQ(list.FindById(99), nullptr);
  std::vector<uint32_t> seen;
  ZA_MapObjectList::IdCursor c;
  ASSERT_TRUE(list.FirstById(c));
  while (ZA_Object* o = list.NextById(c)) {
    seen.push_back(o->GetId());
    // Erasing the object just returned does not upset the cursor. After the last erase, no cell
    // entries remain.
    EXPECT_TRUE(list.Erase(o));
  }
  EXPECT_EQ(seen, (std::vector<uint32_t>{10, 20, 30}));
  EXPECT_FALSE(list.FirstById(c));
  EXPECT_EQ(list.CellEntryCount(), 0u);
}

TEST(ZA_MapObjectList, EraseFindsAnObjectWhoseCellChangedSinceInsertion) {
  ZA_MapObjectList list;
  auto o = std::make_unique<TestObject>(7);
  TestObject other(8);
  Put(list, *o, 3, 3);
  Put(list, other, 4, 4);
  o->SetCell(10, 10);  // the caller broke the rule: the cell changed first
  EXPECT_TRUE(list.Erase(o.get()));
  o.reset();
  EXPECT_TRUE(Cell(list, 3, 3).empty()) << "no entry is left to the deleted object";
  EXPECT_EQ(Cell(list, 4, 4), std::vector<uint32_t>{8});
  // The first Erase gives true and the second false, so the && is false.
  EXPECT_FALSE(list.Erase(&other) && list.Erase(&other)) << "a second erase finds nothing";
}

TEST(ZA_MapObjectList, InsertKeepsTheFirstIdEntry) {
  ZA_MapObjectList list;
  // Both objects have id 5. Both get cell entries, but FindById returns the first one inserted.
  TestObject a(5), b(5);
  Put(list, a, 1, 1);
  Put(list, b, 2, 2);
  EXPECT_EQ(list.FindById(5), &a);
  EXPECT_EQ(list.CellEntryCount(), 2u);
  list.Clear();
  EXPECT_EQ(list.FindById(5), nullptr);
  EXPECT_EQ(list.CellEntryCount(), 0u);
}
