// The sliding windows' slide: the frames of each kind of window at each
// step, a close that interrupts the slide-in, and what step 0 does.
#include "panels/SlideAnimator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LObject.h"
#include "panes/Pane.h"
#include "support/PanelHarness.h"

namespace {

// A window that hands its timer 0 to its animator; step 0 throws it away
// or hides it.
class SlideTestWindow : public Pane {
 public:
  SlideTestWindow(SlideAnimator::Rules rules) : Pane(1, 0), slide(*this, std::move(rules)) {}
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t) override { return slide.OnTimer(id, a); }
  Rect Frame() const {
    Rect r;
    GetFrame(&r);
    return r;
  }
  SlideAnimator slide;
};

enum class SlideKind { kOptionsMenu, kOptionDialog, kBoardList, kUserCount };

struct SlideKindCase {
  const char* name;
  SlideKind kind;
};

// The whole frame of each kind: the options menu and the dialogs it opens
// stand on the map's right edge (618 and 455 + the layout's left).
Rect SlideKindFullFrame(SlideKind kind, int32_t width) {
  switch (kind) {
    case SlideKind::kOptionsMenu:
      return Rect{2, 618 - width, 202, 618};
    case SlideKind::kOptionDialog:
      return Rect{2, 455 - width, 302, 455};
    case SlideKind::kBoardList:
      return Rect{60, 580 - width, 380, 580};
    case SlideKind::kUserCount:
      return Rect{150, 440 - width, 300, 440};
  }
  return Rect{};
}

TEST(SlideAnimatorTest, FramesOfEveryKindAndWidth) {
  struct Row {
    SlideKind kind;
    int32_t width;
    int32_t lefts[3];  // the left edge at steps 1, 2, 3
  };
  // clang-format off
  const Row rows[] = {
      {SlideKind::kOptionsMenu, 100, {585, 552, 518}},
      {SlideKind::kOptionsMenu, 101, {585, 552, 517}},
      {SlideKind::kOptionsMenu, 102, {584, 550, 516}},
      {SlideKind::kOptionDialog, 100, {422, 389, 355}},
      {SlideKind::kOptionDialog, 101, {422, 388, 354}},
      {SlideKind::kOptionDialog, 102, {421, 387, 353}},
      {SlideKind::kBoardList, 100, {547, 514, 480}},
      {SlideKind::kBoardList, 101, {547, 514, 479}},
      {SlideKind::kBoardList, 102, {546, 512, 478}},
      {SlideKind::kUserCount, 100, {407, 374, 340}},
      {SlideKind::kUserCount, 101, {407, 373, 339}},
      {SlideKind::kUserCount, 102, {406, 372, 338}},
  };
  // clang-format on
  PanelHarness stage;
  for (const Row& row : rows) {
    const Rect full = SlideKindFullFrame(row.kind, row.width);
    const bool wholeThirds = row.kind == SlideKind::kOptionsMenu || row.kind == SlideKind::kBoardList;
    const bool hides = row.kind == SlideKind::kUserCount;
    const std::string label = std::to_string(static_cast<int>(row.kind)) + " width " + std::to_string(row.width);
    SlideTestWindow* window = nullptr;
    SlideAnimator::Rules rules;
    rules.frameAt = wholeThirds ? SlideAnimator::WholeThirds(full) : SlideAnimator::ScaledThirds(full);
    rules.atZero = [&stage, &window, hides] {
      if (hides)
        window->Hide();
      else
        stage.Throw(window);
    };
    window = new SlideTestWindow(std::move(rules));
    window->slide.SetFullFrame(full);
    stage.Attach(window, full);
    LiveRef<InputHandler> live(window);

    auto expectLeft = [&](int32_t left, const char* when) {
      const Rect f = window->Frame();
      EXPECT_EQ(f.left, left) << label << " " << when;
      EXPECT_EQ(f.right, full.right) << label << " " << when;
      EXPECT_EQ(f.top, full.top) << label << " " << when;
      EXPECT_EQ(f.bottom, full.bottom) << label << " " << when;
    };
    // Attached whole, as every window is; the slide-in takes it back to its
    // first third at once, and from there it only grows.
    window->slide.SlideIn();
    expectLeft(row.lefts[0], "0 ms");
    stage.Run(1, 100);
    expectLeft(row.lefts[1], "100 ms");
    stage.Run(1, 100);
    expectLeft(row.lefts[2], "200 ms");
    EXPECT_EQ(window->slide.Step(), 3) << label;
    stage.Run(2, 100);  // open: no more steps
    expectLeft(row.lefts[2], "open");

    window->slide.SlideOut();
    expectLeft(row.lefts[1], "closing at once");
    stage.Run(1, 100);
    expectLeft(row.lefts[0], "closing 100 ms");
    EXPECT_TRUE(window->IsShown()) << label;
    stage.Run(1, 100);
    EXPECT_EQ(window->slide.Step(), 0) << label;
    if (hides) {
      ASSERT_TRUE(live.Get()) << label;
      EXPECT_FALSE(window->IsShown()) << label;
      stage.Throw(window);
    }
    stage.Run(1);
    EXPECT_FALSE(live.Get()) << label;
  }
}

TEST(SlideAnimatorTest, ACloseDuringTheSlideInRestartsAtTwoWithOneStepPerTimer) {
  PanelHarness stage;
  const Rect full{2, 518, 202, 618};
  SlideTestWindow* window = nullptr;
  int zeros = 0;
  SlideAnimator::Rules rules;
  rules.frameAt = SlideAnimator::WholeThirds(full);
  rules.atZero = [&] {
    ++zeros;
    stage.Throw(window);
  };
  window = new SlideTestWindow(std::move(rules));
  window->slide.SetFullFrame(full);
  stage.Attach(window, full);
  LiveRef<InputHandler> live(window);

  window->slide.SlideIn();
  stage.Run(1, 50);
  window->slide.SlideOut();  // the slide-in's timer is still armed
  EXPECT_EQ(window->slide.Step(), 2);
  stage.Run(1, 50);  // the slide-in's timer comes and is passed over
  EXPECT_EQ(window->slide.Step(), 2);
  stage.Run(1, 50);
  EXPECT_EQ(window->slide.Step(), 1);
  EXPECT_EQ(zeros, 0);
  stage.Run(1, 50);
  EXPECT_EQ(window->slide.Step(), 1);
  stage.Run(1, 50);
  EXPECT_EQ(zeros, 1);
  EXPECT_EQ(window->slide.Step(), 0);
  stage.Run(2, 100);
  EXPECT_FALSE(live.Get());
  EXPECT_EQ(zeros, 1);

  // A second slide-in of an open window restarts from a third as well.
  SlideTestWindow* again = nullptr;
  SlideAnimator::Rules hideRules;
  hideRules.frameAt = SlideAnimator::ScaledThirds(full);
  hideRules.atZero = [&again] { again->Hide(); };
  again = new SlideTestWindow(std::move(hideRules));
  again->slide.SetFullFrame(full);
  stage.Attach(again, full);
  again->slide.SlideIn();
  stage.Run(2, 100);
  EXPECT_EQ(again->slide.Step(), 3);
  again->slide.SlideIn();
  EXPECT_EQ(again->Frame().left, 585);
  stage.Run(1, 100);
  EXPECT_EQ(again->slide.Step(), 2);
  stage.Throw(again);
  stage.Run(2, 100);
}

}  // namespace
