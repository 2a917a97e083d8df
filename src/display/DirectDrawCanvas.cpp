/*
 * Implements Canvas, a 16-bit drawing target whose pixels live in its own memory block, in a
 * display surface from DirectDraw, in a parent canvas or image it views (a sub-canvas), or nowhere
 * (a cache reference). A draw runs BeginDraw, which computes each sub-canvas's origin on the
 * owning storage, then GetPixels and GetClipRectOnSurface, then EndDraw, which unlocks and marks
 * origins stale. A canvas also carries two alpha layers, a light map, a row shift table and a
 * tint. Colour ramps are shared by all canvases: they are read once from color.tbl in the main
 * archive, and built-in palette ramps fill in the ones the table lacks.
 */
#include "display/DirectDrawCanvas.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/FastFile.h"
#include "core/General2.h"
#include "core/Seams.h"
#include "core/memoryman.h"
#include "display/DirectDraw.h"
#include "display/HalfEncodedAlpha.h"
#include "display/PixelTables.h"

namespace {

// colours are read only once loaded is set, either by the colour table or by the built-in
// fallback.
struct ColorRamp {
  uint32_t loaded = 0;
  uint16_t colours[Canvas::kRampColours] = {};
};

// g_colorTableRead keeps LoadColorTable to a single attempt until ResetColorRampsForTests clears
// it.
ColorRamp g_ramps[Canvas::kRampCount];
bool g_colorTableRead = false;
Canvas::Hooks& TheHooks() {
  // A function-local static exists on first use, whatever order static initialisation runs in.
  static Canvas::Hooks hooks;
  return hooks;
}

// Palette indices of the default palette for ramps the colour table lacks.
constexpr uint8_t kBuiltInColorRamps[Canvas::kBuiltInRamps][Canvas::kRampColours] = {
    {98, 99, 100, 101, 102, 103},   {25, 25, 26, 29, 29, 30},       {37, 37, 38, 42, 44, 46},
    {51, 51, 52, 53, 54, 55},       {66, 66, 69, 71, 150, 152},     {83, 83, 84, 85, 86, 87},
    {89, 89, 90, 91, 92, 95},       {107, 107, 108, 109, 110, 111}, {119, 119, 121, 123, 125, 127},
    {134, 134, 136, 138, 140, 142}, {151, 151, 152, 154, 156, 158}, {162, 162, 165, 168, 171, 174},
    {181, 181, 183, 185, 187, 190}, {198, 198, 200, 202, 204, 206},
};

// Numbers of the colour table: every non-digit separates, so a minus sign
// is only a separator.
class NumberReader {
 public:
  NumberReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  // Skips non-digits, then reads digits; for example, "12,-7" yields 12 and then 7. Returns false
  // once no digit remains.
  bool Read(uint32_t* out) {
    while (p_ < end_ && (*p_ < '0' || *p_ > '9')) ++p_;
    if (p_ >= end_) return false;
    uint32_t v = 0;
    while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
      v = v * 10 + static_cast<uint32_t>(*p_ - '0');
      if (v > 100000000u) v = 100000000u;  // far beyond any use; keeps the sum bounded
      ++p_;
    }
    if (p_ < end_) ++p_;  // the first non-digit after the number is consumed
    *out = v;
    return true;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// Rects are {top, left, bottom, right}; dv moves rows and dh moves columns.
Rect Offset(Rect r, int32_t dv, int32_t dh) {
  r.top += dv;
  r.bottom += dv;
  r.left += dh;
  r.right += dh;
  return r;
}

Rect Intersection(const Rect& a, const Rect& b) {
  Rect out;
  IntersectRect(a, b, &out);
  return out;
}

}  // namespace

// Replaces every hook at once.
void Canvas::SetHooks(Hooks hooks) { TheHooks() = std::move(hooks); }
const Canvas::Hooks& Canvas::GetHooks() { return TheHooks(); }

Canvas::Canvas() = default;

Canvas::~Canvas() {
  if (kind_ != kNone) Release();
  // Release is skipped for a canvas of kind kNone, so layers that still exist are deleted here.
  for (HalfEncodedAlpha*& layer : alpha_) {
    delete layer;
    layer = nullptr;
  }
  ClearRowShiftTable();
  ClearLightMap();
}

void Canvas::SetWholeArea() {
  // For a 640x480 canvas, bounds, valid area and clip all become {0, 0, 480, 640}.
  bounds_ = Rect{0, 0, height_, width_};
  valid_.SetRect(bounds_);
  clip_.SetRect(bounds_);
}

void Canvas::AllocateMemory(int32_t width, int32_t height, const uint8_t* old, int32_t oldPitch, int32_t copyRows,
                            int32_t copyCols) {
  // Storage width is rounded up to a multiple of four pixels: width 101 gives 104, a pitch of 208
  // bytes. The pixels start kMemoryGuard bytes into the block, which has that many spare bytes
  // after it too.
  const int32_t storageWidth = (width + 3) & ~3;
  const size_t pitch = static_cast<size_t>(storageWidth) * 2;
  const size_t bytes = pitch * static_cast<size_t>(height) + 2 * kMemoryGuard;
  uint8_t* buffer = static_cast<uint8_t*>(MemoryMan::AllocClear(bytes));
  // Copies at most copyRows rows of min(width, copyCols) pixels from the old block; the rest stays
  // zero. The caller frees the old block.
  if (old) {
    const int32_t rows = std::min(height, copyRows);
    const size_t rowBytes = static_cast<size_t>(std::max(0, std::min(width, copyCols))) * 2;
    for (int32_t y = 0; y < rows; ++y)
      std::memcpy(buffer + kMemoryGuard + y * pitch, old + kMemoryGuard + static_cast<size_t>(y) * oldPitch, rowBytes);
  }
  memory_ = buffer;
  memoryPitch_ = static_cast<int32_t>(pitch);
  storageWidth_ = storageWidth;
  storageHeight_ = height;
}

int32_t Canvas::Create(int32_t width, int32_t height) {
  // Any previous pixels are dropped first, so a failed Create leaves the canvas of kind kNone.
  Release();
  if (width < 0 || height < 0) return -1;
  if (creationMode_ == kCreateMemory) {
    width_ = width;
    height_ = height;
    AllocateMemory(width, height, nullptr, 0, 0, 0);
    kind_ = kMemory;
  } else if (creationMode_ == kCreateSurface) {
    DirectDraw* dd = DirectDraw::GetInstance();
    Surface* surface = dd ? dd->CreateSurface(width, height) : nullptr;
    if (!surface) return -1;
    AttachSurface(surface, width, height);
  } else {
    return -1;
  }
  originTop_ = originLeft_ = 0;
  SetWholeArea();
  return 0;
}

// The canvas takes ownership: Release later hands the surface back to DirectDraw, or deletes it
// when there is none.
int32_t Canvas::AttachSurface(Surface* surface, int32_t width, int32_t height) {
  Release();
  surface_ = surface;
  kind_ = kSurface;
  width_ = storageWidth_ = width;
  height_ = storageHeight_ = height;
  originTop_ = originLeft_ = offsetTop_ = offsetLeft_ = 0;
  if (surface_) surface_->SetColorKey(0);
  SetWholeArea();
  return 0;
}

// No Release here: the parent's surface is shared, not owned. The size is rect's extent, clamped
// at zero, and originValid_ is cleared so that the next draw recomputes the origin.
int32_t Canvas::CreateSubCanvas(Canvas* parent, const Rect& rect) {
  kind_ = kSubCanvas;
  noDraw_ = 0;
  parent_ = parent;
  image_ = nullptr;
  rectInParent_ = rect;
  surface_ = parent ? parent->surface_ : nullptr;
  storageWidth_ = parent ? parent->storageWidth_ : 0;
  storageHeight_ = parent ? parent->storageHeight_ : 0;
  width_ = std::max(0, rect.right - rect.left);
  height_ = std::max(0, rect.bottom - rect.top);
  offsetTop_ = rect.top;
  offsetLeft_ = rect.left;
  originValid_ = 0;
  SetWholeArea();
  return 0;
}

// A view onto an image has no surface; GetVisibleRect takes its extent from the imageRect hook.
int32_t Canvas::SetImageView(Image* image, const Rect& rect) {
  kind_ = kSubCanvas;
  noDraw_ = 0;
  parent_ = nullptr;
  image_ = image;
  rectInImage_ = rect;
  surface_ = nullptr;
  storageWidth_ = storageHeight_ = 0;
  offsetTop_ = rect.top;
  offsetLeft_ = rect.left;
  flipH_ = flipV_ = false;
  width_ = std::max(0, rect.right - rect.left);
  height_ = std::max(0, rect.bottom - rect.top);
  originValid_ = 0;
  SetWholeArea();
  return 0;
}

// With no pixels and noDraw_ set, IsReadOnly reports true for this canvas and for sub-canvases
// under it.
int32_t Canvas::AttachCacheKey(uint32_t key0, uint32_t key1) {
  Release();
  cacheKey_[0] = key0;
  cacheKey_[1] = key1;
  noDraw_ = 1;
  kind_ = kCacheReference;
  return 0;
}

void Canvas::ResetPixelFields() {
  // Only owned storage is freed. A sub-canvas's surface_ is simply cleared. Alpha layers are
  // deleted for every kind.
  if (kind_ == kSurface && surface_) {
    DirectDraw* dd = DirectDraw::GetInstance();
    if (dd)
      dd->ReleaseSurface(surface_);
    else
      delete surface_;
  } else if (kind_ == kMemory) {
    MemoryMan::Free(memory_);
  }
  // A sub-canvas only shares its parent's surface.
  for (HalfEncodedAlpha*& layer : alpha_) {
    delete layer;
    layer = nullptr;
  }
  surface_ = nullptr;
  memory_ = nullptr;
  memoryPitch_ = 0;
  lockedPixels_ = nullptr;
  locked_ = 0;
}

int32_t Canvas::Release() {
  if (kind_ == kNone) return 0;
  // Unlocked first so that a surface is never released while locked. Width, height, bounds and
  // clip are kept.
  if (locked_) Unlock();
  ResetPixelFields();
  storageWidth_ = storageHeight_ = 0;
  image_ = nullptr;
  parent_ = nullptr;
  originValid_ = 0;
  // Serving as a cache reference must not leave the canvas unable to draw
  // once it gets pixels again.
  noDraw_ = 0;
  kind_ = kNone;
  return 0;
}

// Unlike Release, this keeps parent_, image_, the storage sizes and the origin state.
int32_t Canvas::FreePixels() {
  if (kind_ == kNone) return 0;
  ResetPixelFields();
  noDraw_ = 0;
  kind_ = kNone;
  return 0;
}

void Canvas::Resize(const Rect& rect) {
  // Only the bottom-right corner is compared with the current size.
  if (rect.right == width_ && rect.bottom == height_) return;
  if (kind_ == kCacheReference) {
    width_ = rect.right;
    height_ = rect.bottom;
    bounds_ = rect;
    return;
  }
  if (locked_) Unlock();
  if (kind_ == kSubCanvas) {
    width_ = rect.right;
    height_ = rect.bottom;
    bounds_ = rect;
    return;
  }
  const int32_t newWidth = std::max(0, rect.right - rect.left);
  const int32_t newHeight = std::max(0, rect.bottom - rect.top);
  // With keepStorage_, a size that fits the storage only changes the recorded size; the pixels
  // stay where they are.
  if (keepStorage_ && newWidth <= storageWidth_ && newHeight <= storageHeight_) {
    width_ = newWidth;
    height_ = newHeight;
    bounds_ = rect;
    valid_.SetRect(Rect{0, 0, height_, width_});
    clip_.SetRect(bounds_);
    return;
  }
  const Rect oldBounds = bounds_;
  width_ = newWidth;
  height_ = newHeight;
  bounds_ = rect;
  // An empty rect records the new size but keeps the old storage and kind.
  if (!rect.IsEmpty()) {
    if ((kind_ == kMemory || kind_ == kNone) && creationMode_ == kCreateMemory) {
      // The part both sizes share is kept; the rest is zero.
      uint8_t* old = kind_ == kMemory ? memory_ : nullptr;
      // Example: a 100x50 memory canvas resized to {0, 0, 80, 120}. keep is {0, 0, 50, 100}, so 50
      // rows of 100 pixels move into a new 120x80 block, and the rest is zero.
      const Rect keep = Intersection(oldBounds, Rect{0, 0, height_, width_});
      AllocateMemory(width_, height_, old, memoryPitch_, std::min(keep.bottom, storageHeight_),
                     std::min(keep.right, storageWidth_));
      MemoryMan::Free(old);
      kind_ = kMemory;
    } else if (kind_ == kSurface || creationMode_ == kCreateSurface) {
      DirectDraw* dd = DirectDraw::GetInstance();
      // The new surface is made before the old one is released, so the overlap can be copied pixel
      // by pixel while both are locked.
      Surface* fresh = dd ? dd->CreateSurface(width_, height_) : nullptr;
      Surface* old = kind_ == kSurface ? surface_ : nullptr;
      if (fresh && old) {
        uint16_t *from, *to;
        int fromPitch, toPitch;
        const Rect keep = Intersection(oldBounds, Rect{0, 0, height_, width_});
        if (!keep.IsEmpty() && old->Lock(&from, &fromPitch)) {
          if (fresh->Lock(&to, &toPitch)) {
            const int32_t rows = std::min(keep.bottom, old->Height());
            const int32_t cols = std::min(keep.right, old->Width());
            for (int32_t y = std::max(keep.top, 0); y < rows; ++y)
              for (int32_t x = std::max(keep.left, 0); x < cols; ++x)
                to[y * (toPitch / 2) + x] = from[y * (fromPitch / 2) + x];
            fresh->Unlock();
          }
          old->Unlock();
        }
      }
      if (old) {
        if (dd)
          dd->ReleaseSurface(old);
        else
          delete old;
      }
      surface_ = fresh;
      if (fresh) {
        fresh->SetColorKey(0);
        storageWidth_ = width_;
        storageHeight_ = height_;
        kind_ = kSurface;
      } else {
        // No surface could be made: the canvas has no pixels rather than
        // stale ones.
        storageWidth_ = storageHeight_ = 0;
        kind_ = kNone;
      }
    }
  }
  valid_.SetRect(Rect{0, 0, height_, width_});
  clip_.SetRect(bounds_);
}

void Canvas::GetVisibleRect(Rect* out) {
  // Other kinds report their stored valid area.
  if (kind_ != kSubCanvas) {
    valid_.GetRect(out);
    return;
  }
  Rect r;
  if (parent_) {
    Rect parentVisible;
    parent_->GetVisibleRect(&parentVisible);
    // The parent's visible part is intersected with this canvas's rect in the parent, moved into
    // this canvas's coordinates and cut to its bounds; the call recurses up the chain.
    r = Intersection(parentVisible, rectInParent_);
    r = Offset(r, -offsetTop_, -offsetLeft_);
    r = Intersection(r, bounds_);
  } else {
    const Hooks& hooks = TheHooks();
    // Without the hook or an image, the image rect is empty.
    Rect imageRect = hooks.imageRect && image_ ? hooks.imageRect(image_) : Rect{};
    r = Intersection(Offset(bounds_, rectInImage_.top, rectInImage_.left), imageRect);
    r = Offset(r, -rectInImage_.top, -rectInImage_.left);
  }
  // The result is also stored as the valid area.
  valid_.SetRect(r);
  valid_.GetRect(out);
}

Canvas::Surface* Canvas::ComputeOrigin() {
  originTop_ = originLeft_ = 0;
  if (kind_ == kSubCanvas) {
    // Offsets add up the chain, giving the top-left on the owner's storage. A sub-canvas at (10,
    // 20) inside one at (5, 5) gets the origin (15, 25).
    for (Canvas* c = this; c && c->kind_ == kSubCanvas; c = c->parent_) {
      originTop_ += c->offsetTop_;
      originLeft_ += c->offsetLeft_;
    }
    // Picks up the parent's current surface, which Resize may have replaced.
    surface_ = parent_ ? parent_->surface_ : nullptr;
  }
  originValid_ = 1;
  return surface_;
}

void Canvas::BeginDraw() {
  // Covers this canvas and each sub-canvas ancestor, up to and including the owner.
  for (Canvas* c = this; c; c = c->kind_ == kSubCanvas ? c->parent_ : nullptr) c->ComputeOrigin();
}

void Canvas::EndDraw() {
  // Each canvas in the chain is unlocked and its origin marked stale, so the next draw recomputes
  // it.
  for (Canvas* c = this; c; c = c->kind_ == kSubCanvas ? c->parent_ : nullptr) {
    if (c->locked_) c->Unlock();
    c->originValid_ = 0;
  }
}

void Canvas::GetClipRectOnSurface(Rect* out) {
  if (!originValid_) ComputeOrigin();
  Rect visible;
  GetVisibleRect(&visible);
  Rect r = Intersection(visible, clip_.GetRect());
  *out = r.IsEmpty() ? Rect{} : Offset(r, originTop_, originLeft_);
}

void Canvas::SetClipRegion(const Region* region) {
  if (region)
    clip_.Copy(*region);
  else
    clip_.SetRect(bounds_);
}

void Canvas::SetClipRect(const Rect* rect) { clip_.SetRect(rect ? *rect : bounds_); }

Canvas* Canvas::Owner() {
  Canvas* c = this;
  while (c && c->kind_ == kSubCanvas) c = c->parent_;
  return c;
}

uint16_t* Canvas::Lock(int32_t* pitch) {
  uint16_t* pixels = nullptr;
  int32_t p = 0;
  if (kind_ == kMemory) {
    // The pointer skips the guard bytes at the front of the block. The pitch is in bytes.
    pixels = reinterpret_cast<uint16_t*>(memory_ + kMemoryGuard);
    p = memoryPitch_;
  } else if (kind_ == kSurface) {
    int sp = 0;
    if (!surface_ || !surface_->Lock(&pixels, &sp)) pixels = nullptr;
    p = sp;
  } else if (kind_ == kSubCanvas) {
    Canvas* owner = Owner();
    // A sub-canvas gets the owner's top-left pixel, not its own. Callers add originTop_ and
    // originLeft_, as DrawPcx does.
    if (owner && owner != this) pixels = owner->GetPixels(&p);
  }
  // On failure the canvas is left unlocked and the pitch is 0.
  if (!pixels) {
    if (pitch) *pitch = 0;
    return nullptr;
  }
  locked_ = 1;
  lockedPixels_ = pixels;
  lockedPitch_ = p;
  if (pitch) *pitch = p;
  return pixels;
}

uint16_t* Canvas::GetPixels(int32_t* pitch) {
  // Reuses an existing lock, so repeated calls during one draw lock only once.
  if (locked_) {
    if (pitch) *pitch = lockedPitch_;
    return lockedPixels_;
  }
  return Lock(pitch);
}

int32_t Canvas::UnlockSurface() {
  if (kind_ != kSurface || !surface_) return 0;
  // A surface lost while locked is restored before it lets go.
  if (surface_->IsLost()) surface_->Restore();
  surface_->Unlock();
  return 0;
}

void Canvas::Unlock() {
  if (!locked_) return;
  if (kind_ == kSurface) UnlockSurface();
  locked_ = 0;
  lockedPixels_ = nullptr;
  lockedPitch_ = 0;
}

void Canvas::SetForeColorRGB(uint8_t red, uint8_t green, uint8_t blue) { foreColor_ = MakePixel(red, green, blue); }
void Canvas::SetBackColorRGB(uint8_t red, uint8_t green, uint8_t blue) { backColor_ = MakePixel(red, green, blue); }
void Canvas::SetForeColorIndex(uint8_t index) { foreColor_ = PaletteIndexToPixel(index); }
void Canvas::SetBackColorIndex(uint8_t index) { backColor_ = PaletteIndexToPixel(index); }

bool Canvas::IsReadOnly() const {
  const Canvas* c = this;
  while (c && c->kind_ == kSubCanvas) c = c->parent_;
  // Decided by the owner's noDraw_. A chain with no owner, such as an image view, counts as
  // read-only.
  return c ? c->noDraw_ != 0 : true;
}

bool Canvas::SetColorKey(uint16_t pixel) {
  if (kind_ == kSurface) {
    // The key is recorded only when the surface accepts it. For a memory canvas it is only
    // recorded; other kinds return false.
    if (!surface_ || !surface_->SetColorKey(pixel)) return false;
    colorKey_ = pixel;
    return true;
  }
  if (kind_ == kMemory) {
    colorKey_ = pixel;
    return true;
  }
  return false;
}

void Canvas::SetTint(uint8_t red, uint8_t green, uint8_t blue, uint8_t level) {
  // Stored as given, with no clamping.
  tint_[0] = red;
  tint_[1] = green;
  tint_[2] = blue;
  tint_[3] = level;
}

void Canvas::GetTint(uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* level) const {
  *red = tint_[0];
  *green = tint_[1];
  *blue = tint_[2];
  *level = tint_[3];
}

void Canvas::SetLightMap(const uint16_t* const* rows, int32_t count, int32_t columnOffset) {
  // Invalid input keeps the previous map. Only the row pointers are copied, so the rows themselves
  // must outlive the map's use.
  if (count < 1 || !rows) return;
  ClearLightMap();
  lightRows_ = static_cast<const uint16_t**>(MemoryMan::Alloc(sizeof(uint16_t*) * static_cast<size_t>(count)));
  std::memcpy(lightRows_, rows, sizeof(uint16_t*) * static_cast<size_t>(count));
  lightCount_ = count;
  lightColumnOffset_ = columnOffset;
}

void Canvas::ClearLightMap() {
  MemoryMan::Free(lightRows_);
  lightRows_ = nullptr;
  lightCount_ = 0;
  lightColumnOffset_ = 0;
}

const uint16_t* const* Canvas::GetLightMap(int32_t* count, int32_t* columnOffset) const {
  if (count) *count = lightCount_;
  if (columnOffset) *columnOffset = lightColumnOffset_;
  return lightRows_;
}

bool Canvas::CreateAlphaLayer(int32_t i, int32_t initialLevel, int32_t fill) {
  // Only memory canvases with non-empty bounds, index 0 or 1, and each side at most 65535 get a
  // layer.
  if (kind_ != kMemory || bounds_.IsEmpty() || i < 0 || i > 1) return false;
  if (width_ > 65535 || height_ > 65535) return false;
  HalfEncodedAlpha*& layer = alpha_[i];
  // A layer of the same size is reused; a layer of another size is replaced.
  if (layer && (layer->GetWidth() != width_ || layer->GetHeight() != height_)) {
    delete layer;
    layer = nullptr;
  }
  if (!layer) layer = new HalfEncodedAlpha();
  // A new layer is level 0 throughout; fill asks for the initial level.
  layer->Create(width_, height_, initialLevel, 0, 0);
  if (fill && initialLevel) layer->FillRect(0, 0, width_, height_, initialLevel);
  // The layer's offsets and flag start at zero.
  alphaH_[i] = alphaV_[i] = 0;
  alphaFlag_[i] = 0;
  return true;
}

bool Canvas::DeleteAlphaLayer(int32_t i) {
  if (i < 0 || i > 1 || !alpha_[i]) return false;
  delete alpha_[i];
  alpha_[i] = nullptr;
  return true;
}

HalfEncodedAlpha* Canvas::GetAlphaLayer(int32_t i) const { return i == 0 || i == 1 ? alpha_[i] : nullptr; }

void Canvas::ClearAlphaLayerDirty(int32_t i) {
  if ((i == 0 || i == 1) && alpha_[i]) alpha_[i]->ClearDirtyRect();
}

void Canvas::SetAlphaLayerParams(int32_t i, int32_t verticalOffset, int32_t horizontalOffset, uint8_t flag) {
  if (i != 0 && i != 1) return;
  alphaV_[i] = verticalOffset;
  alphaH_[i] = horizontalOffset;
  alphaFlag_[i] = flag;
}

void Canvas::GetAlphaLayerParams(int32_t i, int32_t* verticalOffset, int32_t* horizontalOffset,
                                 uint8_t* flag) const {
  if (i != 0 && i != 1) return;
  *verticalOffset = alphaV_[i];
  *horizontalOffset = alphaH_[i];
  *flag = alphaFlag_[i];
}

void Canvas::SetRowShiftTable(int32_t wrapMode, int32_t count) {
  ClearRowShiftTable();
  // The wrap mode is kept even when count < 1; with no table, GetRowShift returns 0.
  rowShiftWrap_ = wrapMode;
  rowShiftBase_ = 0;
  if (count < 1) return;
  rowShift_ = static_cast<int32_t*>(MemoryMan::AllocClear(sizeof(int32_t) * static_cast<size_t>(count)));
  rowShiftCount_ = count;
}

void Canvas::SetRowShift(int32_t i, int32_t value) {
  if (i >= 0 && i < rowShiftCount_) rowShift_[i] = value;
}

int32_t Canvas::GetRowShiftEntry(int32_t i) const { return i >= 0 && i < rowShiftCount_ ? rowShift_[i] : 0; }

const int32_t* Canvas::GetRowShiftTable(int32_t* count) const {
  if (count) *count = rowShiftCount_;
  return rowShift_;
}

void Canvas::ClearRowShiftTable() {
  MemoryMan::Free(rowShift_);
  rowShift_ = nullptr;
  rowShiftCount_ = 0;
}

int32_t Canvas::GetRowShift(int32_t row) const {
  if (rowShiftCount_ <= 0) return 0;
  // 64-bit arithmetic keeps base plus row from overflowing.
  const int64_t index = int64_t{rowShiftBase_} + row;
  if (rowShiftWrap_ == 0) return index >= 0 && index < rowShiftCount_ ? rowShift_[index] : 0;
  // Mode 1 wraps both ways: with 4 entries and base 0, row -1 gives -1 % 4 = -1, which becomes
  // entry 3. Modes other than 0 and 1 give 0.
  if (rowShiftWrap_ == 1) {
    int64_t i = index % rowShiftCount_;
    if (i < 0) i += rowShiftCount_;
    return rowShift_[i];
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Colour ramps.

void Canvas::ReadColorTable(const uint8_t* data, size_t size) {
  // The table is a ramp number followed by kRampColours triples of red, green and blue, repeated.
  // Reading stops at the end or at a ramp number of kRampCount or more. Each value keeps only its
  // low byte, so 300 becomes 44.
  if (!data) return;
  NumberReader reader(data, size);
  uint32_t n;
  while (reader.Read(&n) && n < kRampCount) {
    ColorRamp& ramp = g_ramps[n];
    ramp.loaded = 1;
    for (int i = 0; i < kRampColours; ++i) {
      uint32_t rgb[3];
      int got = 0;
      while (got < 3 && reader.Read(&rgb[got])) ++got;
      // A short triple ends the read. The ramp stays marked loaded, with the earlier colours set
      // and the rest unchanged.
      if (got < 3) return;
      ramp.colours[i] = MakePixel(static_cast<uint8_t>(rgb[0] & 0xFF), static_cast<uint8_t>(rgb[1] & 0xFF),
                                  static_cast<uint8_t>(rgb[2] & 0xFF));
    }
  }
}

void Canvas::LoadColorTable() {
  // Tried once: a missing table is not looked for again.
  g_colorTableRead = true;
  FastFile* archive = GetMainArchive();
  if (!archive || !archive->IsOpen()) return;
  FastFileHandle* h = archive->OpenEntry("color.tbl");
  if (!h) return;
  const uint8_t* data = archive->GetData(h);
  const int32_t size = FastFile::GetSize(h);
  if (data && size > 0) ReadColorTable(data, static_cast<size_t>(size));
  // The entry is closed once parsed; ramps keep their own copies.
  FastFile::CloseEntry(h);
}

void Canvas::EnsureColorRamp(int32_t n) {
  if (!g_colorTableRead) LoadColorTable();
  // The built-in fallback covers ramps below kBuiltInRamps only and never overrides a ramp from
  // the table.
  if (n < 0 || n >= kBuiltInRamps || g_ramps[n].loaded) return;
  for (int i = 0; i < kRampColours; ++i) g_ramps[n].colours[i] = PaletteIndexToPixel(kBuiltInColorRamps[n][i]);
  g_ramps[n].loaded = 1;
}

void Canvas::ClearColorRamps() {
  // The read flag stays set, so the table is not read again, and later EnsureColorRamp calls fill
  // in built-in ramps only.
  for (ColorRamp& r : g_ramps) r.loaded = 0;
}

void Canvas::ResetColorRampsForTests() {
  for (ColorRamp& r : g_ramps) r = ColorRamp{};
  g_colorTableRead = false;
}

bool Canvas::IsColorRampLoaded(int32_t n) { return n >= 0 && n < kRampCount && g_ramps[n].loaded; }

const uint16_t* Canvas::GetColorRamp(int32_t n) {
  return n >= 0 && n < kRampCount && g_ramps[n].loaded ? g_ramps[n].colours : nullptr;
}

// ---------------------------------------------------------------------------
// Pixel format and pictures.

int32_t Canvas::DetectPixelFormat() {
  // Writes white through the surface's RGB setter at (0, 0), reads the raw word back and then
  // restores the pixel. Returns 0 when this is not a surface or any access fails.
  if (kind_ != kSurface || !surface_) return 0;
  uint32_t remembered = 0;
  if (!surface_->GetPixelRGB(0, 0, &remembered) || !surface_->SetPixelRGB(0, 0, 0xFFFFFF)) return 0;
  uint16_t* pixels = nullptr;
  int pitch = 0;
  uint16_t first = 0;
  bool read = false;
  if (locked_) {
    first = lockedPixels_[0];
    read = true;
  } else if (surface_->Lock(&pixels, &pitch)) {
    first = pixels[0];
    surface_->Unlock();
    read = true;
  }
  surface_->SetPixelRGB(0, 0, remembered);
  if (!read) return 0;
  // A set top bit means red reaches bit 15, which gives 1 (RGB565); otherwise 2, matching
  // DirectDraw's codes.
  return (first & 0x8000) ? 1 : 2;
}

void Canvas::DrawPcx(const uint8_t* data, size_t size, const uint8_t* palette) {
  constexpr size_t kHeader = 128, kPalette = 768;
  // Needs the 128-byte header. Without a palette argument, the last 768 bytes of the data are used
  // as the palette.
  if (!data || size < kHeader || IsReadOnly()) return;
  if (!palette) {
    if (size < kHeader + kPalette) return;
    palette = data + size - kPalette;
  }
  auto word = [data](int i) { return static_cast<int32_t>(data[2 * i] | (data[2 * i + 1] << 8)); };
  // Words are little-endian; width is word 4 minus word 2, plus one. Bounds 0 and 639 give 640.
  const int32_t width = word(4) - word(2) + 1;
  const int32_t height = word(5) - word(3) + 1;
  if (width <= 0 || height <= 0) return;
  BeginDraw();
  int32_t pitch = 0;
  uint16_t* base = GetPixels(&pitch);
  if (!base) return;
  Rect clip;
  GetClipRectOnSurface(&clip);
  const uint8_t* p = data + kHeader;
  // Decoding stops where the palette begins when the palette lies inside the data.
  const uint8_t* end = palette >= data + kHeader && palette < data + size ? palette : data + size;
  // Rows are cut to the canvas height; columns are limited only by the clip below.
  const int32_t rows = std::min(height, height_);
  for (int32_t y = 0; y < rows; ++y) {
    int32_t x = 0;
    while (x < width) {
      if (p >= end) return;
      uint8_t b = *p++;
      int32_t count = 1;
      // A byte with both top bits set holds a count in its low six bits for the next byte. 0xC5
      // 0x07 gives five pixels of index 7, and 0xC0 gives none. A run never continues into the
      // next row.
      if ((b & 0xC0) == 0xC0) {
        count = b & 0x3F;
        if (p >= end) return;
        b = *p++;
      }
      const uint8_t* rgb = palette + 3 * b;
      const uint16_t pixel = MakePixel(rgb[0], rgb[1], rgb[2]);
      for (; count > 0 && x < width; --count, ++x) {
        const int32_t sv = y + originTop_, sh = x + originLeft_;
        if (sv >= clip.top && sv < clip.bottom && sh >= clip.left && sh < clip.right)
          base[static_cast<size_t>(sv) * (pitch / 2) + sh] = pixel;
      }
    }
  }
}

// Each seam reports whether the matching hook has been set.
QV_SEAM("Canvas.resolveCache", [] { return bool(Canvas::GetHooks().resolveCache); });
QV_SEAM("Canvas.imagePlanes", [] { return bool(Canvas::GetHooks().imagePlanes); });
QV_SEAM("Canvas.imageRect", [] { return bool(Canvas::GetHooks().imageRect); });
