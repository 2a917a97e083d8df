#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/HierList.h"

namespace {
// Payloads are 52 bytes, as the screen's are; the key is the first int.
struct Payload {
  int32_t id;
  char rest[48];
};
Payload P(int32_t id) {
  Payload p{};
  p.id = id;
  return p;
}
int32_t IdOf(const HierList::Entry* e) {
  int32_t id;
  std::memcpy(&id, e->Payload(), sizeof id);
  return id;
}

std::vector<int32_t> Ids(const HierList& l) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < l.GetCount(); ++i) v.push_back(IdOf(l.EntryAt(i)));
  return v;
}

// Every entry's parent link names the entry owning its list, and every
// child list's owner is the entry holding it.
void ExpectLinks(const HierList& l, const HierList::Entry* owner) {
  EXPECT_EQ(l.OwnerEntry(), owner);
  for (int32_t i = 0; i < l.GetCount(); ++i) {
    const HierList::Entry* e = l.EntryAt(i);
    EXPECT_EQ(e->parent, owner) << IdOf(e);
    if (e->child) ExpectLinks(*e->child, e);
  }
}

struct HierListTest : testing::Test {
  HierList top{sizeof(Payload)};
  void Add(int32_t parent, int32_t sibling, int32_t id) {
    Payload pp = P(parent), ps = P(sibling), p = P(id);
    ASSERT_TRUE(top.InsertItem(parent ? &pp : nullptr, sibling ? &ps : nullptr, &p)) << id;
  }
  HierList::Entry* Find(int32_t id) {
    Payload k = P(id);
    return top.FindEntry(&k);
  }
};
}  // namespace

TEST_F(HierListTest, InsertPlacements) {
  Add(0, 0, 1);  // no keys: first at the top
  Add(0, 0, 2);
  EXPECT_EQ(Ids(top), (std::vector<int32_t>{2, 1}));
  Add(0, 2, 3);  // at the top with a sibling: just after it
  EXPECT_EQ(Ids(top), (std::vector<int32_t>{2, 3, 1}));
  Add(3, 0, 10);  // with a parent, no sibling: last child
  Add(3, 0, 11);
  Add(3, 11, 12);  // with a parent and a sibling: just before it
  ASSERT_NE(Find(3)->child, nullptr);
  EXPECT_EQ(Ids(*Find(3)->child), (std::vector<int32_t>{10, 12, 11}));
  Payload p3 = P(3), p10 = P(10), p20 = P(20), p21 = P(21);
  EXPECT_TRUE(top.InsertItemAfter(&p3, &p10, &p20));
  EXPECT_TRUE(top.InsertItemAfter(&p3, nullptr, &p21));
  EXPECT_EQ(Ids(*Find(3)->child), (std::vector<int32_t>{21, 10, 20, 12, 11}));
  Payload p30 = P(30);
  EXPECT_TRUE(top.AppendItem(nullptr, &p30));
  EXPECT_EQ(Ids(top), (std::vector<int32_t>{2, 3, 1, 30}));
  ExpectLinks(top, nullptr);
}

TEST_F(HierListTest, UnknownParentOrSiblingAddsNothing) {
  Add(0, 0, 1);
  Add(1, 0, 5);
  Payload p = P(9), missing = P(99), child = P(5), parent = P(1);
  EXPECT_FALSE(top.InsertItem(&missing, nullptr, &p));
  EXPECT_FALSE(top.InsertItem(nullptr, &missing, &p));
  EXPECT_FALSE(top.InsertItem(nullptr, &child, &p));  // sibling not in the receiving list
  EXPECT_FALSE(top.InsertItem(&child, &parent, &p));
  EXPECT_EQ(Find(9), nullptr);
  EXPECT_EQ(Find(5)->child, nullptr);  // no empty child list made for a refused insert
}

TEST_F(HierListTest, LinksFollowEntriesThatMove) {
  Add(0, 0, 1);
  Add(1, 0, 5000);
  Add(5000, 0, 6000);
  ExpectLinks(top, nullptr);
  // Insertions before the parent move it within the top list, and enough
  // of them move the whole storage.
  for (int32_t id = 2; id < 1500; ++id) {
    Add(0, 0, id);
    if (id % 499 == 0) ExpectLinks(top, nullptr);
  }
  ExpectLinks(top, nullptr);
  HierList::Entry* one = Find(1);
  EXPECT_EQ(Find(5000)->parent, one);
  EXPECT_EQ(Find(6000)->parent->parent, one);
  // Removals before it move it back.
  for (int32_t id = 2; id < 1500; id += 2) {
    Payload k = P(id);
    ASSERT_TRUE(top.RemoveItem(&k));
  }
  ExpectLinks(top, nullptr);
  // A move carries the entry with its subtree.
  int32_t index = -1;
  HierList* list = nullptr;
  Payload k1 = P(1);
  ASSERT_NE(top.FindEntry(&k1, &list, &index), nullptr);
  EXPECT_EQ(list, &top);
  ASSERT_EQ(top.Move(index, 0), 0);
  EXPECT_EQ(IdOf(top.EntryAt(0)), 1);
  ExpectLinks(top, nullptr);
  EXPECT_EQ(Find(6000)->parent->parent, top.EntryAt(0));
}

TEST_F(HierListTest, RemoveItemTakesTheSubtree) {
  Add(0, 0, 1);
  Add(0, 0, 2);
  Add(1, 0, 10);
  Add(10, 0, 100);
  Add(10, 0, 101);
  Payload k = P(1);
  EXPECT_TRUE(top.RemoveItem(&k));
  EXPECT_EQ(Find(1), nullptr);
  EXPECT_EQ(Find(10), nullptr);
  EXPECT_EQ(Find(101), nullptr);
  EXPECT_EQ(Ids(top), (std::vector<int32_t>{2}));
  EXPECT_FALSE(top.RemoveItem(&k));
  Payload k100 = P(100);
  EXPECT_FALSE(top.RemoveItem(&k100));
  // ElementAt gives the payload.
  EXPECT_EQ(static_cast<Payload*>(top.ElementAt(0))->id, 2);
  EXPECT_EQ(top.ElementAt(1), nullptr);
}

TEST_F(HierListTest, FindIsPreOrder) {
  // The key is the whole payload: same id with different bytes differ.
  Add(0, 0, 1);
  Add(1, 0, 7);
  Payload dup = P(7);
  dup.rest[0] = 'x';
  ASSERT_TRUE(top.AppendItem(nullptr, &dup));
  HierList* list = nullptr;
  int32_t index = -1;
  Payload k = P(7);
  HierList::Entry* e = top.FindEntry(&k, &list, &index);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(list, Find(1)->child);
  EXPECT_EQ(index, 0);
  e = top.FindEntry(&dup, &list, &index);
  EXPECT_EQ(list, &top);
  EXPECT_EQ(index, 1);
}
