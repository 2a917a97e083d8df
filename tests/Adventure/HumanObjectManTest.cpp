// The human registry: ids, lookups, the walk in id order, deleting humans
// every way; and the map query that picks out humans.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Adventure/HumanTestKit.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "support/FakeServerServices.h"
#include "support/TestLiving.h"

namespace {

// Collects ids in the registry's walk order: GetFirst sets the cursor and is false when nothing is
// registered, and GetNext returns nullptr after the last human.
std::vector<uint32_t> HumanManIds(const ZA_HumanObjectMan& man) {
  std::vector<uint32_t> ids;
  ZA_ObjectRegistry::Cursor cursor;
  if (!man.GetFirst(cursor)) return ids;
  while (ZA_HumanObject* h = man.GetNext(cursor)) ids.push_back(h->GetId());
  return ids;
}

}  // namespace

// Ids start at kBaseId + 1 and a deleted id is not handed out again: after a (base+1) is deleted,
// c gets base+3, and the walk lists b then c in id order.
TEST(ZA_HumanObjectMan, IdsCountUpAndAreNotReused) {
  HumanTestWorld world;
  constexpr uint32_t base = ZA_HumanObjectMan::kBaseId;
  EXPECT_EQ(ZA_HumanObjectMan::GetInstance(), &world.humans);
  ZA_HumanObject* a = world.Make("a");
  ZA_HumanObject* b = world.Make("b");
  EXPECT_EQ(a->GetId(), base + 1);
  EXPECT_EQ(b->GetId(), base + 2);
  EXPECT_TRUE(ZA_IsHumanId(a->GetId()));
  world.humans.Delete(a);
  ZA_HumanObject* c = world.Make("c");
  EXPECT_EQ(c->GetId(), base + 3);
  EXPECT_EQ(HumanManIds(world.humans), (std::vector<uint32_t>{base + 2, base + 3}));
  EXPECT_EQ(world.humans.Count(), 2u);
  EXPECT_EQ(world.humans.FindById(base + 2), b);
  EXPECT_EQ(world.humans.FindById(base + 1), nullptr);
  EXPECT_TRUE(world.humans.Contains(b));
  // Contains and FindById agree on registration, and nullptr is not contained.
  EXPECT_FALSE(world.humans.Contains(nullptr));
}

// Names match whole and with case, so "twin", "Bo" and "" find nothing. Of the two "Twin" humans
// the lower id wins, and once it is deleted the other is found.
TEST(ZA_HumanObjectMan, FindByNameIsExactAndTakesTheLowerId) {
  HumanTestWorld world;
  ZA_HumanObject* first = world.Make("Twin");
  ZA_HumanObject* second = world.Make("Twin");
  world.Make("Bob");
  EXPECT_EQ(world.humans.FindByName("Twin"), first);
  EXPECT_EQ(world.humans.FindByName("twin"), nullptr);
  EXPECT_EQ(world.humans.FindByName("Bo"), nullptr);
  EXPECT_EQ(world.humans.FindByName(""), nullptr);
  world.humans.Delete(first);
  EXPECT_EQ(world.humans.FindByName("Twin"), second);
}

TEST(ZA_HumanObjectMan, EveryWayOfDeletingUnregisters) {
  HumanTestWorld world;
  FakeServerServices server;
  world.Define({.kind = "Weapon", .name = "sword"});
  // Each human wears a sword and has a group of its own, so items and groups both count 4 before
  // any deletion.
  for (const char* name : {"a", "b", "c", "d"}) {
    ZA_HumanObject* h = world.Make(name);
    ASSERT_TRUE(h->PutOnEquipment(world.Piece("sword"), false));
  }
  EXPECT_EQ(world.items.GetCount(), 4u);
  EXPECT_EQ(world.groups.Count(), 4u);

  // Directly: the destructor unregisters, leaves the group silently and
  // deletes what the human wore.
  ZA_HumanObject* a = world.humans.FindByName("a");
  const uint32_t id = a->GetId();
  // A plain delete lowers each count by one and never calls the fake server.
  delete a;
  EXPECT_EQ(world.humans.FindById(id), nullptr);
  EXPECT_EQ(world.humans.Count(), 3u);
  EXPECT_EQ(world.items.GetCount(), 3u);
  EXPECT_EQ(world.groups.Count(), 3u);
  EXPECT_TRUE(server.calls.empty());
  // Through the manager: the server is asked while the human is whole.
  const uint32_t cId = world.humans.FindByName("c")->GetId();
  // The manager's Delete asks the server to leave the group, with c's id, while c still exists,
  // then removes c.
  world.humans.Delete(world.humans.FindByName("c"));
  EXPECT_EQ(server.calls, std::vector<std::string>{"LeaveGroup(" + std::to_string(cId) + ")"});
  EXPECT_EQ(world.groups.Count(), 2u);

  // Unregistering an unregistered human does nothing.
  world.humans.Unregister(nullptr);
  ZA_HumanObject* b = world.humans.FindByName("b");
  // The second Unregister leaves the count at 1, not 0. b is no longer held by the registry, so it
  // is deleted by hand.
  world.humans.Unregister(b);
  world.humans.Unregister(b);
  EXPECT_EQ(world.humans.Count(), 1u);
  delete b;

  // DeleteAll empties humans, their worn swords and their groups, but the id counter carries on: e
  // gets base+5 after ids 1 to 4.
  world.humans.DeleteAll();
  ZA_ObjectRegistry::Cursor cursor;
  EXPECT_FALSE(world.humans.GetFirst(cursor));
  EXPECT_EQ(world.humans.Count(), 0u);
  EXPECT_EQ(world.items.GetCount(), 0u);
  EXPECT_EQ(world.groups.Count(), 0u);
  EXPECT_EQ(world.Make("e")->GetId(), ZA_HumanObjectMan::kBaseId + 5);
}

TEST(ZA_HumanObjectMan, DestroyedWithHumansLeft) {
  HumanTestWorld world;
  world.Define({.kind = "Weapon", .name = "sword"});
  {
    ZA_HumanObjectMan second;  // publishes itself over the world's
    ZA_HumanObject* h = second.CreateHuman(HumanTestWorld::Record("x"));
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->PutOnEquipment(world.Piece("sword"), false));
    second.CreateHuman(HumanTestWorld::Record("y"));
    // Joins x with y, whose id is one higher because ids count up.
    world.groups.Join(h->GetId(), h->GetId() + 1);
  }
  // Its humans went with it (ASan counts them), and with them their piece.
  EXPECT_EQ(ZA_HumanObjectMan::GetInstance(), nullptr);
  // After the second registry is destroyed the instance is nullptr, not the world's registry
  // again, and x's sword and the group went with its humans.
  EXPECT_EQ(world.items.GetCount(), 0u);
  EXPECT_EQ(world.groups.Count(), 0u);
}

// NextHuman passes over an item and a non-human living object: the point iterator sees only first
// at (2, 2), and the rectangle yields first, then second.
TEST(ZA_HumanQuery, NextHumanSkipsOtherObjects) {
  HumanTestWorld world;
  world.table.ImportText("Item_1_apple_apple_x_\"t\"_1_0_0_10\r\n");
  ZA_Map map(1, 10, 10, {});
  ZA_ItemObject* apple = world.items.CreateItemByName("apple");
  TestLiving orc(0x20000001, "orc");
  ZA_HumanObject* first = world.Make("first");
  ZA_HumanObject* second = world.Make("second");
  ASSERT_TRUE(map.AddObject(apple, 2, 2));
  ASSERT_TRUE(map.AddObject(&orc, 2, 2));
  ASSERT_TRUE(map.AddObject(first, 2, 2));
  ASSERT_TRUE(map.AddObject(second, 2, 3));
  ZA_PointMapObjectIterator cell(&map, 2, 2);
  EXPECT_EQ(cell.NextHuman(), first);
  EXPECT_EQ(cell.NextHuman(), nullptr);
  ZA_RectMapObjectIterator all(&map, Rect{0, 0, 10, 10});
  EXPECT_EQ(all.NextHuman(), first);
  EXPECT_EQ(all.NextHuman(), second);
  EXPECT_EQ(all.NextHuman(), nullptr);
  // Every object leaves the map before the locals it points at are destroyed.
  for (ZA_Object* o : std::vector<ZA_Object*>{apple, &orc, first, second}) map.RemoveObject(o);
}
