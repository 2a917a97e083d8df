// Object groups: joining, leaving, members, and ids that leave the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/ZA_ObjectGroup.h"

namespace {

// GetMembers writes at most n ids, leader first, and returns how many it wrote. The 256-slot
// buffer is then shrunk to that count.
std::vector<uint32_t> Members(const ZA_ObjectGroup& g, uint32_t id, int32_t n = 256) {
  std::vector<uint32_t> out(256);
  out.resize(static_cast<size_t>(g.GetMembers(id, out.data(), n)));
  return out;
}

// Chains and leaders must stay consistent after every step.
void ExpectWhole(const ZA_ObjectGroup& g, const std::vector<uint32_t>& ids) {
  // Each live id must be in a non-empty group. Every member's entry must name the first id
  // returned as its leader.
  for (uint32_t id : ids) {
    auto members = Members(g, id);
    ASSERT_FALSE(members.empty());
    for (uint32_t m : members) {
      ASSERT_NE(g.Find(m), nullptr);
      EXPECT_EQ(g.Find(m)->leader, members.front()) << m;
    }
  }
}

// J calls Join(a, b); L and U act on a alone, and b is ignored for them.
enum Op { J, L, U };
struct Step {
  Op op;
  uint32_t a, b;
};

}  // namespace

// Join(a, b) appends a's whole group after b's group, and b's leader keeps the lead. For example,
// {1, 2} and {3, 4} joined by 4 → 1 give {1, 2, 3, 4}.
TEST(ZA_ObjectGroup, JoinAndLeaveCases) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    uint32_t of;
    std::vector<uint32_t> expected;  // members of `of`, leader first
  };
  const Case cases[] = {
      {"fresh object is a group of one", {}, 1, {1}},
      {"join of two lone objects", {{J, 1, 2}}, 1, {2, 1}},
      {"a third joins the member", {{J, 1, 2}, {J, 3, 1}}, 3, {2, 1, 3}},
      {"two groups of two merge", {{J, 2, 1}, {J, 4, 3}, {J, 4, 1}}, 4, {1, 2, 3, 4}},
      {"join within one group changes nothing", {{J, 2, 1}, {J, 3, 1}, {J, 3, 2}}, 1, {1, 2, 3}},
      {"leader leaves: next leads, order kept", {{J, 2, 1}, {J, 3, 1}, {L, 1, 0}}, 3, {2, 3}},
      {"former leader is alone", {{J, 2, 1}, {J, 3, 1}, {L, 1, 0}}, 1, {1}},
      {"middle member leaves: gap closed", {{J, 2, 1}, {J, 3, 1}, {L, 2, 0}}, 3, {1, 3}},
      {"lone leader leaving stays alone", {{L, 1, 0}}, 1, {1}},
      {"unregistering the leader", {{J, 2, 1}, {J, 3, 1}, {U, 1, 0}}, 3, {2, 3}},
      {"unregistering a middle member", {{J, 2, 1}, {J, 3, 1}, {J, 4, 1}, {U, 3, 0}}, 4, {1, 2, 4}},
      {"unregistered member is gone", {{J, 2, 1}, {U, 2, 0}}, 2, {}},
      {"join with an unknown id does nothing", {{J, 9, 1}, {J, 1, 9}}, 1, {1}},
      {"leave of an unknown id does nothing", {{J, 2, 1}, {L, 9, 0}}, 2, {1, 2}},
  };
  for (const Case& c : cases) {
    ZA_ObjectGroup g;
    // Only ids 1 to 4 are registered, so 9 is unknown in every case.
    for (uint32_t id : {1, 2, 3, 4}) g.Register(id);
    for (const Step& s : c.steps) {
      if (s.op == J) g.Join(s.a, s.b);
      if (s.op == L) g.Leave(s.a);
      if (s.op == U) g.Unregister(s.a);
    }
    EXPECT_EQ(Members(g, c.of), c.expected) << c.what;
    // Unregistered ids are left out, since Find returns null for them and they have no group to
    // check.
    std::vector<uint32_t> live;
    for (uint32_t id : {1, 2, 3, 4})
      if (g.Find(id)) live.push_back(id);
    ExpectWhole(g, live);
  }
}

TEST(ZA_ObjectGroup, MembersCountSameGroupAndRegister) {
  ZA_ObjectGroup g;
  for (uint32_t id : {1, 2, 3}) g.Register(id);
  g.Join(2, 1);
  g.Join(3, 1);
  // With n = 1 only the leader is written. With a null buffer, the count is still returned, capped
  // at n: 2, then 3, and 0 for an unknown id.
  EXPECT_EQ(Members(g, 3, 1), std::vector<uint32_t>{1}) << "n = 1 gives the leader";
  EXPECT_EQ(g.GetMembers(2, nullptr, 2), 2);
  EXPECT_EQ(g.GetMembers(2, nullptr, 256), 3);
  EXPECT_EQ(g.GetMembers(7, nullptr, 256), 0);
  EXPECT_TRUE(g.IsSameGroup(2, 3));
  EXPECT_TRUE(g.IsSameGroup(2, 2));
  EXPECT_FALSE(g.IsSameGroup(2, 7));
  // Registering an id that exists leaves its group untouched, so 1 still leads {1, 2, 3}.
  g.Register(2);  // an existing entry stays
  EXPECT_EQ(Members(g, 1), (std::vector<uint32_t>{1, 2, 3}));
  g.Clear();
  EXPECT_EQ(g.Count(), 0u);
}
