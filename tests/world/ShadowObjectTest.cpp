// The shadow base: one pane kept across requests, the move into the
// shadow's coordinates, and the pane's end with its owner.
#include "world/ShadowObject.h"

#include <gtest/gtest.h>

#include <string>

#include "core/LObject.h"
#include "panes/Pane.h"
#include "support/PaneHarness.h"

namespace {

class TestShadow : public ShadowObject {
 public:
  explicit TestShadow(Point origin = {}) : origin_(origin) {}
  void GetOrigin(Point* origin) override {
    ++originAsks;
    *origin = origin_;
  }
  void DrawShadow() override {}

  int originAsks = 0;

 private:
  Point origin_;
};

TEST(ShadowObject, PreparePaneKeepsOnePaneAtTheLatestSize) {
  PaneHarness harness;
  TestShadow shadow;
  EXPECT_EQ(shadow.GetPane(), nullptr);
  Pane* pane = shadow.PreparePane(40, 20);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(shadow.GetPane(), pane);
  EXPECT_EQ(pane->GetCopyMode(), ShadowObject::kShadowCopyMode);
  EXPECT_FALSE(pane->AcceptsDrops());
  EXPECT_EQ(pane->GetCreationMode(), Canvas::kCreateMemory);
  EXPECT_EQ(pane->GetKind(), Canvas::kMemory);
  EXPECT_EQ(*pane->BoundsRect(), (Rect{0, 0, 20, 40}));

  EXPECT_EQ(shadow.PreparePane(12, 30), pane);
  EXPECT_EQ(*pane->BoundsRect(), (Rect{0, 0, 30, 12}));
  EXPECT_EQ(pane->Width(), 12);
  EXPECT_EQ(pane->Height(), 30);
}

TEST(ShadowObject, ToShadowRectSubtractsTheOrigin) {
  TestShadow shadow({10, 20});  // {y, x}
  Rect r{15, 25, 40, 60};
  shadow.ToShadowRect(&r);
  EXPECT_EQ(r, (Rect{5, 5, 30, 40}));
  EXPECT_EQ(shadow.originAsks, 1);
  shadow.ToShadowRect(nullptr);
  EXPECT_EQ(shadow.originAsks, 1);
}

TEST(ShadowObject, DestroyedWithAndWithoutItsPane) {
  PaneHarness harness;
  {
    TestShadow never;  // nothing to release
  }
  Pane* pane = nullptr;
  {
    TestShadow shadow;
    pane = shadow.PreparePane(16, 16);
    harness.Add(pane, Rect{10, 10, 26, 26});
    ASSERT_TRUE(pane->IsInTree());
    ASSERT_NE(harness.DumpTree().find("{10,10,26,26} shown"), std::string::npos) << harness.DumpTree();
    EXPECT_TRUE(LObject::IsAlive(static_cast<InputHandler*>(pane)));
  }
  // Gone at once, out of the tree; the next frame walks a tree without it.
  EXPECT_FALSE(LObject::IsAlive(static_cast<InputHandler*>(pane)));
  harness.RunFrame();
  EXPECT_EQ(harness.DumpTree().find("{10,10,26,26}"), std::string::npos) << harness.DumpTree();
}

}  // namespace
