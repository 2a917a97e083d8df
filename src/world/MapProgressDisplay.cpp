// The map download's progress picture.
#include "world/MapProgressDisplay.h"

#include <algorithm>
#include <string>

#include "display/DirectDrawCanvas.h"
#include "display/ImageLib.h"
#include "panes/GUI.h"

namespace {

// Looks up the control's image name and frame in layout 0 and fetches that GUI image into out. It
// returns true only when the image has pixels, so a control the layout lacks and an image that
// fails to load both give false.
bool MapProgressImage(GUI& gui, const char* control, PixMap* out) {
  std::string name;
  int32_t frame = 0;
  if (!gui.GetControlImageName(0, &name, &frame, control)) return false;
  ImageLib::GetGuiImage(name.c_str(), frame, out);
  return out->pBaseAddr != nullptr;
}

// Widths and heights are exclusive spans: a picture with bounds left 0 and right 56 is 56 wide.
int32_t MapProgressWidth(const PixMap& p) { return p.bounds.right - p.bounds.left; }
int32_t MapProgressHeight(const PixMap& p) { return p.bounds.bottom - p.bounds.top; }

// Rect fields are ordered top, left, bottom, right; both corners move by the same offset.
Rect MapProgressMoved(const Rect& r, int32_t dx, int32_t dy) {
  return Rect{r.top + dy, r.left + dx, r.bottom + dy, r.right + dx};
}

}  // namespace

void MapProgressDisplay::Free() {
  // The pictures point into the archive; nothing of theirs is owned here.
  background_ = head_ = body_ = tail_ = PixMap();
  // Clearing loaded_ lets the next Load read the pictures again.
  loaded_ = false;
  hasHead_ = false;
}

void MapProgressDisplay::Load() {
  GUI* gui = GUI::GetInstance();
  // A second Load keeps the first pictures, so Free must run before the pictures can be reread.
  if (loaded_ || !gui) return;
  // The game screen is being built with its own layout current: it must
  // find it current again.
  LayoutScope scope(kLayout);
  MapProgressImage(*gui, "Noname", &background_);
  // Only the head's success picks the picture bar; a body or tail that fails to load keeps null
  // pixels and Draw skips it.
  hasHead_ = MapProgressImage(*gui, "Head", &head_);
  if (hasHead_) {
    MapProgressImage(*gui, "Body", &body_);
    MapProgressImage(*gui, "Tail", &tail_);
    // The bar never gets shorter than head plus tail, so both show whole even at the first row.
    minLength_ = MapProgressWidth(head_) + MapProgressWidth(tail_);
  } else {
    headColour_ = 0;
    // Without a head picture the bar is a solid fill in the head control's colour, which Draw uses
    // as a palette index.
    gui->GetControlColor(0, &headColour_, "Head");
    minLength_ = 0;
  }
  Rect head, tail;
  gui->GetControlRect(&head, "Head");
  gui->GetControlRect(&tail, "Tail");
  // The bar spans from the head control's top-left to the tail control's bottom-right, in layout
  // coordinates before centring.
  bar_ = Rect{head.top, head.left, tail.bottom, tail.right};
  loaded_ = true;
}

bool MapProgressDisplay::Draw(Canvas& canvas, int32_t y, int32_t height) const {
  // n is the last row index, and row n itself draws nothing.
  const int32_t n = height - 1;
  if (y < 0 || y >= n) return false;
  Rect bounds;
  canvas.GetBounds(&bounds);
  canvas.BeginDraw();
  canvas.SetForeColor(0);
  canvas.FillRect(&bounds);
  // dx and dy shift layout coordinates so the background's centre lands on the canvas centre; the
  // bar uses the same shift so it stays on the background. A canvas 0..640 with a 200-wide
  // background gives dx 220.
  const int32_t dx = (bounds.left + bounds.right) / 2 - MapProgressWidth(background_) / 2;
  const int32_t dy = (bounds.top + bounds.bottom) / 2 - MapProgressHeight(background_) / 2;
  if (background_.pBaseAddr) {
    const Rect to = MapProgressMoved(background_.bounds, dx, dy);
    canvas.DrawPixMap(&background_, &background_.bounds, &to, 0, 0);
  }
  // Progress counts one row beyond y and is capped at n so the bar never passes full. With height
  // 101 (n 100) and y 49, p is 51, and a 300-wide bar fills 153.
  const int32_t p = std::min(n, y + 2);
  const int32_t width = bar_.right - bar_.left;
  const int32_t filled = static_cast<int32_t>(int64_t{p} * width / n);
  if (hasHead_) {
    const int32_t length = std::max(minLength_, filled);
    const int32_t headEnd = bar_.left + MapProgressWidth(head_);
    // The tail's left edge follows the bar's length, so the tail slides right as rows arrive.
    const int32_t tailStart = bar_.left + length - MapProgressWidth(tail_);
    auto draw = [&](const PixMap& image, int32_t left, int32_t w) {
      // Only the first w source columns are copied, so a narrower target crops the picture instead
      // of squeezing it.
      const Rect from{image.bounds.top, image.bounds.left, image.bounds.bottom, image.bounds.left + w};
      const Rect to = MapProgressMoved(Rect{bar_.top, left, bar_.top + MapProgressHeight(image), left + w}, dx, dy);
      canvas.DrawPixMap(&image, &from, &to, 1, 0);
    };
    draw(head_, bar_.left, MapProgressWidth(head_));
    // The body covers at most its own width between head and tail, and a wider gap is left partly
    // uncovered.
    const int32_t gap = std::min(tailStart - headEnd, MapProgressWidth(body_));
    if (gap > 0 && body_.pBaseAddr) draw(body_, headEnd, gap);
    if (tail_.pBaseAddr) draw(tail_, tailStart, MapProgressWidth(tail_));
  } else if (filled > 0) {
    const Rect fill = MapProgressMoved(Rect{bar_.top, bar_.left, bar_.bottom, bar_.left + filled}, dx, dy);
    canvas.SetForeColorIndex(static_cast<uint8_t>(headColour_));
    canvas.FillRect(&fill);
  }
  canvas.EndDraw();
  return true;
}
