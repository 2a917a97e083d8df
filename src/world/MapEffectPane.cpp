// The map effect pane: plays, frames, the pause and the end of a play.
#include "world/MapEffectPane.h"

#include <cstdio>

#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "core/General2.h"
#include "display/EffectImagePool.h"
#include "display/Image.h"
#include "panes/BlackHole.h"

const ClassInfo MapEffectPane::classInfo(nullptr, &Pane::classInfo);

// Starts in kHiddenCopyMode, so the pane shows nothing until NextFrame sets a frame's own copy
// mode; parent, sibling and frame are kept so that each Play can attach the pane again.
MapEffectPane::MapEffectPane(Pane* parent, Pane* sibling, const Rect& frame)
    : Pane(kHiddenCopyMode, 0), parent_(parent), sibling_(sibling), frameRect_(frame) {}

MapEffectPane::~MapEffectPane() = default;

// A function-local static shared by every MapEffectPane, so the alternation between the two images
// carries across panes and plays.
int32_t& MapEffectPane::PlayCounter() {
  static int32_t counter = 0;
  return counter;
}

// Timers are killed before Detach, so no frame timer is left pending for a pane that is off the
// screen.
void MapEffectPane::Stop() {
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance())
    dispatcher->KillPaneTimers(this, TimerHandler::kAllTimers);
  Detach();
}

// Trace: with the counter at 0 the play uses image 0 ("meff0000") and leaves the counter at 1; the
// next play uses image 1 ("meff0001"), then image 0 again.
void MapEffectPane::Play(int32_t, uint32_t pause) {
  Stop();
  int32_t& counter = PlayCounter();
  imageNumber_ = counter % 2;
  ++counter;
  // Only a playOnce_ equal to kPlayOnce (-1) ends after one pass; the default 0 repeats.
  repeating_ = playOnce_ == kPlayOnce ? 0 : 1;
  char name[16];
  std::snprintf(name, sizeof name, "meff%04d", static_cast<int>(imageNumber_));
  images_.reset();
  images_ = std::make_unique<EffectImageSession>(imageNumber_, name, GetSeoArchive());
  frameIndex_ = 0;
  Attach(frameRect_, sibling_, parent_);
  // Frame 0 is shown at once, so frameIndex_ is already 1 when the first timer fires.
  NextFrame();
  // A negative interval from the session becomes 0.
  const uint32_t interval = static_cast<uint32_t>(images_->GetInterval() > 0 ? images_->GetInterval() : 0);
  // The interval goes in as both the delay and the first timer value and the pause as the second;
  // OnTimer reads them back as a and b to re-arm itself.
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance())
    dispatcher->SetPaneTimer(this, kFrameTimer, interval, interval, pause);
}

// Places the current frame relative to frameRect_, clips it to that rectangle and points the pane
// at the matching part of the picture; false when the frames are used up or a frame's picture or
// info is missing, with frameIndex_ left as it was.
bool MapEffectPane::NextFrame() {
  if (!images_ || frameIndex_ >= images_->GetFrameCount()) return false;
  int32_t mode = 0;
  Image* image = images_->GetFrameImage(frameIndex_, &mode);
  Rect placed;
  int32_t hotX = 0, hotY = 0, flag = 0;
  if (!image || !images_->GetFrameInfo(frameIndex_, &placed, &hotX, &hotY, &flag)) return false;
  // Frame info is relative to frameRect_; for example, a frame at {10, 5, 40, 30} in a frameRect_
  // whose top-left is (100, 200) lands at {110, 205, 140, 230}.
  placed = Rect{placed.top + frameRect_.top, placed.left + frameRect_.left, placed.bottom + frameRect_.top,
                placed.right + frameRect_.left};
  Rect shown;
  // With no overlap the pane gets an empty rectangle at frameRect_'s top-left corner.
  if (!IntersectRect(placed, frameRect_, &shown)) shown = Rect{frameRect_.top, frameRect_.left, frameRect_.top,
                                                                frameRect_.left};
  // A frame cut at its top or left shows the part of the picture that lies
  // inside the rectangle, not the picture's own top-left corner.
  const Rect& whole = image->GetRect();
  // Example: placed.top 90 and shown.top 100 make the view start 10 rows into the picture.
  const Rect view{whole.top + (shown.top - placed.top), whole.left + (shown.left - placed.left),
                  whole.top + (shown.bottom - placed.top), whole.left + (shown.right - placed.left)};
  Release();
  SetImageView(image, view);
  SetViewFlip(false, false);
  SetFrame(shown);
  SetCopyMode(mode);
  // Advanced only after a frame was actually set up.
  ++frameIndex_;
  return true;
}

// a is the frame interval and b the pause, as Play armed them. Each shown frame re-arms the timer
// with a; after the last frame a repeating pane hides, repaints its area, rewinds and waits b, and
// any other pane stops and disposes of itself.
bool MapEffectPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // Timers other than the frame timer are not handled here.
  if (id != kFrameTimer) return false;
  EventDispatcher* dispatcher = EventDispatcher::GetInstance();
  if (NextFrame()) {
    if (dispatcher) dispatcher->SetPaneTimer(this, kFrameTimer, static_cast<uint32_t>(a), a, b);
    return true;
  }
  if (repeating_) {
    SetCopyMode(kHiddenCopyMode);
    Rect frame;
    GetFrame(&frame);
    // The rectangle is in the pane's own coordinates, so it starts at 0,0 and has the frame's
    // height and width.
    InvalidateOnScreen(Rect{0, 0, frame.bottom - frame.top, frame.right - frame.left});
    frameIndex_ = 0;
    if (dispatcher) dispatcher->SetPaneTimer(this, kFrameTimer, static_cast<uint32_t>(b), a, b);
    return true;
  }
  Stop();
  // After the pane is thrown away or destroyed, nothing else in this method touches its members.
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(this);
  else
    BlackHole::DestroyPaneNow(this);
  return true;
}
