// The portrait picture control of the record-of-deeds page.
#include "dialogs/info/PortraitControlPane.h"

const ClassInfo PortraitControlPane::classInfo(nullptr, &ControlPane::classInfo);

namespace {
constexpr int32_t kPortraitOpaque = 0;
constexpr int32_t kPortraitKeyed = 1;
}  // namespace

PortraitControlPane::PortraitControlPane(const Rect* rect) : ControlPane(kPicture, rect) {}

void PortraitControlPane::SetPicture(const PixMap* picture) {
  if (!picture || !picture->pBaseAddr) {
    SetCopyMode(kPortraitKeyed);
    hasPicture_ = false;
    picture_ = PixMap{};
    Invalidate(nullptr);
    return;
  }
  SetCopyMode(kPortraitOpaque);
  picture_ = *picture;
  hasPicture_ = true;
  Invalidate(nullptr);
}

// The picture is drawn again on every repaint rather than left in the
// canvas, which a detached control does not keep.
void PortraitControlPane::Draw() {
  SetBackColorIndex(0);
  EraseAll();
  if (hasPicture_) DrawPixMap(&picture_, &picture_.bounds, &picture_.bounds, 0, 0);
}
