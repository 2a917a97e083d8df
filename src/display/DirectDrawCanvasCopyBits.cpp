// Copies between canvases, images and pixel maps in the numbered drawing
// modes. The per-pixel work of most modes is done by the blitters; the few
// modes no blitter serves are the loops below.
//
// Every copy first resolves both ends to canvases that own pixels: a
// sub-canvas destination or source hands the copy to its parent, an image
// view to the image's planes, a cache reference to the cache's canvas. Both
// rectangles are then cut to what the destination may draw and to what the
// source holds, so a copy never reads or writes outside either buffer.
#include "display/DirectDrawCanvasCopyBits.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "core/General2.h"
#include "display/BitBlt.h"
#include "display/HalfEncodedAlpha.h"
#include "display/PaletteMan.h"
#include "display/PixelTables.h"

namespace {

// Deep enough for any real nesting, small enough that a cycle of canvases
// cannot hang a copy.
constexpr int kMaxRedirections = 64;

Rect Moved(Rect r, int32_t dv, int32_t dh) {
  r.top += dv;
  r.bottom += dv;
  r.left += dh;
  r.right += dh;
  return r;
}

// Both rectangles get the smaller of the two sizes.
[[gnu::always_inline]] inline void FitSizes(Rect* s, Rect* d) {
  const int32_t w = std::max(0, std::min(s->Width(), d->Width()));
  const int32_t h = std::max(0, std::min(s->Height(), d->Height()));
  s->right = s->left + w;
  s->bottom = s->top + h;
  d->right = d->left + w;
  d->bottom = d->top + h;
}

// Cuts `a` to `clip` and takes the same amounts off `b`: on the same sides,
// or on the opposite side of a mirrored (columns) or flipped (rows) axis.
[[gnu::always_inline]] inline bool ClipPaired(Rect* a, Rect* b, const Rect& clip, bool mirror, bool flip) {
  const int32_t cl = std::max(0, clip.left - a->left), cr = std::max(0, a->right - clip.right);
  const int32_t ct = std::max(0, clip.top - a->top), cb = std::max(0, a->bottom - clip.bottom);
  a->left += cl;
  a->right -= cr;
  a->top += ct;
  a->bottom -= cb;
  if (!mirror) {
    b->left += cl;
    b->right -= cr;
  } else {
    b->right -= cl;
    b->left += cr;
  }
  if (!flip) {
    b->top += ct;
    b->bottom -= cb;
  } else {
    b->bottom -= ct;
    b->top += cb;
  }
  return !a->IsEmpty() && !b->IsEmpty();
}

[[gnu::always_inline]] inline bool ClipDest(Rect* s, Rect* d, const Rect& clip, bool mirror, bool flip) {
  return ClipPaired(d, s, clip, mirror, flip);
}
[[gnu::always_inline]] inline bool ClipSource(Rect* s, Rect* d, const Rect& clip, bool mirror, bool flip) {
  return ClipPaired(s, d, clip, mirror, flip);
}

uint16_t HalfOf(uint16_t a, uint16_t b) {
  return static_cast<uint16_t>(HalfTable[a] + HalfTable[b] + (LowBitsTable[a] & LowBitsTable[b]));
}

// fn(source pixel, destination pixel) -> new destination pixel, over the
// source rectangle s placed at (dx, dy).
template <class S, class Fn>
void ForEachPixel(const void* sbase, int32_t spitch, const Rect& s, uint16_t* dbase, int32_t dpitch, int32_t dx,
                  int32_t dy, bool mirror, bool flip, Fn fn) {
  const int32_t w = s.Width(), h = s.Height();
  for (int32_t j = 0; j < h; ++j) {
    const S* srow = reinterpret_cast<const S*>(static_cast<const uint8_t*>(sbase) +
                                               static_cast<ptrdiff_t>(s.top + j) * spitch) +
                    s.left;
    uint16_t* drow = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(dbase) +
                                                 static_cast<ptrdiff_t>(dy + (flip ? h - 1 - j : j)) * dpitch) +
                     dx;
    for (int32_t i = 0; i < w; ++i) {
      uint16_t& t = drow[mirror ? w - 1 - i : i];
      t = fn(srow[i], t);
    }
  }
}

// The codes a light-map row needs to cover `columns` pixels. Light-map rows
// carry no count; a loaded light map's rows cover its width, which is all a
// copy may ask of them.
uint32_t LightRowCount(const uint16_t* row, uint32_t columns) {
  if (!row) return 0;
  uint32_t covered = 0, n = 0;
  while (covered < columns && n < columns) covered += row[n++] >> 8;
  return n;
}

// Rows of an alpha layer as the source's rows see them: source row r reads
// layer row r + vertical offset; rows outside the layer have no codes.
RunLevelStream AlphaRows(const HalfEncodedAlpha& layer, int32_t verticalOffset, int32_t rowCount) {
  std::vector<RunLevelRow> rows(static_cast<size_t>(std::max(0, rowCount)));
  for (int32_t r = 0; r < rowCount; ++r) {
    const int64_t lr = int64_t{r} + verticalOffset;
    if (lr < 0 || lr >= layer.GetHeight()) continue;
    const int32_t count = layer.GetRunCount(static_cast<int32_t>(lr));
    rows[r] = RunLevelRow{layer.GetRow(static_cast<int32_t>(lr)), static_cast<uint32_t>(std::max(0, count))};
  }
  return RunLevelStream::FromRows(std::move(rows));
}

uint8_t FirstRunLength(int32_t horizontalOffset) {
  return horizontalOffset <= 0 ? static_cast<uint8_t>(std::min(255, -horizontalOffset)) : 0;
}
uint16_t Skip(int32_t offset) { return static_cast<uint16_t>(std::clamp(offset, 0, 65535)); }

// Modes every source kind shares: fades, blends, screen and add.
bool CommonMode(int32_t mode, const void* sb, const Rect& s, uint32_t sp, uint16_t* db, uint32_t dx, uint32_t dy,
                uint32_t dp, int32_t mirror, int32_t flip) {
  using namespace drawmode;
  const BlitFunctions& t = BlitTable;
  if (mode >= kFadeFirst && mode <= kFadeFirst + 32) {
    if (t.Blit16Fade) t.Blit16Fade(sb, &s, sp, 0, db, dx, dy, dp, static_cast<uint16_t>(mode - kFadeFirst), mirror, flip);
  } else if (mode >= kBlendKeyedFirst && mode <= kBlendKeyedFirst + 32) {
    if (t.Blit16BlendKeyed)
      t.Blit16BlendKeyed(sb, &s, sp, 0, db, dx, dy, dp, static_cast<uint16_t>(mode - kBlendKeyedFirst), mirror, flip);
  } else if (mode == kScreen) {
    if (t.Blit16Screen) t.Blit16Screen(sb, &s, sp, db, dx, dy, dp, mirror, flip);
  } else if (mode == kAdd) {
    if (t.Blit16Add) t.Blit16Add(sb, &s, sp, db, dx, dy, dp, mirror, flip);
  } else if (mode >= kBlendFirst && mode <= kBlendFirst + 32) {
    if (t.Blit16Blend) t.Blit16Blend(sb, &s, sp, db, dx, dy, dp, static_cast<uint16_t>(mode - kBlendFirst), mirror, flip);
  } else {
    return false;
  }
  return true;
}

// Mode 0 from a source with a tint, a light map or both alpha layers.
[[gnu::noinline]] void CopyOpaqueWithEffects(const Canvas& src, const uint16_t* sb, const Rect& s, uint32_t sp,
                                             uint16_t* db, uint32_t dx, uint32_t dy, uint32_t dp, int32_t m) {
  const BlitFunctions& t = BlitTable;
  uint8_t tr, tg, tb, level;
  src.GetTint(&tr, &tg, &tb, &level);
  HalfEncodedAlpha* layers[2] = {src.GetAlphaLayer(0), src.GetAlphaLayer(1)};
  int32_t lightCount = 0, lightOffset = 0;
  const uint16_t* const* lightRows = src.GetLightMap(&lightCount, &lightOffset);
  if (layers[0] && layers[1]) {
    if (!t.Blit16RunFadeTwo) return;
    RunLevelStream rows[2];
    int32_t v[2], h[2];
    uint8_t flag[2];
    for (int i = 0; i < 2; ++i) {
      src.GetAlphaLayerParams(i, &v[i], &h[i], &flag[i]);
      rows[i] = AlphaRows(*layers[i], v[i], s.bottom);
    }
    t.Blit16RunFadeTwo(sb, &s, sp, MakePixel(0, 0, 0), db, dx, dy, dp, &rows[0], FirstRunLength(h[0]), flag[0],
                       Skip(h[0]), &rows[1], FirstRunLength(h[1]), flag[1], Skip(h[1]), 0, 0);
  } else if (lightRows && level < 32) {
    if (!t.Blit16RunFadeFloor) return;
    const uint16_t skip = Skip(lightOffset);
    std::vector<RunLevelRow> rows(static_cast<size_t>(s.bottom));
    for (int32_t r = s.top; r < s.bottom && r < lightCount; ++r)
      rows[static_cast<size_t>(r)] =
          RunLevelRow{lightRows[r], LightRowCount(lightRows[r], static_cast<uint32_t>(skip + s.right))};
    const RunLevelStream stream = RunLevelStream::FromRows(std::move(rows));
    t.Blit16RunFadeFloor(sb, &s, sp, MakePixel(tr, tg, tb), db, dx, dy, dp, level, &stream, 0, level, skip, 0, 0);
  } else if (level < 32) {
    if (t.Blit16Fade) t.Blit16Fade(sb, &s, sp, MakePixel(tr, tg, tb), db, dx, dy, dp, level, m, 0);
  }
}

}  // namespace


// Hands the destination up the sub-canvas chain to the canvas that owns the
// pixels; null when nothing may be drawn.
Canvas* Canvas::RedirectDestination(Rect* s, Rect* d, bool mirror, bool flip) {
  Canvas* dst = this;
  for (int i = 0; i < kMaxRedirections && dst && dst->kind_ == kSubCanvas; ++i) {
    if (!dst->parent_) return nullptr;
    *d = Moved(*d, dst->offsetTop_, dst->offsetLeft_);
    if (!ClipDest(s, d, dst->rectInParent_, mirror, flip)) return nullptr;
    dst = dst->parent_;
  }
  if (!dst || (dst->kind_ != kSurface && dst->kind_ != kMemory) || dst->IsReadOnly()) return nullptr;
  return dst;
}

bool Canvas::MayReadPixelsOf(const Canvas* source) const {
  const auto owner = [](const Canvas* c) {
    for (int i = 0; i < kMaxRedirections && c && c->kind_ == kSubCanvas && c->parent_; ++i) c = c->parent_;
    return c;
  };
  const Canvas* from = owner(source);
  if (!from) return false;
  // An image view reads an image's planes; a cache reference is resolved
  // only when it is copied.
  if (from->kind_ == kSubCanvas) return from->image_ == nullptr;
  return from->kind_ == kCacheReference || from == owner(this);
}

Rect Canvas::CopyReplaces(const Canvas* source, const Rect& sourceRect, const Rect& destRect, int32_t mode) const {
  using namespace drawmode;
  // A memory canvas's pixels are always there, and the blitters of these
  // modes write every pixel of their rectangle from the source alone (the
  // fades and the light passes only in the formats they know).
  const bool replacing = mode == kOpaque || (mode >= kFadeFirst && mode <= kFadeFirst + 32);
  const bool known = BlitPixelFormat == kPixelFormat565 || BlitPixelFormat == kPixelFormat555;
  if (!source || MayReadPixelsOf(source) || !replacing || !known || source->kind_ != kMemory ||
      source->rowShiftCount_ != 0 || kind_ == kNone || IsReadOnly())
    return Rect{};
  Rect s = sourceRect, d = destRect;
  FitSizes(&s, &d);
  if (!ClipSource(&s, &d, Rect{0, 0, source->height_, source->width_}, false, false)) return Rect{};
  return d;
}

void Canvas::CopyBits(Canvas* source, const Rect* sourceRect, const Rect* destRect, int32_t mode) {
  if (!source || kind_ == kNone || IsReadOnly()) return;
  CopyResolved(source, sourceRect, destRect, mode, false, true);
}

namespace {
// The source rectangle (the source's bounds when none is given) and the
// destination (the source's size at the origin when none is given), built
// field by field: whole-rectangle copies of freshly written fields stall the
// processor on every call of the most frequent copy.
inline void ResolveCopyRects(const Rect& sourceBounds, const Rect* sourceRect, const Rect* destRect, Rect* s,
                             Rect* d) {
  const Rect& s0 = sourceRect ? *sourceRect : sourceBounds;
  s->top = s0.top;
  s->left = s0.left;
  s->bottom = s0.bottom;
  s->right = s0.right;
  if (destRect) {
    d->top = destRect->top;
    d->left = destRect->left;
    d->bottom = destRect->bottom;
    d->right = destRect->right;
  } else {
    d->top = 0;
    d->left = 0;
    d->bottom = s->Height();
    d->right = s->Width();
  }
}
}  // namespace

void Canvas::CopyBitsSoft(Canvas* source, const Rect* sourceRect, const Rect* destRect, int32_t mode, uint8_t mirror) {
  if (!source) return;
  // A sprite: a keyed copy from a memory canvas onto a locked canvas that
  // owns its pixels, wholly inside both, as most of a frame's thousands of
  // copies are. It is recognised with the fewest tests and handed to the
  // keyed blitter at once; everything else takes the general path below.
  if (mode == drawmode::kKeyed && mirror == 0 && destRect && source->kind_ == kMemory && source->colorKey_ == 0 &&
      source->rowShiftCount_ == 0 && locked_ && noDraw_ == 0 && (kind_ == kMemory || kind_ == kSurface)) {
    const Rect& s0 = sourceRect ? *sourceRect : source->bounds_;
    const Rect& d0 = *destRect;
    const int32_t w = std::min(s0.right - s0.left, d0.right - d0.left);
    const int32_t h = std::min(s0.bottom - s0.top, d0.bottom - d0.top);
    const Rect& valid = valid_.GetRect();
    const Rect& own = clip_.GetRect();
    const bool inside = (w > 0) & (h > 0) & (s0.top >= 0) & (s0.left >= 0) & (s0.top + h <= source->height_) &
                        (s0.left + w <= source->width_) & (d0.top >= valid.top) & (d0.top >= own.top) &
                        (d0.left >= valid.left) & (d0.left >= own.left) & (d0.top + h <= valid.bottom) &
                        (d0.top + h <= own.bottom) & (d0.left + w <= valid.right) & (d0.left + w <= own.right);
    const auto keyed = BlitTable.Blit16Keyed;
    if (inside && keyed) {
      const Rect s{s0.top, s0.left, s0.top + h, s0.left + w};
      keyed(source->memory_ + kMemoryGuard, &s, static_cast<uint32_t>(source->memoryPitch_), lockedPixels_,
            static_cast<uint32_t>(d0.left), static_cast<uint32_t>(d0.top), static_cast<uint32_t>(lockedPitch_), 0, 0);
      return;
    }
  }
  CopyBitsSoftGeneral(source, sourceRect, destRect, mode, mirror);
}

// Apart from the sprite path, which would otherwise set up this path's
// frame on every call.
void Canvas::CopyBitsSoftGeneral(Canvas* source, const Rect* sourceRect, const Rect* destRect, int32_t mode,
                                 uint8_t mirror) {
  if (kind_ == kNone || (kind_ == kSubCanvas ? IsReadOnly() : noDraw_ != 0)) return;
  // Mode 6 is the mirrored keyed copy whatever the caller asks.
  const bool mirrored = mirror != 0 || mode == 6;
  // The common case, two canvases owning their pixels, goes straight to the
  // copy: sprites are drawn thousands of times a frame.
  if ((kind_ == kMemory || kind_ == kSurface) && (source->kind_ == kMemory || source->kind_ == kSurface) &&
      source->rowShiftCount_ == 0) {
    Rect s, d;
    ResolveCopyRects(source->bounds_, sourceRect, destRect, &s, &d);
    FitSizes(&s, &d);
    if (!s.IsEmpty()) CopyFromOwner(source, &s, &d, mode, mirrored);
    return;
  }
  CopyResolved(source, sourceRect, destRect, mode, mirrored, false);
}

void Canvas::CopyResolved(Canvas* source, const Rect* sourceRect, const Rect* destRect, int32_t mode, bool mirror,
                          bool hardware) {
  Rect s, d;
  ResolveCopyRects(source->bounds_, sourceRect, destRect, &s, &d);
  FitSizes(&s, &d);
  if (s.IsEmpty()) return;
  Canvas* dst = RedirectDestination(&s, &d, mirror, false);
  if (!dst) return;

  Canvas* src = source;
  for (int i = 0; i < kMaxRedirections; ++i) {
    if (src->kind_ == kSubCanvas && src->parent_) {
      s = Moved(s, src->offsetTop_, src->offsetLeft_);
      if (!ClipSource(&s, &d, src->rectInParent_, mirror, false)) return;
      src = src->parent_;
    } else if (src->kind_ == kSubCanvas) {
      // An image view: the copy reads the image's planes, the view's own
      // flips combined with the mirror asked for.
      ImagePlanes planes;
      const Hooks& hooks = GetHooks();
      if (!src->image_ || !hooks.imagePlanes || !hooks.imagePlanes(src->image_, &planes)) return;
      const Rect& view = src->rectInImage_;
      const bool fh = src->flipH_ != mirror, fv = src->flipV_;
      Rect si;
      si.left = src->flipH_ ? view.right - s.right : view.left + s.left;
      si.right = src->flipH_ ? view.right - s.left : view.left + s.right;
      si.top = src->flipV_ ? view.bottom - s.bottom : view.top + s.top;
      si.bottom = src->flipV_ ? view.bottom - s.top : view.top + s.bottom;
      if (!ClipSource(&si, &d, view, fh, fv)) return;
      dst->CopyImageResolved(planes, si, d, mode, fh, fv);
      return;
    } else if (src->kind_ == kCacheReference) {
      Point topLeft;
      const Hooks& hooks = GetHooks();
      Canvas* held = hooks.resolveCache ? hooks.resolveCache(src->cacheKey_[0], src->cacheKey_[1], &topLeft) : nullptr;
      if (!held || held == src) return;
      s = Moved(s, topLeft.v, topLeft.h);
      src = held;
    } else {
      break;
    }
  }
  if (src->kind_ != kSurface && src->kind_ != kMemory) return;

  if (hardware) {
    if (src->kind_ == kSurface && dst->kind_ == kSurface && (mode == drawmode::kOpaque || mode == drawmode::kKeyed)) {
      Rect clip;
      dst->GetClipRectOnSurface(&clip);
      if (!ClipDest(&s, &d, clip, false, false)) return;
      if (!ClipSource(&s, &d, Rect{0, 0, src->height_, src->width_}, false, false)) return;
      // The display's own copy: both surfaces are let go, then copied
      // between with their own locks.
      dst->Unlock();
      src->Unlock();
      plat::DisplaySurface* ss = src->surface_;
      plat::DisplaySurface* ds = dst->surface_;
      if (!ss || !ds) return;
      uint16_t *sp = nullptr, *dp = nullptr;
      int spitch = 0, dpitch = 0;
      if (!ss->Lock(&sp, &spitch)) return;
      if (ss == ds) {
        dp = sp;
        dpitch = spitch;
      } else if (!ds->Lock(&dp, &dpitch)) {
        ss->Unlock();
        return;
      }
      std::vector<uint16_t> staged;
      const uint16_t* from = sp;
      Rect fromRect = s;
      if (ss == ds) {
        // A copy within one surface reads a staged copy of the source.
        staged.resize(static_cast<size_t>(s.Width()) * s.Height());
        for (int32_t y = s.top; y < s.bottom; ++y)
          std::memcpy(&staged[static_cast<size_t>(y - s.top) * s.Width()],
                      reinterpret_cast<const uint8_t*>(sp) + static_cast<ptrdiff_t>(y) * spitch + s.left * 2,
                      static_cast<size_t>(s.Width()) * 2);
        from = staged.data();
        fromRect = Rect{0, 0, s.Height(), s.Width()};
      }
      const int fromPitch = ss == ds ? s.Width() * 2 : spitch;
      if (mode == drawmode::kOpaque) {
        if (BlitTable.Blit16Copy)
          BlitTable.Blit16Copy(from, &fromRect, fromPitch, dp, d.left, d.top, dpitch, 0, 0);
      } else if (BlitTable.Blit16KeyColor) {
        BlitTable.Blit16KeyColor(from, &fromRect, fromPitch, ss->ColorKey(), dp, d.left, d.top, dpitch, 0, 0);
      }
      ds->Unlock();
      if (ss != ds) ss->Unlock();
      return;
    }
  }

  if (src->rowShiftCount_ >= 1) {
    dst->CopyRowShiftedResolved(src, s, d, mode);
    return;
  }

  dst->CopyFromOwner(src, &s, &d, mode, mirror);
}

// Both ends own their pixels; s and d are of equal size.
void Canvas::CopyFromOwner(Canvas* src, Rect* sIn, Rect* dIn, int32_t mode, bool mirror) {
  Canvas* dst = this;
  // Clipped in copies whose address is never taken, so that the clipping
  // stays in registers; the blitters get the result, stored once.
  Rect sc = *sIn, dc = *dIn;
  // The owner's clip on its surface, without the general walk: an owner's
  // origin is its own top-left.
  const Rect& valid = dst->valid_.GetRect();
  const Rect& own = dst->clip_.GetRect();
  const Rect clip{std::max(valid.top, own.top), std::max(valid.left, own.left), std::min(valid.bottom, own.bottom),
                  std::min(valid.right, own.right)};
  if (!ClipDest(&sc, &dc, clip, mirror, false)) return;
  if (!ClipSource(&sc, &dc, Rect{0, 0, src->height_, src->width_}, mirror, false)) return;
  const Rect s = sc, d = dc;

  int32_t dpitch = 0, spitch = 0;
  uint16_t* db = dst->locked_ ? dst->lockedPixels_ : dst->GetPixels(&dpitch);
  if (dst->locked_) dpitch = dst->lockedPitch_;
  if (!db) return;
  // A memory canvas's pixels are always there: reading them needs no lock.
  const bool sourceWasLocked = src->locked_ != 0 || src->kind_ == kMemory;
  const uint16_t* sb = nullptr;
  if (src->kind_ == kMemory) {
    sb = reinterpret_cast<const uint16_t*>(src->memory_ + kMemoryGuard);
    spitch = src->memoryPitch_;
  } else {
    sb = src->GetPixels(&spitch);
  }
  if (!sb) return;

  const uint32_t dx = static_cast<uint32_t>(d.left), dy = static_cast<uint32_t>(d.top);
  const uint32_t sp = static_cast<uint32_t>(spitch), dp = static_cast<uint32_t>(dpitch);
  const int32_t m = mirror ? 1 : 0;
  const BlitFunctions& t = BlitTable;
  using namespace drawmode;

  if (mode == kOpaque) {
    uint8_t tr, tg, tb, level;
    src->GetTint(&tr, &tg, &tb, &level);
    if (level < 32 || (src->alpha_[0] && src->alpha_[1])) {
      CopyOpaqueWithEffects(*src, sb, s, sp, db, dx, dy, dp, m);
    } else if (t.Blit16Copy) {
      t.Blit16Copy(sb, &s, sp, db, dx, dy, dp, m, 0);
    }
  } else if (mode == kKeyed) {
    if (src->colorKey_ == 0) {
      if (t.Blit16Keyed) t.Blit16Keyed(sb, &s, sp, db, dx, dy, dp, m, 0);
    } else if (t.Blit16KeyColor) {
      t.Blit16KeyColor(sb, &s, sp, src->colorKey_, db, dx, dy, dp, m, 0);
    }
  } else if (mode == kHalf) {
    if (HalfTable)
      ForEachPixel<uint16_t>(sb, spitch, s, db, dpitch, d.left, d.top, mirror, false,
                             [](uint16_t a, uint16_t b) { return HalfOf(a, b); });
  } else if (mode == kHalfKeyed) {
    if (t.Blit16Half) t.Blit16Half(sb, &s, sp, db, dx, dy, dp, m, 0);
  } else if (mode == 4 || mode == 5) {
    const uint16_t marked = PaletteIndexToPixel(mode == 4 ? 255 : 31);
    const bool halfMarked = mode == 5;
    if (HalfTable)
      ForEachPixel<uint16_t>(sb, spitch, s, db, dpitch, d.left, d.top, mirror, false,
                             [marked, halfMarked](uint16_t a, uint16_t b) -> uint16_t {
                               if (a == 0) return b;
                               return (a == marked) == halfMarked ? HalfOf(a, b) : a;
                             });
  } else if (mode == 6) {
    if (t.Blit16Keyed) t.Blit16Keyed(sb, &s, sp, db, dx, dy, dp, 1, 0);
  } else if (mode == kMixByBrightness) {
    ForEachPixel<uint16_t>(sb, spitch, s, db, dpitch, d.left, d.top, mirror, false,
                           [](uint16_t a, uint16_t b) { return a == 0 ? b : MixPixels(a, b, -1); });
  } else if (mode >= kGreyFirst && mode <= kGreyFirst + 3) {
    if (t.Blit16Grey) t.Blit16Grey(sb, &s, sp, db, dx, dy, dp, static_cast<uint32_t>(mode - kGreyFirst), m, 0);
  } else if (mode >= kGreyFirst + 4 && mode <= kGreyFirst + 7) {
    if (t.Blit16GreyKeyed)
      t.Blit16GreyKeyed(sb, &s, sp, 0, db, dx, dy, dp, static_cast<uint32_t>(mode - kGreyFirst - 4), m, 0);
  } else if (!CommonMode(mode, sb, s, sp, db, dx, dy, dp, m, 0)) {
    const int32_t level = mode / kColourLevelUnit;
    if (mode > 0 && level >= 1 && level <= 32 && t.Blit16Fade)
      t.Blit16Fade(sb, &s, sp, static_cast<uint16_t>(mode & 0xFFFF), db, dx, dy, dp, static_cast<uint16_t>(level), m,
                   0);
  }

  if (!sourceWasLocked && src != dst) src->Unlock();
}

void Canvas::CopyImage(Image* image, const Rect* sourceRect, const Rect* destRect, int32_t mode, uint8_t flipH,
                       uint8_t flipV) {
  ImagePlanes planes;
  const Hooks& hooks = GetHooks();
  if (!image || !hooks.imagePlanes || !hooks.imagePlanes(image, &planes)) return;
  CopyImagePlanes(planes, sourceRect, destRect, mode, flipH, flipV);
}

void Canvas::CopyImagePlanes(const ImagePlanes& image, const Rect* sourceRect, const Rect* destRect, int32_t mode,
                             uint8_t flipH, uint8_t flipV) {
  if (kind_ == kNone || IsReadOnly()) return;
  Rect s = sourceRect ? *sourceRect : image.rect;
  Rect d = destRect ? *destRect : Rect{0, 0, s.Height(), s.Width()};
  FitSizes(&s, &d);
  if (s.IsEmpty()) return;
  Canvas* dst = RedirectDestination(&s, &d, flipH != 0, flipV != 0);
  if (dst) dst->CopyImageResolved(image, s, d, mode, flipH != 0, flipV != 0);
}

void Canvas::CopyImageResolved(const ImagePlanes& image, Rect s, Rect d, int32_t mode, bool flipH, bool flipV) {
  Rect clip;
  GetClipRectOnSurface(&clip);
  if (!ClipDest(&s, &d, clip, flipH, flipV)) return;
  if (!ClipSource(&s, &d, image.rect, flipH, flipV)) return;

  // Planes are addressed from the image's top-left; a plane must hold every
  // row of the image at its pitch.
  const int32_t rows = image.rect.Height(), cols = image.rect.Width();
  auto planeFits = [&](int p) {
    if (!image.data[p] || image.pitch[p] < cols * 2) return false;
    return image.size[p] <= 0 || int64_t{image.pitch[p]} * rows <= image.size[p];
  };
  if (!planeFits(0)) return;
  const Rect rs = Moved(s, -image.rect.top, -image.rect.left);

  int32_t dpitch = 0;
  uint16_t* db = GetPixels(&dpitch);
  if (!db) return;
  const void* sb = image.data[0];
  const uint32_t sp = static_cast<uint32_t>(image.pitch[0]), dp = static_cast<uint32_t>(dpitch);
  const uint32_t dx = static_cast<uint32_t>(d.left), dy = static_cast<uint32_t>(d.top);
  const int32_t m = flipH ? 1 : 0, f = flipV ? 1 : 0;
  const BlitFunctions& t = BlitTable;
  using namespace drawmode;

  if (mode == kOpaque) {
    if (t.Blit16Copy) t.Blit16Copy(sb, &rs, sp, db, dx, dy, dp, m, f);
  } else if (mode == kKeyed) {
    if (t.Blit16Keyed) t.Blit16Keyed(sb, &rs, sp, db, dx, dy, dp, m, f);
  } else if (mode == kHalfKeyed) {
    if (t.Blit16Half) t.Blit16Half(sb, &rs, sp, db, dx, dy, dp, m, f);
  } else if (mode == kMixByBrightness) {
    ForEachPixel<uint16_t>(sb, image.pitch[0], rs, db, dpitch, d.left, d.top, flipH, flipV,
                           [](uint16_t a, uint16_t b) { return a == 0 ? b : MixPixels(a, b, -1); });
  } else if (mode == kRunBlend) {
    if (!image.data[2] || image.size[2] <= 0 || !t.Blit16RunBlend) return;
    RunLevelStream stream;
    if (!RunLevelStream::ParseOffsetTable(
            std::span<const uint8_t>(image.data[2], static_cast<size_t>(image.size[2])),
            static_cast<uint32_t>(rows), &stream))
      return;
    t.Blit16RunBlend(sb, &rs, sp, db, dx, dy, dp, &stream, 0, 0, 0, m, f);
  } else if (mode == kBlendMap || mode == kAlphaLayer) {
    if (!planeFits(1)) return;
    const auto fn = mode == kBlendMap ? t.Blit16BlendMap : t.Blit16AlphaLayer;
    if (fn) fn(sb, &rs, sp, db, dx, dy, dp, image.data[1], static_cast<uint32_t>(image.pitch[1]), m, f);
  } else {
    CommonMode(mode, sb, rs, sp, db, dx, dy, dp, m, f);
  }
}

// Rows read at their row shift, blended 50 percent with a fixed colour; the
// parts of a row shifted past the source's edges show that colour halved.
void Canvas::CopyRowShifted(Canvas* source, const Rect* sourceRect, const Rect* destRect, int32_t mode) {
  if (!source || kind_ == kNone || IsReadOnly()) return;
  Rect s = sourceRect ? *sourceRect : source->bounds_;
  Rect d = destRect ? *destRect : Rect{0, 0, s.Height(), s.Width()};
  FitSizes(&s, &d);
  Canvas* dst = RedirectDestination(&s, &d, false, false);
  if (dst && (source->kind_ == kSurface || source->kind_ == kMemory)) dst->CopyRowShiftedResolved(source, s, d, mode);
}

void Canvas::CopyRowShiftedResolved(Canvas* source, Rect s, Rect d, int32_t mode) {
  Rect clip;
  GetClipRectOnSurface(&clip);
  if (!ClipDest(&s, &d, clip, false, false)) return;
  const Rect b{0, 0, source->height_, source->width_};
  // Rows come from the source; columns may run past it and become fill.
  if (!ClipSource(&s, &d, Rect{b.top, s.left, b.bottom, s.right}, false, false)) return;
  int32_t dpitch = 0, spitch = 0;
  uint16_t* db = GetPixels(&dpitch);
  if (!db || mode != drawmode::kOpaque || !HalfTable) return;
  const bool sourceWasLocked = source->locked_ != 0;
  const uint16_t* sb = source->GetPixels(&spitch);
  if (!sb) return;
  const uint16_t c = MakePixel(116, 177, 177);
  const uint16_t fill = HalfTable[c];
  const int32_t w = d.Width();
  for (int32_t y = s.top; y < s.bottom; ++y) {
    const int64_t a = int64_t{s.left} + source->GetRowShift(y);
    const int64_t e = a + w;
    int64_t leftFill = 0, rightFill = 0;
    if (e < b.left) {
      leftFill = w;
    } else if (a >= b.right) {
      rightFill = w;
    } else {
      leftFill = a < b.left ? b.left - a : 0;
      rightFill = e > b.right ? e - b.right : 0;
    }
    leftFill = std::min<int64_t>(leftFill, w);
    rightFill = std::min<int64_t>(rightFill, w - leftFill);
    uint16_t* drow = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(db) +
                                                 static_cast<ptrdiff_t>(d.top + (y - s.top)) * dpitch) +
                     d.left;
    const uint16_t* srow =
        reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(sb) + static_cast<ptrdiff_t>(y) * spitch);
    int32_t i = 0;
    for (; i < leftFill; ++i) drow[i] = fill;
    for (; i < w - rightFill; ++i) drow[i] = HalfOf(c, srow[a + i]);
    for (; i < w; ++i) drow[i] = fill;
  }
  if (!sourceWasLocked && source != this) source->Unlock();
}

void Canvas::DrawPixMap(const PixMap* pixmap, const Rect* sourceRect, const Rect* destRect, int32_t mode,
                        uint8_t mirror) {
  if (!pixmap || !pixmap->pBaseAddr || kind_ == kNone || IsReadOnly()) return;
  Rect s = sourceRect ? *sourceRect : pixmap->bounds;
  Rect d = destRect ? *destRect : Rect{0, 0, s.Height(), s.Width()};
  FitSizes(&s, &d);
  if (s.IsEmpty()) return;
  Canvas* dst = RedirectDestination(&s, &d, mirror != 0, false);
  if (dst) dst->DrawPixMapResolved(*pixmap, s, d, mode, mirror != 0, -1);
}

void Canvas::DrawPixMapRamp(const PixMap* pixmap, const Rect* sourceRect, const Rect* destRect, int32_t ramp) {
  if (!pixmap || !pixmap->pBaseAddr || pixmap->paletteId < 0 || !sourceRect || !destRect) return;
  if (ramp < 0 || ramp >= kRampCount || kind_ == kNone || IsReadOnly()) return;
  Rect s = *sourceRect, d = *destRect;
  FitSizes(&s, &d);
  if (s.IsEmpty()) return;
  Canvas* dst = RedirectDestination(&s, &d, false, false);
  if (!dst) return;
  EnsureColorRamp(ramp);
  dst->DrawPixMapResolved(*pixmap, s, d, drawmode::kKeyed, false, ramp);
}

// ramp >= 0: the colour-ramp draw (keyed, indices 98 to 103 recoloured).
void Canvas::DrawPixMapResolved(const PixMap& pm, Rect s, Rect d, int32_t mode, bool mirror, int32_t ramp) {
  Rect clip;
  GetClipRectOnSurface(&clip);
  if (!ClipDest(&s, &d, clip, mirror, false)) return;
  if (!ClipSource(&s, &d, pm.bounds, mirror, false)) return;
  const bool wide = pm.paletteId == -1;
  const int32_t bpp = wide ? 2 : 1;
  if (pm.rowBytes < pm.bounds.Width() * bpp) return;

  const uint16_t* palette = nullptr;
  if (!wide) {
    PaletteMan* pal = PaletteMan::GetInstance();
    palette = pal ? pal->GetPalette(pm.paletteId) : nullptr;
    if (!palette) return;
  }
  int32_t dpitch = 0;
  uint16_t* db = GetPixels(&dpitch);
  if (!db) return;
  const Rect rs = Moved(s, -pm.bounds.top, -pm.bounds.left);
  const void* sb = pm.pBaseAddr;
  const uint32_t sp = static_cast<uint32_t>(pm.rowBytes), dp = static_cast<uint32_t>(dpitch);
  const uint32_t dx = static_cast<uint32_t>(d.left), dy = static_cast<uint32_t>(d.top);
  const int32_t m = mirror ? 1 : 0;
  const BlitFunctions& t = BlitTable;

  if (ramp >= 0) {
    uint16_t colours[256];
    std::memcpy(colours, palette, sizeof colours);
    if (const uint16_t* r = GetColorRamp(ramp)) std::memcpy(colours + 98, r, sizeof(uint16_t) * kRampColours);
    ForEachPixel<uint8_t>(sb, pm.rowBytes, rs, db, dpitch, d.left, d.top, false, false,
                          [&colours](uint8_t i, uint16_t b) { return i == 0 ? b : colours[i]; });
    return;
  }
  switch (mode) {
    case drawmode::kOpaque:
      // A mirrored draw treats index 0 as transparent.
      if (wide) {
        const auto fn = mirror ? t.Blit16Keyed : t.Blit16Copy;
        if (fn) fn(sb, &rs, sp, db, dx, dy, dp, m, 0);
      } else {
        const auto fn = mirror ? t.Blit8Keyed : t.Blit8Copy;
        if (fn) fn(sb, &rs, sp, palette, db, dx, dy, dp, m, 0);
      }
      break;
    case drawmode::kKeyed:
      if (wide) {
        if (t.Blit16Keyed) t.Blit16Keyed(sb, &rs, sp, db, dx, dy, dp, m, 0);
      } else if (t.Blit8Keyed) {
        t.Blit8Keyed(sb, &rs, sp, palette, db, dx, dy, dp, m, 0);
      }
      break;
    case drawmode::kHalf:
    case drawmode::kHalfKeyed:
      if (!wide && HalfTable) {
        const bool keyed = mode == drawmode::kHalfKeyed || mirror;
        ForEachPixel<uint8_t>(sb, pm.rowBytes, rs, db, dpitch, d.left, d.top, mirror, false,
                              [palette, keyed](uint8_t i, uint16_t b) {
                                return keyed && i == 0 ? b : HalfOf(palette[i], b);
                              });
      }
      break;
    case drawmode::kMixByBrightness:
      if (!wide)
        ForEachPixel<uint8_t>(sb, pm.rowBytes, rs, db, dpitch, d.left, d.top, mirror, false,
                              [palette](uint8_t i, uint16_t b) { return i == 0 ? b : MixPixels(palette[i], b, -1); });
      break;
    default:
      break;
  }
}

void Canvas::TilePixMap(const Rect* rect, const PixMap* pixmap) {
  if (!pixmap || kind_ == kNone || IsReadOnly()) return;
  const int32_t h = pixmap->bounds.Height(), w = pixmap->bounds.Width();
  if (h <= 0 || w <= 0) return;
  Region saved;
  GetClipRegion(&saved);
  Rect r;
  if (rect)
    r = *rect;
  else
    GetVisibleRect(&r);
  if (!r.IsEmpty()) {
    SetClipRect(&r);
    const int32_t rows = (r.Height() - 1) / h + 1, cols = (r.Width() - 1) / w + 1;
    for (int32_t row = 0; row < rows; ++row)
      for (int32_t col = 0; col < cols; ++col) {
        const int32_t top = r.top + row * h, left = r.left + col * w;
        const Rect dest{top, left, top + h, left + w};
        DrawPixMap(pixmap, &pixmap->bounds, &dest, penMode, 0);
      }
  }
  SetClipRegion(&saved);
}

namespace canvasdetail {

bool BeginSurfaceDraw(Canvas* canvas, const Rect* rect, SurfaceArea* out) {
  if (!canvas->HasPixels() || canvas->IsReadOnly()) return false;
  Rect clip;
  canvas->GetClipRectOnSurface(&clip);
  const Point origin = canvas->GetOrigin();
  out->originV = origin.v;
  out->originH = origin.h;
  out->clip = clip;
  Rect r = clip;
  if (rect) {
    Rect moved = Moved(*rect, origin.v, origin.h);
    Rect cut;
    if (!IntersectRect(moved, clip, &cut)) return false;
    r = cut;
  }
  if (r.IsEmpty()) return false;
  out->rect = r;
  out->base = canvas->GetPixels(&out->pitch);
  return out->base != nullptr;
}

}  // namespace canvasdetail

void Canvas::BlendRect(const Rect* rect) { BlendRectColor(rect, foreColor_); }

void Canvas::BlendRectColor(const Rect* rect, uint16_t pixel) {
  const Rect whole{0, 0, height_, width_};
  canvasdetail::SurfaceArea a;
  if (!HalfTable || !canvasdetail::BeginSurfaceDraw(this, rect ? rect : &whole, &a)) return;
  // The tables' 50 percent blend is the floor of each channel's mean, which
  // is the keyed fade at level 16 when the blitters draw the tables' format.
  const bool is565 = BlitPixelFormat == kPixelFormat565, is555 = BlitPixelFormat == kPixelFormat555;
  if (BlitTable.Blit16FadeKeyed && ((is565 && HalfTable[0xFFFF] == 0x7BEF && LowBitsTable[0xFFFF] == 0x0821) ||
                                    (is555 && HalfTable[0xFFFF] == 0x3DEF && LowBitsTable[0xFFFF] == 0x0421))) {
    BlitTable.Blit16FadeKeyed(a.base, &a.rect, static_cast<uint32_t>(a.pitch), pixel, 0, a.base,
                              static_cast<uint32_t>(a.rect.left), static_cast<uint32_t>(a.rect.top),
                              static_cast<uint32_t>(a.pitch), 16, 0, 0);
    return;
  }
  for (int32_t y = a.rect.top; y < a.rect.bottom; ++y) {
    uint16_t* row = a.Row(y);
    for (int32_t x = a.rect.left; x < a.rect.right; ++x)
      if (row[x]) row[x] = HalfOf(row[x], pixel);
  }
}

void Canvas::FadeRect(const Rect* rect, uint16_t colour, int32_t level) {
  if (level < 0 || level > 32) return;
  const Rect whole{0, 0, height_, width_};
  canvasdetail::SurfaceArea a;
  if (!BlitTable.Blit16FadeKeyed || !canvasdetail::BeginSurfaceDraw(this, rect ? rect : &whole, &a)) return;
  BlitTable.Blit16FadeKeyed(a.base, &a.rect, static_cast<uint32_t>(a.pitch), colour, 0, a.base,
                            static_cast<uint32_t>(a.rect.left), static_cast<uint32_t>(a.rect.top),
                            static_cast<uint32_t>(a.pitch), static_cast<uint16_t>(32 - level), 0, 0);
}

void Canvas::ScrollRect(const Rect* rect, int32_t dh, int32_t dv, Region* uncovered) {
  if (uncovered) uncovered->SetEmpty();
  const Rect whole{0, 0, height_, width_};
  canvasdetail::SurfaceArea a;
  if (!canvasdetail::BeginSurfaceDraw(this, rect ? rect : &whole, &a)) return;
  const Rect r = a.rect;
  const int32_t w = r.Width(), h = r.Height();
  if (dh == 0 && dv == 0) return;
  const int32_t adh = static_cast<int32_t>(std::min<int64_t>(std::abs(int64_t{dh}), w));
  const int32_t adv = static_cast<int32_t>(std::min<int64_t>(std::abs(int64_t{dv}), h));
  const int32_t keepW = w - adh, keepH = h - adv;
  // Rows are moved in the order that never overwrites a row still to be read.
  if (keepW > 0 && keepH > 0) {
    const int32_t srcLeft = dh > 0 ? r.left : r.left + adh, dstLeft = dh > 0 ? r.left + adh : r.left;
    for (int32_t k = 0; k < keepH; ++k) {
      const int32_t j = dv > 0 ? keepH - 1 - k : k;
      const int32_t srcRow = dv > 0 ? r.top + j : r.top + adv + j;
      const int32_t dstRow = dv > 0 ? r.top + adv + j : r.top + j;
      std::memmove(a.Row(dstRow) + dstLeft, a.Row(srcRow) + srcLeft, static_cast<size_t>(keepW) * 2);
    }
  }
  Region strips;
  if (adh > 0) {
    const Rect cols = dh > 0 ? Rect{r.top, r.left, r.bottom, r.left + adh} : Rect{r.top, r.right - adh, r.bottom, r.right};
    for (int32_t y = cols.top; y < cols.bottom; ++y) std::fill(a.Row(y) + cols.left, a.Row(y) + cols.right, 0);
    strips.UnionRect(Moved(cols, -a.originV, -a.originH));
  }
  if (adv > 0) {
    const Rect rows = dv > 0 ? Rect{r.top, r.left, r.top + adv, r.right} : Rect{r.bottom - adv, r.left, r.bottom, r.right};
    for (int32_t y = rows.top; y < rows.bottom; ++y) std::fill(a.Row(y) + rows.left, a.Row(y) + rows.right, 0);
    strips.UnionRect(Moved(rows, -a.originV, -a.originH));
  }
  if (uncovered) uncovered->Copy(strips);
}
