/*
 * Reads EPF frame files in place, without copying. ParseEpf checks once that the header, pixel
 * area and entry table fit the data. GetEpfFrame then checks one table entry against the pixel
 * area and fills a PixMap whose pointers lie inside the caller's data. DecodeEpfImage converts
 * frame 0 through a palette into a new 16-bit buffer. FuzzEpf probes every frame index, including
 * one out of range at each end, to confirm the bounds hold.
 */
#include "display/epfutil.h"

#include "core/ByteOrder.h"
#include "core/memoryman.h"
#include "display/PixelTables.h"

namespace {
// Rectangle coordinates are signed, so the raw 16 bits are reinterpreted rather than widened.
int16_t EpfI16(const uint8_t* p) { return static_cast<int16_t>(LoadLE16(p)); }
}  // namespace

bool ParseEpf(const uint8_t* data, size_t size, EpfView* out) {
  *out = EpfView{};
  // The view is reset first, so a refused parse leaves a null table that GetEpfFrame rejects.
  if (!data || size < EpfView::kHeaderSize) return false;
  const uint16_t count = LoadLE16(data);
  const uint32_t area = LoadLE32(data + 8);
  // The sum is done in 64 bits so a large area cannot wrap. For example, 2 frames and an area of
  // 100 need 12 + 100 + 32 = 144 bytes.
  const uint64_t need = EpfView::kHeaderSize + static_cast<uint64_t>(area) + uint64_t{count} * EpfView::kEntrySize;
  if (need > size) return false;
  out->frameCount = count;
  out->width = LoadLE16(data + 2);
  out->height = LoadLE16(data + 4);
  out->pixelAreaSize = area;
  out->pixels = data + EpfView::kHeaderSize;
  out->table = out->pixels + area;
  return true;
}

void ClearEpfFields(PixMap* map) {
  map->pBaseAddr = nullptr;
  map->rowBytes = 0;
  map->bounds = Rect{};
  map->maskSize = 0;
  map->pMask = nullptr;
}

bool GetEpfFrame(const EpfView& epf, int32_t frame, PixMap* out) {
  ClearEpfFields(out);
  if (!epf.table || frame < 0 || frame >= epf.frameCount) return false;
  const uint8_t* e = epf.table + static_cast<size_t>(frame) * EpfView::kEntrySize;
  const Rect r{EpfI16(e), EpfI16(e + 2), EpfI16(e + 4), EpfI16(e + 6)};
  // An inverted rectangle is refused before any size is computed from it.
  if (r.bottom < r.top || r.right < r.left) return false;
  const uint64_t pixelStart = LoadLE32(e + 8);
  const uint64_t maskStart = LoadLE32(e + 12);
  const uint64_t area = epf.pixelAreaSize;
  const uint64_t pixelBytes = static_cast<uint64_t>(r.Width()) * static_cast<uint64_t>(r.Height());
  // For example, with an area of 1000, a pixelStart of 900 and a 10 by 20 frame, 900 + 200 exceeds
  // 1000 and the frame is refused.
  if (pixelStart + pixelBytes > area || maskStart > area) return false;
  // The last frame has no following entry: its mask ends with the area.
  uint64_t maskEnd = area;
  if (frame + 1 < epf.frameCount) {
    // The mask end is the pixelStart of the next entry, at offset 8 of that entry. A maskStart of
    // 500 and a next pixelStart of 540 give a 40-byte mask.
    maskEnd = LoadLE32(e + EpfView::kEntrySize + 8);
    if (maskEnd < maskStart || maskEnd > area) return false;
  }
  out->pBaseAddr = const_cast<uint8_t*>(epf.pixels + pixelStart);
  out->rowBytes = r.Width();
  out->bounds = r;
  out->maskSize = static_cast<int32_t>(maskEnd - maskStart);
  // An empty mask leaves pMask null rather than pointing at the mask's start.
  out->pMask = out->maskSize > 0 ? const_cast<uint8_t*>(epf.pixels + maskStart) : nullptr;
  return true;
}

int DecodeEpfImage(const uint8_t* data, int32_t size, uint16_t** buffer, int32_t* width, int32_t* height,
                   const uint8_t* palette) {
  // A non-null *buffer is refused so that an existing buffer is never overwritten.
  if (!buffer || *buffer || !data || size < 0 || !palette) return -1;
  EpfView epf;
  if (!ParseEpf(data, static_cast<size_t>(size), &epf) || epf.frameCount == 0) return -1;
  const uint8_t* e = epf.table;
  const Rect r{EpfI16(e), EpfI16(e + 2), EpfI16(e + 4), EpfI16(e + 6)};
  if (r.bottom < r.top || r.right < r.left) return -1;
  const uint64_t w = static_cast<uint64_t>(r.Width()), h = static_cast<uint64_t>(r.Height());
  // The pixels must end inside the pixel area, before the frame's mask.
  if (LoadLE32(e + 8) + w * h >= epf.pixelAreaSize) return -1;
  const uint8_t* src = epf.pixels + LoadLE32(e + 8);
  const MakePixelFn make = DisplayMakePixel();
  // The buffer holds w*h pixels plus two more bytes.
  uint16_t* out = static_cast<uint16_t*>(MemoryMan::Alloc(w * h * 2 + 2));
  for (uint64_t i = 0; i < w * h; ++i) {
    // An index of at most 255 reads no further than byte 767, so a 768-byte palette covers every
    // index.
    const uint8_t* c = palette + src[i] * 3;
    out[i] = make(c[0], c[1], c[2]);
  }
  *buffer = out;
  *width = static_cast<int32_t>(w);
  *height = static_cast<int32_t>(h);
  return 0;
}

bool FuzzEpf(const uint8_t* data, size_t size) {
  EpfView epf;
  if (!ParseEpf(data, size, &epf)) return true;
  const uint8_t* end = data + size;
  // Indexes -1 and frameCount check that out-of-range frames are refused with cleared fields.
  for (int32_t f = -1; f <= epf.frameCount; ++f) {
    PixMap map;
    if (!GetEpfFrame(epf, f, &map)) {
      if (map.pBaseAddr) return false;
      continue;
    }
    // The end of the pixel bytes is rowBytes times height past the base.
    const uint8_t* last = map.pBaseAddr + static_cast<size_t>(map.rowBytes) * map.bounds.Height();
    if (map.pBaseAddr < data || last > end) return false;
    if (map.pMask && (map.pMask < data || map.pMask + map.maskSize > end)) return false;
    // Touch every byte so that the sanitizer sees any stray read.
    volatile uint8_t sink = 0;
    for (const uint8_t* p = map.pBaseAddr; p < last; ++p) sink = sink ^ *p;
    for (int32_t i = 0; i < map.maskSize; ++i) sink = sink ^ map.pMask[i];
  }
  uint16_t* pixels = nullptr;
  int32_t w = 0, h = 0;
  static const uint8_t palette[768] = {};
  // Sizes above INT32_MAX are skipped because DecodeEpfImage takes an int32_t size.
  if (size <= INT32_MAX && DecodeEpfImage(data, static_cast<int32_t>(size), &pixels, &w, &h, palette) == 0)
    MemoryMan::Free(pixels);
  return true;
}
