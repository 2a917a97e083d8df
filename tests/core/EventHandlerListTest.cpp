#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EventDispatcherFixture.h"
#include "core/EventHandlerList.h"

namespace {

class HandlerList : public ::testing::Test {
 protected:
  TestPane* P(const std::string& name) {
    panes.push_back(std::make_unique<TestPane>(name));
    return panes.back().get();
  }
  // "name/depth" in list order.
  std::string Order() const {
    std::string out;
    for (int32_t i = 0; i < list.Count(); ++i) {
      const HandlerEntry& e = list.GetEntries()[i];
      if (!out.empty()) out += " ";
      out += static_cast<TestPane*>(e.pane)->name + "/" + std::to_string(e.depth);
    }
    return out;
  }
  static std::string Name(InputHandler* p) { return p ? static_cast<TestPane*>(p)->name : "-"; }

  std::vector<std::unique_ptr<TestPane>> panes;
  EventHandlerList list;
};

TEST_F(HandlerList, PlacesPanesDepthFirst) {
  TestPane *a = P("A"), *b = P("B"), *c = P("C"), *x = P("x"), *y = P("y"), *z = P("z");
  EXPECT_TRUE(list.Add(a, nullptr, nullptr));
  EXPECT_TRUE(list.Add(b, nullptr, nullptr));
  EXPECT_EQ(Order(), "B/0 A/0");
  EXPECT_TRUE(list.Add(c, a, nullptr));
  EXPECT_EQ(Order(), "B/0 A/0 C/0");
  EXPECT_TRUE(list.Add(x, nullptr, a));
  EXPECT_TRUE(list.Add(y, x, a));
  EXPECT_TRUE(list.Add(z, nullptr, x));
  EXPECT_EQ(Order(), "B/0 A/0 x/1 z/2 y/1 C/0");
  TestPane* w = P("w");
  EXPECT_TRUE(list.Add(w, nullptr, a));  // first child, right after its parent
  EXPECT_EQ(Order(), "B/0 A/0 w/1 x/1 z/2 y/1 C/0");

  // Refusals leave the list as it was.
  TestPane* stray = P("stray");
  EXPECT_FALSE(list.Add(stray, nullptr, P("unlisted")));  // parent not listed
  EXPECT_FALSE(list.Add(stray, z, a));                     // z is not a child of A
  EXPECT_FALSE(list.Add(x, nullptr, nullptr));             // already listed: no second entry
  EXPECT_FALSE(list.Remove(stray));
  EXPECT_EQ(Order(), "B/0 A/0 w/1 x/1 z/2 y/1 C/0");

  EXPECT_TRUE(list.Remove(x));  // with its descendants
  EXPECT_EQ(Order(), "B/0 A/0 w/1 y/1 C/0");
  EXPECT_EQ(list.IndexOf(y), 3);
  EXPECT_EQ(list.PaneAt(5), nullptr);
}

TEST_F(HandlerList, RefusesAnEntryPastItsCapacity) {
  for (int32_t i = 0; i < EventHandlerList::kCapacity; ++i) ASSERT_TRUE(list.Add(P("p"), nullptr, nullptr));
  EXPECT_FALSE(list.Add(P("over"), nullptr, nullptr));
  EXPECT_EQ(list.Count(), EventHandlerList::kCapacity);
}

TEST_F(HandlerList, IteratorsSurviveChangesUnderThem) {
  TestPane *a = P("A"), *b = P("B"), *c = P("C"), *a1 = P("a1"), *a2 = P("a2");
  list.Add(c, nullptr, nullptr);
  list.Add(b, nullptr, nullptr);
  list.Add(a, nullptr, nullptr);  // A B C
  list.Add(a2, nullptr, a);
  list.Add(a1, nullptr, a);  // A a1 a2 B C

  // Removing the pane just given (with its subtree): no children iterator,
  // and the walk goes on with the next sibling.
  int32_t top = list.Begin(-1);
  EXPECT_EQ(Name(list.Next(top)), "A");
  int32_t kids = list.Begin(top);
  EXPECT_EQ(Name(list.Next(kids)), "a1");
  list.Remove(a1);  // the child iterator moves to a2
  EXPECT_EQ(Name(list.Next(kids)), "a2");
  list.End(kids);
  list.Remove(a);
  EXPECT_EQ(list.Begin(top), -1);
  EXPECT_EQ(Name(list.Next(top)), "B");

  // Inserting before the current position gives nothing twice and skips
  // nothing that was there.
  TestPane* n = P("N");
  list.Add(n, nullptr, nullptr);  // N B C, iterator after B
  EXPECT_EQ(Name(list.Next(top)), "C");
  EXPECT_EQ(list.Next(top), nullptr);
  list.End(top);

  // Removing an entry ahead of the iterator: it is never given.
  top = list.Begin(-1);
  EXPECT_EQ(Name(list.Next(top)), "N");
  list.Remove(b);
  EXPECT_EQ(Name(list.Next(top)), "C");
  list.End(top);
}

TEST_F(HandlerList, SixteenIteratorsAtMost) {
  list.Add(P("A"), nullptr, nullptr);
  int32_t slots[EventHandlerList::kCursorCount];
  for (int32_t& s : slots) {
    s = list.Begin(-1);
    ASSERT_GE(s, 0);
  }
  EXPECT_EQ(list.Begin(-1), -1);
  list.End(slots[3]);
  EXPECT_EQ(list.Begin(-1), slots[3]);
  for (int32_t s : slots) list.End(s);
  EXPECT_EQ(list.Begin(7), -1);  // not in use

  // A childless parent gives no child iterator.
  int32_t top = list.Begin(-1);
  list.Next(top);
  EXPECT_EQ(list.Begin(top), -1);
  list.End(top);
}

}  // namespace
