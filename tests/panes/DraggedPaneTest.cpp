// The dragged pane: the hover walk front to back, drops passing over panes
// that take none, both drag modes, the capture and the screenshot key.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "panes/BlackHole.h"
#include "panes/DraggedPane.h"
#include "panes/ScreenPane.h"
#include "support/PaneHarness.h"

namespace {

// A dragged square under the root, its picture a recording pane; every
// offer is logged, and only the named targets take the drag.
class SquareDrag : public DraggedPane {
 public:
  SquareDrag(uint8_t mode, std::vector<std::string>* log, bool* pictureGone)
      : DraggedPane(&kSource, mode), log_(log) {
    auto* picture = new RecordingPane("picture", 3);
    picture->onDestroy = [pictureGone] { *pictureGone = true; };
    SetPicture(picture);
  }
  void BeginDrag(int32_t v, int32_t h) override {
    Attach(Rect{100, 100, 120, 120}, nullptr, ScreenPane::GetInstance());
    RegisterInput(nullptr, ScreenPane::GetInstance());
    SetGrabOffset(v, h);
  }
  bool OfferDrop(Pane* target, int32_t v, int32_t h, uint8_t hovering) override {
    const std::string name = static_cast<RecordingPane*>(target)->name;
    log_->push_back(name + (hovering ? " hover " : " drop ") + std::to_string(v) + "," + std::to_string(h));
    if (!takers.count(name)) return false;
    DropRecord record{1, Source(), v, h};
    return target->AcceptDrop(&record, hovering);
  }
  void Keys(bool on) { SetTakesKeys(on); }
  static const int kSource;
  std::set<std::string> takers;

 private:
  std::vector<std::string>* log_;
};
const int SquareDrag::kSource = 0;

struct Stage {
  Stage() : back("back", 1, 0x1111, 1), middle("middle", 1, 0x2222, 1), dialog("dialog", 1, 0x3333, 0) {
    h.Add(&back, Rect{0, 0, 300, 300});
    h.Add(&middle, Rect{200, 200, 400, 400});  // not under the drop point
    h.Add(&dialog, Rect{50, 50, 250, 180});    // takes no drops, in front
    h.RunFrame();
  }
  ~Stage() {
    dialog.Shutdown();
    middle.Shutdown();
    back.Shutdown();
  }
  PaneHarness h;
  RecordingPane back, middle, dialog;
  std::vector<std::string> log;
  bool pictureGone = false;
};

TEST(DraggedPane, PressDragReleaseHoversFrontToBackAndDropsPastNonTargets) {
  Stage s;
  auto* drag = new SquareDrag(DraggedPane::kPressDragRelease, &s.log, &s.pictureGone);
  drag->BeginDrag(5, 5);
  EXPECT_EQ(s.h.Dispatcher()->GetCapturePane(), drag);
  EXPECT_TRUE(drag->Picture()->IsInTree());
  // No target takes the hover: every drop target, front to back.
  s.h.MouseMove(110, 110);
  EXPECT_EQ(s.log, (std::vector<std::string>{"middle hover -90,-90", "back hover 110,110"}));
  Rect frame;
  drag->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{105, 105, 125, 125}));
  // The first that takes it ends the walk.
  s.log.clear();
  drag->takers = {"middle", "back"};
  s.h.MouseMove(112, 112);
  EXPECT_EQ(s.log, (std::vector<std::string>{"middle hover -88,-88"}));
  // The drop goes past the dialog, which takes none, to the pane behind it.
  s.log.clear();
  s.h.MouseUp(112, 112);
  EXPECT_EQ(s.log.back(), "back drop 112,112");
  EXPECT_EQ(s.h.Dispatcher()->GetCapturePane(), nullptr);
  EXPECT_FALSE(s.pictureGone);
  s.h.RunPasses(1);
  EXPECT_TRUE(s.pictureGone);
}

TEST(DraggedPane, ADropNobodyTakesStillEndsTheDrag) {
  Stage s;
  auto* drag = new SquareDrag(DraggedPane::kPressDragRelease, &s.log, &s.pictureGone);
  drag->BeginDrag(0, 0);
  s.h.MouseUp(100, 100);
  EXPECT_EQ(s.log.back(), "back drop 100,100");
  EXPECT_FALSE(LObject::IsAlive(static_cast<InputHandler*>(drag)));
  s.h.RunPasses(1);
  EXPECT_TRUE(s.pictureGone);
}

TEST(DraggedPane, ToggleModeDropsAtTheSecondClick) {
  Stage s;
  auto* drag = new SquareDrag(DraggedPane::kToggle, &s.log, &s.pictureGone);
  drag->BeginDrag(0, 0);
  EXPECT_FALSE(drag->IsArmed());
  // The release of the click that picked the thing up: no drop, no capture.
  s.h.MouseUp(100, 100);
  EXPECT_TRUE(LObject::IsAlive(static_cast<InputHandler*>(drag)));
  EXPECT_EQ(s.h.Dispatcher()->GetCapturePane(), nullptr);
  s.log.clear();
  s.h.MouseMove(150, 150);  // the pane follows as a registered pane
  Rect frame;
  drag->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{150, 150, 170, 170}));
  s.h.MouseDown(151, 151);
  EXPECT_TRUE(drag->IsArmed());
  EXPECT_EQ(s.h.Dispatcher()->GetCapturePane(), drag);
  s.h.MouseUp(151, 151);
  EXPECT_EQ(s.log.back(), "back drop 151,151");
  s.h.RunPasses(1);
  EXPECT_TRUE(s.pictureGone);
}

TEST(DraggedPane, KeysF12AndTheCaptureOfAnotherPane) {
  Stage s;
  auto* drag = new SquareDrag(DraggedPane::kPressDragRelease, &s.log, &s.pictureGone);
  drag->BeginDrag(0, 0);
  s.back.takesEvents = true;
  s.back.RegisterInput(nullptr, s.h.Root());
  s.h.Key('a');
  EXPECT_TRUE(s.back.log.empty());
  // F12 mid-drag still takes the screenshot.
  s.h.Key(0x90);
  EXPECT_EQ(s.h.WrittenFiles(), std::vector<std::string>{"daz001.bmp"});
  drag->Keys(false);
  // A capture taken since by another pane survives the dragged pane.
  s.dialog.SetCapture();
  BlackHole::DestroyPaneNow(drag);
  EXPECT_TRUE(s.pictureGone);
  EXPECT_EQ(s.h.Dispatcher()->GetCapturePane(), &s.dialog);
  s.dialog.ReleaseCapture();
}

// A press that became a drag was no click: the next press at the same spot
// within the double-click time is a press of its own (the same slot dragged
// again), while two plain clicks there still pair.
TEST(DraggedPane, ThePressUnderADragPairsWithNoLaterPress) {
  Stage s;
  s.back.takesEvents = true;
  s.back.RegisterInput(nullptr, s.h.Root());
  const auto pressKinds = [&s] {
    std::vector<std::string> kinds;
    for (const std::string& line : s.back.log)
      if (line.rfind("mouse 1 ", 0) == 0 || line.rfind("mouse 2 ", 0) == 0) kinds.push_back(line.substr(0, 7));
    s.back.log.clear();
    return kinds;
  };
  s.h.MouseDown(100, 20);
  s.h.MouseUp(100, 20);
  s.h.MouseDown(100, 20);
  s.h.MouseUp(100, 20);
  EXPECT_EQ(pressKinds(), (std::vector<std::string>{"mouse 1", "mouse 2"})) << "two clicks";

  s.h.MouseDown(100, 20);
  auto* drag = new SquareDrag(DraggedPane::kPressDragRelease, &s.log, &s.pictureGone);
  drag->BeginDrag(0, 0);
  s.h.MouseMove(200, 120);
  s.h.MouseUp(200, 120);
  s.h.RunPasses(1);
  s.h.MouseDown(100, 20);
  s.h.MouseUp(100, 20);
  EXPECT_EQ(pressKinds(), (std::vector<std::string>{"mouse 1", "mouse 1"})) << "a drag, then a press";
  s.back.UnregisterInput();
}

}  // namespace
