/*
 * Tests List, a growable array of fixed-size records reached through void pointers, together with
 * SortedList and intList. Values reads every slot back as an int32, and Fill appends 0 to n-1 one
 * record at a time, asserting that each append succeeds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/BasicDataType.h"
#include "core/LObject.h"
#include "core/List.h"

namespace {
std::vector<int32_t> Values(const List& l) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < l.GetCount(); ++i) v.push_back(*static_cast<int32_t*>(l.ElementAt(i)));
  return v;
}

void Fill(List& l, int32_t n) {
  for (int32_t i = 0; i < n; ++i) ASSERT_EQ(l.Append(1, &i), 0);
}
}  // namespace

TEST(List, ElementAtBounds) {
  // Records of 4 bytes, with capacity moving in steps of 16.
  List l(4, 16);
  EXPECT_EQ(l.ElementAt(0), l.GetData());  // start of storage even when empty
  EXPECT_EQ(l.ElementAt(-1), nullptr);
  Fill(l, 3);
  EXPECT_NE(l.ElementAt(2), nullptr);
  EXPECT_EQ(l.ElementAt(3), nullptr);
}

TEST(List, GrowsAndShrinksInWholeSteps) {
  struct Case {
    int32_t fill, removeTo, capAfterFill, capAfterRemove;
  };
  // Capacity is the count rounded up to the step. For example, 17 needs 32, 40 needs 48, and
  // shrinking 40 to 10 gives 16 while 33 to 32 gives 32. Emptying the list keeps the old storage:
  // 40 to 0 stays at 48, and 1 to 0 stays at 16.
  const Case cases[] = {
      {16, 16, 16, 16}, {17, 17, 32, 32}, {40, 10, 48, 16}, {40, 0, 48, 48},  // emptied keeps storage
      {33, 32, 48, 32}, {1, 0, 16, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fill) + "->" + std::to_string(c.removeTo));
    List l(4, 16);
    EXPECT_EQ(l.Capacity(), 16);
    Fill(l, c.fill);
    EXPECT_EQ(l.Capacity(), c.capAfterFill);
    // Slots past the count read as zeros after growth.
    for (int32_t i = c.fill; i < l.Capacity(); ++i)
      EXPECT_EQ(static_cast<int32_t*>(l.GetData())[i], 0) << i;
    ASSERT_EQ(l.Remove(c.removeTo, c.fill - c.removeTo), 0);
    EXPECT_EQ(l.GetCount(), c.removeTo);
    EXPECT_EQ(l.Capacity(), c.capAfterRemove);
    std::vector<int32_t> want;
    for (int32_t i = 0; i < c.removeTo; ++i) want.push_back(i);
    EXPECT_EQ(Values(l), want);
  }
}

TEST(List, InsertRemoveMoveOrder) {
  // A step of 2, so appending four records already grows the storage.
  List l(4, 2);
  int32_t abcd[] = {1, 2, 3, 4};
  ASSERT_EQ(l.Append(4, abcd), 0);
  int32_t x[] = {9, 8};
  ASSERT_EQ(l.Insert(1, 2, x), 0);
  EXPECT_EQ(Values(l), (std::vector<int32_t>{1, 9, 8, 2, 3, 4}));
  ASSERT_EQ(l.Remove(1, 2), 0);
  EXPECT_EQ(Values(l), (std::vector<int32_t>{1, 2, 3, 4}));
  // Move takes the record at the first index and places it at the second, shifting the rest:
  // 1,2,3,4 becomes 2,3,4,1. Two Move(3, 0) calls then give 1,2,3,4 and 4,1,2,3.
  ASSERT_EQ(l.Move(0, 3), 0);
  EXPECT_EQ(Values(l), (std::vector<int32_t>{2, 3, 4, 1}));
  ASSERT_EQ(l.Move(3, 0), 0);
  ASSERT_EQ(l.Move(3, 0), 0);
  EXPECT_EQ(Values(l), (std::vector<int32_t>{4, 1, 2, 3}));
  ASSERT_EQ(l.RemoveAll(), 0);
  EXPECT_EQ(l.GetCount(), 0);
}

TEST(List, RefusesBadArguments) {
  List l(4, 4);
  Fill(l, 3);
  int32_t v = 7;
  // With count 3, inserting at 4 lies past the end, a null source is refused, and INT32_MAX counts
  // are refused rather than wrapping index plus count. Move(0, 3) names a slot past the end. The
  // final check proves that none of these refusals touched the records.
  EXPECT_EQ(l.Insert(-1, 1, &v), List::kRefused);
  EXPECT_EQ(l.Insert(4, 1, &v), List::kRefused);
  EXPECT_EQ(l.Insert(0, -1, &v), List::kRefused);
  EXPECT_EQ(l.Insert(0, 1, nullptr), List::kRefused);
  EXPECT_EQ(l.Insert(0, INT32_MAX, &v), List::kRefused);
  EXPECT_EQ(l.Remove(-1, 1), List::kRefused);
  EXPECT_EQ(l.Remove(2, 2), List::kRefused);
  EXPECT_EQ(l.Remove(1, INT32_MAX), List::kRefused);
  EXPECT_EQ(l.Move(0, 3), List::kRefused);
  EXPECT_EQ(l.Move(-1, 0), List::kRefused);
  EXPECT_EQ(Values(l), (std::vector<int32_t>{0, 1, 2}));
}

TEST(List, ReserveNeverDropsElements) {
  List l(4, 4);
  Fill(l, 10);
  ASSERT_EQ(l.Reserve(100), 0);
  EXPECT_EQ(l.Capacity(), 100);
  EXPECT_EQ(l.GetCount(), 10);
  ASSERT_EQ(l.Reserve(1), 0);  // below the count: keeps the count's steps
  // Reserve(1) with 10 records gives 12, which is 10 rounded up to the step of 4.
  EXPECT_EQ(l.Capacity(), 12);
  EXPECT_EQ(Values(l), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(List, InsertStillWorksAfterFatalCodeWasSet) {
  ResetFatalErrorForTests();
  // Even with the fatal code set, growth and sorted adds still succeed. The second equal value is
  // placed after the first, so Add returns 1.
  SetFatalError();
  List l(4, 1);
  Fill(l, 5);  // grows on every insertion
  EXPECT_EQ(l.GetCount(), 5);
  SortedList s(4, [](const void* a, const void* b) { return *static_cast<const int*>(a) - *static_cast<const int*>(b); }, 1);
  int v = 3;
  EXPECT_EQ(s.Add(&v), 0);
  EXPECT_EQ(s.Add(&v), 1);
  ResetFatalErrorForTests();
}

TEST(List, InsertFromItsOwnStorageSurvivesGrowth) {
  List l(4, 2);
  Fill(l, 2);
  // The source points into the list's own storage, which growth moves. The copied 0,1 show that
  // the data was read before the old block was released.
  ASSERT_EQ(l.Append(2, l.ElementAt(0)), 0);  // grows and moves the storage
  EXPECT_EQ(Values(l), (std::vector<int32_t>{0, 1, 0, 1}));
}

TEST(SortedList, AddKeepsOrderAndFindGivesFirstOfEquals) {
  struct Item {
    int32_t key, tag;
  };
  SortedList s(sizeof(Item), [](const void* a, const void* b) {
    return static_cast<const Item*>(a)->key - static_cast<const Item*>(b)->key;
  }, 4);
  const Item items[] = {{5, 0}, {1, 1}, {5, 2}, {3, 3}, {5, 4}, {9, 5}};
  for (const Item& it : items) EXPECT_GE(s.Add(&it), 0);
  std::vector<int32_t> tags;
  for (int32_t i = 0; i < s.GetCount(); ++i) tags.push_back(static_cast<Item*>(s.ElementAt(i))->tag);
  EXPECT_EQ(tags, (std::vector<int32_t>{1, 3, 0, 2, 4, 5}));  // equal keys keep insertion order
  Item key{5, -1};
  // Find returns the first of the three records with key 5 (index 2), and -1 for a key that is
  // absent.
  EXPECT_EQ(s.Find(&key), 2);
  key.key = 4;
  EXPECT_EQ(s.Find(&key), -1);
  key.key = 9;
  EXPECT_EQ(s.Find(&key), 5);
}

TEST(intList, AddsValues) {
  // Twenty adds leave capacity 32, and At past the count reads 0.
  intList l;
  for (int32_t i = 0; i < 20; ++i) l.Add(i * 3);
  EXPECT_EQ(l.GetCount(), 20);
  EXPECT_EQ(l.Capacity(), 32);
  EXPECT_EQ(l.Values()[19], 57);
  EXPECT_EQ(l.At(20), 0);
}
