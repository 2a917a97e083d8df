// World objects, their registry and their appear/remove packets.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Adventure/ZA_Object.h"
#include "Adventure/ZA_ObjectRegistry.h"
#include "support/PacketCapture.h"
#include "support/TestObject.h"

// NewId counts up from base + 1. Erasing an object does not hand its id out again, so the next id
// is base + 2.
TEST(ZA_ObjectRegistry, IdsStartAboveTheBaseAndAreNeverReused) {
  for (uint32_t base : {0x10000000u, 0x20000000u, 0x30000000u}) {
    ZA_ObjectRegistry r(base);
    const uint32_t first = r.NewId();
    EXPECT_EQ(first, base + 1);
    auto* o = new TestObject(first);
    ASSERT_TRUE(r.Insert(o));
    // The object is erased from the registry before it is deleted.
    r.Erase(o);
    delete o;
    EXPECT_EQ(r.NewId(), base + 2) << "an erased object's id is not given out again";
  }
}

// A second object with the same id is refused: Insert returns false, Find still gives the first,
// and the count stays 1.
TEST(ZA_ObjectRegistry, DuplicateInsertKeepsTheFirstObject) {
  ZA_ObjectRegistry r(0x20000000);
  TestObject* a = new TestObject(r.NewId(), "a");
  TestObject b(a->GetId(), "b");
  ASSERT_TRUE(r.Insert(a));
  EXPECT_FALSE(r.Insert(&b));
  EXPECT_EQ(r.Find(a->GetId()), a);
  EXPECT_EQ(r.GetCount(), 1u);
}

// On an empty registry GetFirst returns false and GetNext returns null. During a walk, the object
// that GetNext just returned may be deleted, and it erases itself, without breaking the walk.
TEST(ZA_ObjectRegistry, WalkMayDeleteWhatItGetsAndEndsWithNull) {
  ZA_ObjectRegistry r(0x30000000);
  ZA_ObjectRegistry::Cursor c;
  EXPECT_FALSE(r.GetFirst(c));
  EXPECT_EQ(r.GetNext(c), nullptr);
  std::vector<uint32_t> seen;
  for (int i = 0; i < 5; ++i) {
    auto* o = new TestObject(r.NewId());
    o->onDestroy = [&r](TestObject* self) { r.Erase(self); };
    ASSERT_TRUE(r.Insert(o));
  }
  ASSERT_TRUE(r.GetFirst(c));
  while (ZA_Object* o = r.GetNext(c)) {
    seen.push_back(o->GetId());
    delete o;  // erases itself from the registry
  }
  // The walk visits objects in the order their ids were given out.
  EXPECT_EQ(seen, (std::vector<uint32_t>{0x30000001, 0x30000002, 0x30000003, 0x30000004, 0x30000005}));
  EXPECT_EQ(r.GetCount(), 0u);
  // After the end, GetNext keeps returning null.
  EXPECT_EQ(r.GetNext(c), nullptr);
}

// Destroying the registry deletes every object still in it, in id order. Each object erases itself
// from the registry while that happens.
TEST(ZA_ObjectRegistry, DestructorDeletesObjectsThatEraseThemselves) {
  std::vector<uint32_t> destroyed;
  {
    auto r = std::make_unique<ZA_ObjectRegistry>(0x10000000);
    ZA_ObjectRegistry* raw = r.get();
    for (int i = 0; i < 4; ++i) {
      auto* o = new TestObject(raw->NewId());
      o->onDestroy = [raw, &destroyed](TestObject* self) {
        destroyed.push_back(self->GetId());
        raw->Erase(self);
      };
      raw->Insert(o);
    }
  }
  // destroyed lives outside the inner scope, so it still holds the ids after the registry is gone.
  EXPECT_EQ(destroyed, (std::vector<uint32_t>{0x10000001, 0x10000002, 0x10000003, 0x10000004}));
}

// SendDraw sends one 16-byte packet and SendRemove sends a 5-byte one, in that order.
TEST(ZA_Object, AppearAndRemovePackets) {
  PacketCapture capture;
  TestObject o(0x30000001);
  o.SetCell(0x0102, 0x0304);
  o.sprite = 0x8005;
  o.direction = 2;
  o.SendDraw();
  o.SendRemove();
  ASSERT_EQ(capture.packets.size(), 2u);
  EXPECT_EQ(capture.Hex(0), "07 00 01 01 02 03 04 30 00 00 01 80 05 00 02 00");
  EXPECT_EQ(capture.packets[0].size(), 16u);
  EXPECT_EQ(capture.Hex(1), "0e 30 00 00 01");

  capture.Clear();
  o.hidden = true;
  o.SendDraw();
  // A hidden object sends no packet at all on SendDraw.
  EXPECT_TRUE(capture.packets.empty()) << "an object that writes no record sends nothing";
}
