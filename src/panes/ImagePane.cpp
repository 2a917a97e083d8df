// The image pane.
#include "panes/ImagePane.h"

#include "core/Event.h"
#include "display/pcxutil.h"

// ImagePane's class info names Pane's as its base.
const ClassInfo ImagePane::classInfo(nullptr, &Pane::classInfo);

ImagePane::~ImagePane() { FreeOwned(); }

void ImagePane::FreeOwned() {
  if (owns_ && map_.pBaseAddr) map_.Free();
  owns_ = 0;
}

void ImagePane::SetPixMap(const PixMap& map, uint8_t owns) {
  FreeOwned();
  map_ = map;
  // The pane's size is the picture's bottom-right corner, not its width and height: bounds {10,
  // 20, 50, 80} give a pane of {0, 0, 50, 80}.
  Resize(Rect{0, 0, map.bounds.bottom, map.bounds.right});
  owns_ = owns;
}

int32_t ImagePane::LoadPcx(const uint8_t* data, size_t size) {
  FreeOwned();
  // Cleared first, so a failed decode leaves no pointer to the pixels freed just above.
  map_ = PixMap{};
  uint16_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  const int result = DecodePcx16(data, size, &pixels, &width, &height, -1, nullptr, nullptr);
  if (result < 0) return result;
  map_.pBaseAddr = reinterpret_cast<uint8_t*>(pixels);
  // Two bytes per 16-bit pixel: a width of 100 gives 200 row bytes.
  map_.rowBytes = width * 2;
  map_.bounds = Rect{0, 0, height, width};
  map_.paletteId = -1;
  owns_ = 1;
  return height;
}

uint8_t ImagePane::HitId(int32_t v, int32_t h) const {
  const Rect* b = BoundsRect();
  // Half-open test on the pane's bounds: v equal to bottom misses.
  return v >= b->top && v < b->bottom && h >= b->left && h < b->right ? id_ : 0;
}

bool ImagePane::OnMouseEvent(Event& event) { return HitId(event.v, event.h) != 0; }

void ImagePane::Draw() {
  EraseAll();
  if (map_.pBaseAddr) DrawPixMap(&map_, &map_.bounds, &map_.bounds, 1, 0);
}
