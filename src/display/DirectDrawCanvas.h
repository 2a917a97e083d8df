#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "display/GrafPort.h"
#include "platform/Display.h"

class HalfEncodedAlpha;
class Image;
struct ImagePlanes;
class DistortionFrame;

// The 16-bit drawing surface. A canvas owns its pixels (system memory or a
// display surface), borrows a rectangle of a parent canvas or of a decoded
// image, or stands for an image held by the image cache.
//
// Pixels are reached through the owning canvas: Lock on a sub-canvas locks
// the first canvas up its parent chain that owns pixels and returns that
// canvas's first pixel, so every drawing loop works in the owning surface's
// coordinates (GetClipRectOnSurface) on one base pointer. A canvas stays
// locked from its first drawing operation until EndDraw.
class Canvas {
 public:
  enum Kind : int32_t {
    kNone = 0,
    kCacheReference = 1,
    kSubCanvas = 2,  // also an image view (no parent)
    kSurface = 3,
    kMemory = 4,
  };
  enum CreationMode : int32_t { kCreateSurface = 0, kCreateMemory = 1 };

  static constexpr int kRampCount = 256;
  static constexpr int kRampColours = 6;
  static constexpr int kBuiltInRamps = 14;
  // Bytes before the first pixel of a memory canvas, and after its last row.
  static constexpr size_t kMemoryGuard = 16;

  using Surface = plat::DisplaySurface;

  Canvas();
  virtual ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Makes pixels by the creation mode: 1 system memory, 0 a display
  // surface. 0, or -1 for another mode or when no surface could be made.
  int32_t Create(int32_t width, int32_t height);
  int32_t AttachSurface(Surface* surface, int32_t width, int32_t height);
  int32_t CreateSubCanvas(Canvas* parent, const Rect& rect);
  int32_t SetImageView(Image* image, const Rect& rect);
  int32_t AttachCacheKey(uint32_t key0, uint32_t key1);
  int32_t Release();
  int32_t FreePixels();
  virtual void Resize(const Rect& rect);

  // Geometry.
  void GetBounds(Rect* out) const { *out = bounds_; }
  const Rect* BoundsRect() const { return &bounds_; }
  void GetVisibleRect(Rect* out);
  void GetClipRectOnSurface(Rect* out);
  void SetClipRegion(const Region* region);
  void SetClipRect(const Rect* rect);
  void GetClipRegion(Region* out) const { out->Copy(clip_); }
  const Rect& GetClipRect() const { return clip_.GetRect(); }
  const Region& ValidArea() const { return valid_; }
  // Narrows (or restores) the area that drawing may touch; a pane does this
  // around its repaint.
  void SetValidArea(const Region& area) { valid_.Copy(area); }
  void SetValidRect(const Rect& area) { valid_.SetRect(area); }

  void BeginDraw();
  void EndDraw();
  Surface* ComputeOrigin();

  // Pixels and locking. The pointer is the owning canvas's first pixel.
  uint16_t* Lock(int32_t* pitch);
  uint16_t* GetPixels(int32_t* pitch);
  void Unlock();
  int32_t UnlockSurface();
  bool IsLocked() const { return locked_ != 0; }

  // Pen, colours and modes.
  void MovePenTo(int32_t h, int32_t v) {
    penV_ = v;
    penH_ = h;
  }
  Point GetPen() const { return {penV_, penH_}; }
  void SetForeColor(uint16_t pixel) { foreColor_ = pixel; }
  void SetBackColor(uint16_t pixel) { backColor_ = pixel; }
  void SetForeColorRGB(uint8_t red, uint8_t green, uint8_t blue);
  void SetBackColorRGB(uint8_t red, uint8_t green, uint8_t blue);
  void SetForeColorIndex(uint8_t index);
  void SetBackColorIndex(uint8_t index);
  uint16_t GetForeColor() const { return foreColor_; }
  uint16_t GetBackColor() const { return backColor_; }

  bool HasPixels() const { return kind_ != kNone; }
  bool IsReadOnly() const;
  void SetNoDraw(bool flag) { noDraw_ = flag ? 1 : 0; }
  bool SetColorKey(uint16_t pixel);
  uint16_t GetColorKey() const { return colorKey_; }
  void SetViewFlip(bool horizontal, bool vertical) {
    flipH_ = horizontal;
    flipV_ = vertical;
  }
  void GetViewFlip(bool* horizontal, bool* vertical) const {
    *horizontal = flipH_;
    *vertical = flipV_;
  }

  // Effects read by the copy operations.
  void SetTint(uint8_t red, uint8_t green, uint8_t blue, uint8_t level);
  void GetTint(uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* level) const;
  void SetLightMap(const uint16_t* const* rows, int32_t count, int32_t columnOffset);
  void ClearLightMap();
  const uint16_t* const* GetLightMap(int32_t* count, int32_t* columnOffset) const;

  bool CreateAlphaLayer(int32_t i, int32_t initialLevel, int32_t fill);
  bool DeleteAlphaLayer(int32_t i);
  HalfEncodedAlpha* GetAlphaLayer(int32_t i) const;
  void ClearAlphaLayerDirty(int32_t i);
  void SetAlphaLayerParams(int32_t i, int32_t verticalOffset, int32_t horizontalOffset, uint8_t flag);
  void GetAlphaLayerParams(int32_t i, int32_t* verticalOffset, int32_t* horizontalOffset, uint8_t* flag) const;

  void SetRowShiftTable(int32_t wrapMode, int32_t count);
  void SetRowShift(int32_t i, int32_t value);
  int32_t GetRowShiftEntry(int32_t i) const;
  void SetRowShiftBase(int32_t base) { rowShiftBase_ = base; }
  int32_t GetRowShiftWrap() const { return rowShiftWrap_; }
  const int32_t* GetRowShiftTable(int32_t* count) const;
  void ClearRowShiftTable();
  int32_t GetRowShift(int32_t row) const;

  // Colour ramps: the six pixels that replace palette indices 98 to 103.
  static void EnsureColorRamp(int32_t n);
  static void LoadColorTable();
  static void ClearColorRamps();
  static bool IsColorRampLoaded(int32_t n);
  static const uint16_t* GetColorRamp(int32_t n);
  // Reads colour-table text into the ramps (what LoadColorTable does with
  // the archive's data).
  static void ReadColorTable(const uint8_t* data, size_t size);
  // Forgets the ramps and that the table was read.
  static void ResetColorRampsForTests();

  // 1 RGB565, 2 RGB555, 0 when the surface cannot tell.
  int32_t DetectPixelFormat();
  void DrawPcx(const uint8_t* data, size_t size, const uint8_t* palette);

  // Plain accessors.
  int32_t GetKind() const { return kind_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t StorageWidth() const { return storageWidth_; }
  int32_t StorageHeight() const { return storageHeight_; }
  int32_t GetCreationMode() const { return creationMode_; }
  void SetCreationMode(int32_t mode) { creationMode_ = mode; }
  Surface* GetSurface() const { return surface_; }
  Canvas* GetParent() const { return parent_; }
  Image* GetImage() const { return image_; }
  const Rect& RectInParent() const { return rectInParent_; }
  Point GetOrigin() const { return {originTop_, originLeft_}; }
  bool IsOriginValid() const { return originValid_ != 0; }
  void GetCacheKey(uint32_t* key0, uint32_t* key1) const {
    *key0 = cacheKey_[0];
    *key1 = cacheKey_[1];
  }
  int32_t GetMemoryPitch() const { return memoryPitch_; }
  void SetKeepStorage(bool keep) { keepStorage_ = keep ? 1 : 0; }

  // Copies and drawing modes (DirectDrawCanvasCopyBits.cpp). A null source
  // rectangle means the source's own; a null destination rectangle the
  // source rectangle's size at {0, 0}.
  void CopyBits(Canvas* source, const Rect* sourceRect, const Rect* destRect, int32_t mode);
  void CopyBitsSoft(Canvas* source, const Rect* sourceRect, const Rect* destRect, int32_t mode, uint8_t mirror);
  void CopyImage(Image* image, const Rect* sourceRect, const Rect* destRect, int32_t mode, uint8_t flipH,
                 uint8_t flipV);
  void CopyImagePlanes(const ImagePlanes& image, const Rect* sourceRect, const Rect* destRect, int32_t mode,
                       uint8_t flipH, uint8_t flipV);
  void CopyRowShifted(Canvas* source, const Rect* sourceRect, const Rect* destRect, int32_t mode);
  // The part of destRect that CopyBits(source, &sourceRect, &destRect, mode)
  // surely replaces without reading the pixels there (an opaque copy or a
  // fade of a memory canvas), wherever this canvas lets it draw; empty when
  // the copy may leave or blend what it covers. A compositor passes over
  // copies that a later such copy hides.
  Rect CopyReplaces(const Canvas* source, const Rect& sourceRect, const Rect& destRect, int32_t mode) const;
  // Whether a copy from source may read pixels this canvas draws (both on
  // one owner's pixels, or a source whose pixels are not known here).
  bool MayReadPixelsOf(const Canvas* source) const;
  void DrawPixMap(const PixMap* pixmap, const Rect* sourceRect, const Rect* destRect, int32_t mode, uint8_t mirror);
  void TilePixMap(const Rect* rect, const PixMap* pixmap);
  void DrawPixMapRamp(const PixMap* pixmap, const Rect* sourceRect, const Rect* destRect, int32_t ramp);
  void BlendRect(const Rect* rect);
  void BlendRectColor(const Rect* rect, uint16_t pixel);
  void FadeRect(const Rect* rect, uint16_t colour, int32_t level);
  void ScrollRect(const Rect* rect, int32_t dh, int32_t dv, Region* uncovered);

  // What a canvas asks of the image cache and of decoded images; the
  // application installs the display's answers at start-up. Until then a
  // cache reference or an image view shows no pixels.
  struct Hooks {
    // The canvas holding a cache reference's image and the image's top-left
    // in it, or null.
    std::function<Canvas*(uint32_t key0, uint32_t key1, Point* topLeft)> resolveCache;
    // The planes of a decoded image; false when it has none to offer.
    std::function<bool(const Image* image, ImagePlanes* out)> imagePlanes;
    // The rectangle an image covers in its own coordinates.
    std::function<Rect(const Image* image)> imageRect;
  };
  static void SetHooks(Hooks hooks);
  static const Hooks& GetHooks();

  // Lines, fills, pixels, text and distortion (DirectDrawCanvasDrawing.cpp).
  void DrawLine(int32_t hStart, int32_t vStart, int32_t hEnd, int32_t vEnd);
  void LineTo(int32_t h, int32_t v);
  void Line(int32_t dh, int32_t dv);
  void FrameRect(const Rect* rect);
  void FillRect(const Rect* rect);
  void EraseRect(const Rect* rect);
  void EraseAll();
  void InvertRect(const Rect* rect);
  void SetPixel(int32_t h, int32_t v, uint16_t pixel);
  void SetPixelPen(int32_t h, int32_t v);
  void SetPixelIndex(int32_t v, int32_t h, uint8_t index);
  void DrawSpan(int32_t hEnd, uint16_t colour, bool checker);
  void DrawSpanPen(int32_t hEnd, bool checker);
  void FillDiamond(int32_t v, int32_t h, uint8_t index, int32_t halfHeight, bool checker);
  // One-bit glyph rows, one byte a row for cells up to 8 wide, else two;
  // bits must hold a row for every row of rect.
  void DrawGlyph(const uint8_t* bits, const Rect& rect, int32_t mode);
  void DrawChar(uint16_t code);
  void DrawText(const char* text, int32_t length, int32_t justification, int32_t width);
  void DrawTextBox(const char* text, int32_t length, const Rect& rect);
  static int32_t TextWidth(const char* text, int32_t length);
  static void EllipsizeText(char* text, int32_t maxWidth);
  static int32_t LastNonBlank(const char* text, int32_t length);
  static void CountBlanks(const char* text, int32_t length, int32_t* trailing, int32_t* blanks);
  static void RotateLeadingBlanks(char* text, int32_t length);
  void ApplyDistortion(const DistortionFrame* frame);

  int32_t penMode = 0;
  int32_t textMode = 1;

 private:
  // Copy internals (DirectDrawCanvasCopyBits.cpp). CopyBitsSoftGeneral and
  // CopyResolved take the caller's rectangles (null for the defaults); the
  // others take rectangles already defaulted and of equal size.
  [[gnu::noinline]] void CopyBitsSoftGeneral(Canvas* source, const Rect* sourceRect, const Rect* destRect, int32_t mode,
                                             uint8_t mirror);
  void CopyResolved(Canvas* source, const Rect* sourceRect, const Rect* destRect, int32_t mode, bool mirror,
                    bool hardware);
  void CopyFromOwner(Canvas* source, Rect* s, Rect* d, int32_t mode, bool mirror);
  void CopyImageResolved(const ImagePlanes& image, Rect s, Rect d, int32_t mode, bool flipH, bool flipV);
  void CopyRowShiftedResolved(Canvas* source, Rect s, Rect d, int32_t mode);
  void DrawPixMapResolved(const PixMap& pixmap, Rect s, Rect d, int32_t mode, bool mirror, int32_t ramp);
  Canvas* RedirectDestination(Rect* s, Rect* d, bool mirror, bool flip);

  void ResetPixelFields();
  void SetWholeArea();
  Canvas* Owner();
  void AllocateMemory(int32_t width, int32_t height, const uint8_t* old, int32_t oldPitch, int32_t copyRows,
                      int32_t copyCols);

  int32_t penV_ = 0, penH_ = 0;
  Region valid_;
  Region clip_;
  uint16_t foreColor_ = 1;
  uint16_t backColor_ = 0xFFFF;
  Rect bounds_;
  int32_t kind_ = kNone;
  int32_t creationMode_ = kCreateMemory;
  int32_t noDraw_ = 0;
  Canvas* parent_ = nullptr;
  Rect rectInParent_;
  uint32_t cacheKey_[2] = {0, 0};
  uint8_t* memory_ = nullptr;
  int32_t memoryPitch_ = 0;
  uint16_t colorKey_ = 0;
  Image* image_ = nullptr;
  Rect rectInImage_;
  bool flipH_ = false, flipV_ = false;
  Surface* surface_ = nullptr;
  int32_t locked_ = 0;
  uint16_t* lockedPixels_ = nullptr;
  int32_t lockedPitch_ = 0;
  HalfEncodedAlpha* alpha_[2] = {nullptr, nullptr};
  int32_t alphaH_[2] = {0, 0};
  int32_t alphaV_[2] = {0, 0};
  uint8_t alphaFlag_[2] = {0, 0};
  int32_t keepStorage_ = 0;
  int32_t originValid_ = 0;
  int32_t originTop_ = 0, originLeft_ = 0;
  int32_t offsetTop_ = 0, offsetLeft_ = 0;
  int32_t width_ = 0, height_ = 0;
  int32_t storageWidth_ = 0, storageHeight_ = 0;
  const uint16_t** lightRows_ = nullptr;
  int32_t lightCount_ = 0;
  int32_t lightColumnOffset_ = 0;
  uint8_t tint_[4] = {0, 0, 0, 32};
  int32_t* rowShift_ = nullptr;
  int32_t rowShiftCount_ = 0;
  int32_t rowShiftBase_ = 0;
  int32_t rowShiftWrap_ = 0;
};
