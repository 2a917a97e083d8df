// The server move's progress bar.
#include "panels/TransferServerProgress.h"

#include <algorithm>
#include <string>

#include "display/ImageLib.h"
#include "panels/GameScreenPanes.h"
#include "panels/PanelSupport.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"

const ClassInfo TransferServerProgress::classInfo(nullptr, &Pane::classInfo);
TransferServerProgress* TransferServerProgress::instance_ = nullptr;

namespace {
// Finds the image name and frame of the named control and loads that GUI picture into out; false
// when the control has no image name or the picture has no pixels.
bool TransferProgressImage(GUI& gui, const char* control, PixMap* out) {
  std::string name;
  int32_t frame = 0;
  if (!gui.GetControlImageName(0, &name, &frame, control)) return false;
  ImageLib::GetGuiImage(name.c_str(), frame, out);
  return out->pBaseAddr != nullptr;
}
}  // namespace

TransferServerProgress::TransferServerProgress() : Pane(1, 0) {
  // instance_ is set before the layout work, so Instance() and Open() find this pane from here on;
  // the destructor clears it only while it still points here.
  instance_ = this;
  Rect frame;
  if (GUI* gui = GUI::GetInstance()) {
    // Opened in play, while the game screen's layout is current.
    LayoutScope scope(kLayout);
    TransferProgressImage(*gui, "Noname", &background_);
    gui->GetControlRect(&frame, "Noname");
    // With a Head picture the bar is built from head, body and tail pictures, and fixedWidth_ is
    // the head and tail widths added together. Without one, the Head control's colour is kept for
    // a plain filled bar.
    if (TransferProgressImage(*gui, "Head", &head_)) {
      TransferProgressImage(*gui, "Body", &body_);
      TransferProgressImage(*gui, "Tail", &tail_);
      fixedWidth_ = head_.bounds.Width() + tail_.bounds.Width();
    } else {
      int32_t colour = 0;
      gui->GetControlColor(0, &colour, "Head");
      barColour_ = static_cast<uint32_t>(colour);
    }
    Rect head, tail;
    gui->GetControlRect(&head, "Head");
    gui->GetControlRect(&tail, "Tail");
    // bar_ runs from the Head control's top-left corner to the Tail control's bottom-right corner.
    bar_ = Rect{head.top, head.left, tail.bottom, tail.right};
  }
  // The frame is centred on kCentreX and moved down by kDropFromTop; a 200-wide frame at left 0
  // gets dx = 320 − 100 = 220, so it spans 220 to 420.
  const int32_t dx = kCentreX - frame.Width() / 2;
  frame = Rect{frame.top + kDropFromTop, frame.left + dx, frame.bottom + kDropFromTop, frame.right + dx};
  Pane* parent = panels::FloatingParent();
  Attach(frame, nullptr, parent);
  RegisterInput(nullptr, parent);
  // The pane is recorded with the game screen only when that list already holds panes.
  if (!game_screen::Recorded().empty()) game_screen::Record(this);
  SetTimer(kStepTimer, kStepMs, 0, 0);
}

TransferServerProgress::~TransferServerProgress() {
  if (instance_ == this) instance_ = nullptr;
}

// The instance is cleared by its destructor, so it is never stale; the check
// refuses one already thrown away.
TransferServerProgress* TransferServerProgress::Instance() {
  // A pane already thrown away but not yet destroyed still sets instance_, so liveness is checked
  // as well.
  if (!instance_ || !LObject::IsAlive(static_cast<InputHandler*>(instance_))) return nullptr;
  return instance_;
}

TransferServerProgress* TransferServerProgress::Open() {
  // A second Open while one shows returns the same pane and builds nothing.
  if (TransferServerProgress* shown = Instance()) return shown;
  return new TransferServerProgress;
}

void TransferServerProgress::Close() {
  TransferServerProgress* shown = Instance();
  if (!shown) return;
  // With a bin, the pane is handed to it; otherwise it is destroyed at once.
  if (BlackHole* bin = BlackHole::GetInstance()) {
    bin->ThrowPane(shown);
  } else {
    BlackHole::DestroyPaneNow(shown);
  }
}

bool TransferServerProgress::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id == kStepTimer) {
    // value_ keeps rising with each tick; Draw clamps it to kSteps, so the bar stays full after
    // ten ticks.
    ++value_;
    Invalidate(nullptr);
  }
  return true;
}

void TransferServerProgress::Draw() {
  if (background_.pBaseAddr) DrawPixMap(&background_, &background_.bounds, &background_.bounds, 0, 0);
  const int32_t v = std::min(value_, kSteps);
  // The fill is computed in 64 bits: for a 300-wide bar, value 4 gives 4 × 300 / 10 = 120, and
  // value 12 clamps to 10 and gives 300.
  const int32_t fill = static_cast<int32_t>(int64_t{v} * bar_.Width() / kSteps);
  if (!head_.pBaseAddr) {
    // The plain-colour bar draws nothing at zero fill.
    if (fill <= 0) return;
    const Rect filled{bar_.top, bar_.left, bar_.bottom, bar_.left + fill};
    SetForeColorIndex(static_cast<uint8_t>(barColour_));
    FillRect(&filled);
    return;
  }
  // The bar end is never short of head plus tail. For fill 20 with a 10-wide head and a 12-wide
  // tail, end is left + 22 and the tail starts at left + 10, so no body is drawn.
  const int32_t end = bar_.left + std::max(fill, fixedWidth_);
  const int32_t headEnd = bar_.left + head_.bounds.Width();
  const int32_t tailStart = end - tail_.bounds.Width();
  const Rect headTo{bar_.top, bar_.left, bar_.bottom, headEnd};
  DrawPixMap(&head_, &head_.bounds, &headTo, 1, 0);
  const Rect tailTo{bar_.top, tailStart, bar_.bottom, end};
  if (tail_.pBaseAddr) DrawPixMap(&tail_, &tail_.bounds, &tailTo, 1, 0);
  // The body is drawn only when a gap remains between head and tail; its source slice starts at
  // the body picture's left and is as wide as that gap.
  if (headEnd < tailStart && body_.pBaseAddr) {
    const Rect from{body_.bounds.top, body_.bounds.left, body_.bounds.bottom, body_.bounds.left + tailStart - headEnd};
    const Rect to{bar_.top, headEnd, bar_.bottom, tailStart};
    DrawPixMap(&body_, &from, &to, 1, 0);
  }
}
