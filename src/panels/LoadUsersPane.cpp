// The users list's loading gauge.
#include "panels/LoadUsersPane.h"

#include <algorithm>
#include <string>

#include "display/ImageLib.h"
#include "packet/Packet.h"
#include "panes/GUI.h"

const ClassInfo LoadUsersPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// Loads the picture the current layout names for control into out; false when no name is found or
// the picture has no pixels.
bool LoadUsersImage(GUI& gui, const char* control, PixMap* out) {
  std::string name;
  int32_t frame = 0;
  if (!gui.GetControlImageName(0, &name, &frame, control)) return false;
  ImageLib::GetGuiImage(name.c_str(), frame, out);
  return out->pBaseAddr != nullptr;
}
}  // namespace

LoadUsersPane::LoadUsersPane(Pane* root) : Pane(1, 0) {
  Rect frame;
  if (GUI* gui = GUI::GetInstance()) {
    // Built while the game screen's layout is current, which must stay so.
    LayoutScope scope(kLayout);
    LoadUsersImage(*gui, "Noname", &background_);
    gui->GetControlRect(&frame, "Noname");
    // With a Head picture the bar is drawn from head, body and tail pictures and is never shorter
    // than head plus tail (a 12-pixel head and an 8-pixel tail give 20); without one, the bar is
    // filled with Head's colour.
    if (LoadUsersImage(*gui, "Head", &head_)) {
      LoadUsersImage(*gui, "Body", &body_);
      LoadUsersImage(*gui, "Tail", &tail_);
      minLength_ = head_.bounds.Width() + tail_.bounds.Width();
    } else {
      gui->GetControlColor(0, &barColour_, "Head");
      minLength_ = 0;
    }
    Rect head, tail;
    gui->GetControlRect(&head, "Head");
    gui->GetControlRect(&tail, "Tail");
    bar_ = Rect{head.top, head.left, tail.bottom, tail.right};
  }
  // Centres the frame on x 320 and drops it by 140: a frame 200 wide at left 0 gets dx 220.
  const int32_t dx = kCentreX - frame.Width() / 2;
  frame = Rect{frame.top + kDropFromTop, frame.left + dx, frame.bottom + kDropFromTop, frame.right + dx};
  Attach(frame, nullptr, root);
  RegisterInput(nullptr, root);
  Hide();
}

LoadUsersPane::~LoadUsersPane() = default;

void LoadUsersPane::Start(int32_t total) {
  total_ = total;
  done_ = 0;
  if (total_ <= 0) {
    Hide();
    return;
  }
  Show();
  Invalidate(nullptr);
}

void LoadUsersPane::Step() {
  ++done_;
  if (done_ >= total_) {
    Hide();
    return;
  }
  // With a total of 100, only done_ 10, 20 and so on up to 90 repaint the bar; at a total of 40 or
  // less every step does.
  if (total_ > kEveryStepUpTo && done_ % 10 != 0) return;
  Invalidate(&bar_);
}

bool LoadUsersPane::Start(const uint8_t* bytes, size_t size) {
  if (!bytes || size > UINT32_MAX) return false;
  pck_reader reader(bytes, static_cast<uint32_t>(size));
  reader.SetPosition(1);
  const uint16_t total = reader.ReadU16();
  if (reader.Overrun()) return false;
  Start(static_cast<int32_t>(total));
  return true;
}

void LoadUsersPane::Step(const uint8_t*, size_t) { Step(); }

void LoadUsersPane::Draw() {
  if (background_.pBaseAddr) DrawPixMap(&background_, &background_.bounds, &background_.bounds, 0, 0);
  if (total_ <= 0) return;
  // The bar counts the entry being loaded: total 4, done 0 and a 200-pixel bar give k 1 and 50
  // filled; the 64-bit product cannot overflow.
  const int32_t k = std::min(done_ + 1, total_);
  const int32_t filled = static_cast<int32_t>(int64_t{k} * bar_.Width() / total_);
  if (!head_.pBaseAddr) {
    if (filled <= 0) return;
    const Rect fill{bar_.top, bar_.left, bar_.bottom, bar_.left + filled};
    SetForeColorIndex(static_cast<uint8_t>(barColour_));
    FillRect(&fill);
    return;
  }
  // Head and tail never overlap: end lies at least minLength_ past the bar's left.
  const int32_t end = bar_.left + std::max(minLength_, filled);
  auto draw = [this](const PixMap& image, int32_t left, int32_t width) {
    if (!image.pBaseAddr || width <= 0) return;
    const Rect from{image.bounds.top, image.bounds.left, image.bounds.bottom, image.bounds.left + width};
    const Rect to{bar_.top, left, bar_.top + image.bounds.Height(), left + width};
    DrawPixMap(&image, &from, &to, 1, 0);
  };
  const int32_t headEnd = bar_.left + head_.bounds.Width();
  const int32_t tailStart = end - tail_.bounds.Width();
  draw(head_, bar_.left, head_.bounds.Width());
  draw(tail_, tailStart, tail_.bounds.Width());
  // A single body picture fills the gap between head and tail, cropped to the gap or to its own
  // width, whichever is smaller.
  draw(body_, headEnd, std::min(tailStart - headEnd, body_.bounds.Width()));
}
