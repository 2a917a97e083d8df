// Layout records and the control table.
#include "panes/LayoutData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads from index 0 until GetValue fails, which yields the whole value list in order.
std::vector<int32_t> Values(const LayoutControl& c) {
  std::vector<int32_t> out;
  int32_t v = 0;
  for (uint32_t i = 0; c.GetValue(i, &v); ++i) out.push_back(v);
  return out;
}

TEST(LayoutControl, EmptyRecordAndLists) {
  LayoutControl c;
  EXPECT_EQ(c.GetRect(), Rect{});
  EXPECT_EQ(c.GetType(), 0);
  EXPECT_FALSE(c.HasName());
  EXPECT_EQ(c.GetImageCount() + c.GetValueCount() + c.GetColorCount(), 0);
  int32_t out = 42;
  EXPECT_FALSE(c.GetValue(0, &out));
  // -1 converts to the largest uint32_t index; every failed getter here leaves its output
  // untouched.
  EXPECT_FALSE(c.GetValue(static_cast<uint32_t>(-1), &out));
  EXPECT_FALSE(c.GetColor(0, &out));
  EXPECT_EQ(out, 42);
  LayoutImage img{"x", 1};
  EXPECT_FALSE(c.GetImage(0, &img));
  EXPECT_EQ(img, (LayoutImage{"x", 1}));

  const int32_t seven = 7;
  // Setting index 3 on an empty list grows it to four entries, and the new slots take the same
  // value.
  EXPECT_TRUE(c.SetValue(3, &seven));
  EXPECT_EQ(Values(c), (std::vector<int32_t>{7, 7, 7, 7}));
  const int32_t one = 1;
  c.SetValue(1, &one);
  EXPECT_EQ(Values(c), (std::vector<int32_t>{7, 1, 7, 7}));
  // An index the list cannot sensibly grow to is refused.
  EXPECT_FALSE(c.SetValue(static_cast<uint32_t>(-1), &one));
  // kMaxListGrowth itself is refused while the index one below it is accepted, so the colour list
  // ends exactly kMaxListGrowth long and the value list is unchanged.
  EXPECT_FALSE(c.SetColor(LayoutControl::kMaxListGrowth, &one));
  EXPECT_TRUE(c.SetColor(LayoutControl::kMaxListGrowth - 1, &one));
  EXPECT_EQ(c.GetColorCount(), static_cast<int32_t>(LayoutControl::kMaxListGrowth));
  EXPECT_EQ(c.GetValueCount(), 4);

  LayoutControl r;
  for (int32_t v : {5, 6, 5}) r.AddValue(v);
  // Only the first 5 goes; removing an absent value changes nothing.
  r.RemoveValue(5);
  EXPECT_EQ(Values(r), (std::vector<int32_t>{6, 5}));
  r.RemoveValue(9);
  EXPECT_EQ(Values(r), (std::vector<int32_t>{6, 5}));
  r.AddImage({"a", 1});
  r.AddImage({"a", 2});
  r.AddImage({"a", 1});
  // Images match on name and number together, and again only the first match is removed, leaving
  // {a,2} then {a,1}.
  r.RemoveImage({"a", 1});
  ASSERT_EQ(r.GetImageCount(), 2);
  r.GetImage(0, &img);
  EXPECT_EQ(img, (LayoutImage{"a", 2}));

  // Copies own their lists; Clear empties everything.
  LayoutControl copy = r;
  r.Clear();
  EXPECT_EQ(r, LayoutControl{});
  EXPECT_EQ(copy.GetImageCount(), 2);
}

TEST(LayoutControl, NameCopiesAreBounded) {
  LayoutControl c;
  c.SetName("abcdef");
  char buf[4] = {'#', '#', '#', '#'};
  // A four-byte buffer gets three characters and the terminating NUL; a size of 0 writes nothing.
  c.GetName(buf, 4);
  EXPECT_STREQ(buf, "abc");
  std::string s;
  c.GetName(s);
  EXPECT_EQ(s, "abcdef");
  c.GetName(buf, 0);  // nothing written
  EXPECT_STREQ(buf, "abc");
}

TEST(LayoutData, TableOperations) {
  LayoutData t;
  LayoutControl* a = t.AddControl("A", 1);
  ASSERT_NE(a, nullptr);
  // A second AddControl with a name already in the table returns null, while Append below adds the
  // same name anyway.
  EXPECT_EQ(t.AddControl("A", 2), nullptr);
  EXPECT_EQ(t.Count(), 1u);
  EXPECT_EQ(a->GetType(), 1);
  LayoutControl twin;
  twin.SetName("A");
  twin.SetType(9);
  t.Append(twin);
  for (int i = 0; i < 100; ++i) t.AddControl(std::string("n").append(std::to_string(i)).c_str(), i);
  // The first record of a name answers, and stays where it was.
  EXPECT_EQ(t.FindControl("A"), a);
  // Lookup is case-sensitive, and a null name finds nothing.
  EXPECT_EQ(t.FindControl("a"), nullptr);
  EXPECT_EQ(t.FindControl(nullptr), nullptr);
  LayoutData::Iterator it;
  int n = 0;
  for (LayoutControl* c = t.First(it); c; c = t.Next(it)) ++n;
  // One added record, the appended twin and 100 more.
  EXPECT_EQ(n, 102);
  EXPECT_TRUE(t.RemoveControl("A"));
  // Removing drops the first record of the name, leaving the twin of type 9.
  EXPECT_EQ(t.FindControl("A")->GetType(), 9);
  EXPECT_FALSE(t.RemoveControl("missing"));
  t.Clear();
  EXPECT_EQ(t.First(it), nullptr);
}

}  // namespace
