// The wait clock: its picture, its timer and its hold on the pointer.
#include "panels/ClockPane.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventMan.h"
#include "core/FastFile.h"
#include "display/ImageLib.h"
#include "panels/GameScreenPanes.h"
#include "panels/PanelSupport.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "world/MapPane.h"

const ClassInfo ClockPane::classInfo(nullptr, &Pane::classInfo);

ClockPane::ClockPane() : Pane(1, 0) {
  ImageLib::ReadEpfHeader(kImage, &width_, &height_, &frameCount_, GetSetoaArchive());
  Point mouse{0, 0};
  if (EventMan* events = EventMan::GetInstance()) mouse = events->GetMousePosition();
  const Rect frame{mouse.v - height_ / 2, mouse.h - width_ / 2, mouse.v - height_ / 2 + height_,
                   mouse.h - width_ / 2 + width_};
  Resize(Rect{0, 0, height_, width_});
  if (Pane* parent = panels::FloatingParent()) {
    Attach(frame, nullptr, parent);
    RegisterInput(nullptr, parent);
  }
  // The modal windows' level, not the screen fade's: the clock stays above
  // the windows, and stays the world's beneath a fade.
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) SetInputLevel(dispatcher->WindowLevel());
  Hide();
}

ClockPane::~ClockPane() {
  // Taken down while it runs (the game screen's teardown): the pointer
  // would otherwise stay hidden and the map view blank.
  if (running_) RestoreScreen();
}

int16_t ClockPane::NextFrame() const {
  if (frameCount_ <= 0) return 0;
  return static_cast<int16_t>((current_ + 1) % frameCount_);
}

void ClockPane::ShowFrame(int16_t frame) {
  if (frame == current_) return;
  current_ = frame;
  Invalidate(nullptr);
}

void ClockPane::Draw() {
  EraseAll();
  if (current_ < 0 || current_ >= frameCount_) return;
  PixMap picture;
  ImageLib::GetGuiImage(kImage, current_, &picture);
  if (picture.pBaseAddr) DrawPixMap(&picture, &picture.bounds, BoundsRect(), 0, 0);
}

void ClockPane::Start(uint32_t interval) {
  ShowFrame(NextFrame());
  if (ScreenPane* screen = ScreenPane::GetInstance()) screen->SetCursorShape(kHiddenCursor);
  if (MapPane* map = MapPane::GetInstance()) map->DisableDrawing();
  Show();
  running_ = true;
  KillAllTimers();
  SetTimer(kFrameTimer, interval, 0, interval);
}

void ClockPane::Stop() {
  KillAllTimers();
  Hide();
  running_ = false;
  RestoreScreen();
}

void ClockPane::RestoreScreen() {
  if (ScreenPane* screen = ScreenPane::GetInstance()) screen->SetCursorShape(kArrowCursor);
  if (MapPane* map = MapPane::GetInstance()) map->EnableDrawing();
}

bool ClockPane::OnMouseEvent(Event& event) {
  if (event.kind == kMouseMove) {
    const Point at = GetPositionInParent();
    MoveTo(at.v + event.v - height_ / 2, at.h + event.h - width_ / 2);
  }
  return true;
}

bool ClockPane::OnKeyEvent(Event&) { return true; }

bool ClockPane::OnTimer(uint32_t id, uintptr_t, uintptr_t b) {
  if (id != kFrameTimer) return false;
  ShowFrame(NextFrame());
  SetTimer(kFrameTimer, static_cast<uint32_t>(b), 0, b);
  return true;
}

namespace wait_clock {

void Start() {
  ClockPane* clock = ClockPane::GetInstance();
  if (!clock) {
    clock = new ClockPane;
    // A leave of the game screen takes the clock down with it.
    if (!game_screen::Recorded().empty()) game_screen::Record(clock);
  }
  clock->Start(ClockPane::kInterval);
}

void Stop() {
  ClockPane* clock = ClockPane::GetInstance();
  if (!clock) return;
  clock->Stop();
  BlackHole::DestroyPaneNow(clock);
}

}  // namespace wait_clock
