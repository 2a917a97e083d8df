/*
 * Reads effect-frame files from an archive. ReadEfaInfo returns the frame count and interval from
 * the header. DecodeEfaFrame checks one table entry against the file size, expands its zlib data
 * into a MemoryMan buffer, and returns a new Image whose planes point into that buffer. The caller
 * therefore owns both and frees the buffer only when the image is no longer used. EfaDrawingMode
 * turns the header's blend kind and a frame's mask kind into a drawmode number. FuzzEfa runs the
 * decoder over the first frames and checks that every plane stays inside its buffer.
 */
#include "display/EFAImage.h"

#include <zlib.h>

#include <cstring>

#include "core/ByteOrder.h"
#include "core/FastFile.h"
#include "core/memoryman.h"
#include "display/Image.h"
#include "display/ImageLib.h"

namespace {
// The file stores left, top, right, bottom, while Rect takes top, left, bottom, right.
Rect StoredRect(const uint8_t* p) { return Rect{LoadLE16(p + 2), LoadLE16(p), LoadLE16(p + 6), LoadLE16(p + 4)}; }
}  // namespace

bool ReadEfaInfo(const char* name, int32_t* frameCount, int32_t* interval, FastFile* archive) {
  if (!archive) archive = GetRohArchive();
  uint32_t size = 0;
  const uint8_t* data = name ? archive->FindEntryData(name, &size) : nullptr;
  if (!data || size < EfaHeader::kHeaderSize) return false;
  *frameCount = static_cast<int32_t>(LoadLE32(data + 4));
  *interval = static_cast<int32_t>(LoadLE32(data + 8));
  return true;
}

int32_t EfaDrawingMode(uint32_t blendKind, uint32_t maskKind) {
  // 1 gives kAdd, 2 kScreen, 3 with the alpha mask kRunBlend, 3 with mask 7 kBlendMap, and 4 with
  // mask 5 kAlphaLayer.
  if (blendKind == 1) return 77;
  if (blendKind == 2) return 76;
  if (blendKind == 3 && maskKind == kEfaAlphaMask) return 9;
  if (blendKind == 3 && maskKind == kEfaMask7) return 78;
  if (blendKind == 4 && maskKind == kEfaMask5) return 79;
  return 1;  // no defined blend: a keyed copy
}

Image* DecodeEfaFrame(const uint8_t* data, size_t size, int32_t frame, EfaFrameInfo* info, uint8_t** buffer,
                      int32_t* byteCount) {
  if (byteCount) *byteCount = 0;
  *buffer = nullptr;
  if (!data || size < EfaHeader::kHeaderSize || frame < 0) return nullptr;
  const uint64_t count = LoadLE32(data + 4);
  // 64-bit arithmetic keeps a count near 2^32 times 64 from wrapping.
  const uint64_t tableEnd = EfaHeader::kHeaderSize + count * EfaHeader::kEntrySize;
  if (static_cast<uint64_t>(frame) >= count || tableEnd > size) return nullptr;
  const uint8_t* e = data + EfaHeader::kHeaderSize + static_cast<size_t>(frame) * EfaHeader::kEntrySize;
  // Frame data offsets count from the end of the entry table, not from the file start.
  const uint64_t start = tableEnd + LoadLE32(e + 4);
  const uint64_t packed = LoadLE32(e + 8);
  const uint32_t raw = LoadLE32(e + 12);
  // zlib cannot expand more than about 1032 to 1.
  if (raw == 0 || raw > EfaHeader::kMaxRawSize || start + packed > size || packed * 1032 + 64 < raw) return nullptr;

  EfaFrameInfo got;
  got.pixelFormat = LoadLE32(e + 16);
  const uint64_t pixelOffset = LoadLE32(e + 20);
  const uint64_t pitch = LoadLE32(e + 24);
  got.maskKind = LoadLE32(e + 28);
  const uint64_t maskOffset = LoadLE32(e + 32);
  const uint64_t maskPitch = LoadLE32(e + 36);
  got.hotX = LoadLE16(e + 40);
  got.hotY = LoadLE16(e + 42);
  got.rectA = StoredRect(e + 44);
  got.rectB = StoredRect(e + 52);
  // Blend kind and flags come from header words 3 and 4, so they are the same for every frame.
  got.blendKind = LoadLE32(data + 12);
  got.flags = LoadLE32(data + 16);
  if (got.pixelFormat != EfaHeader::kRgb565) return nullptr;
  const Rect& b = got.rectB;
  // A reversed rectangle is refused; an empty one is allowed.
  if (b.bottom < b.top || b.right < b.left) return nullptr;
  const uint64_t width = static_cast<uint64_t>(b.Width()), height = static_cast<uint64_t>(b.Height());
  // Pixels are read as whole u16: rows must be aligned and inside the data.
  if ((pixelOffset | pitch) & 1 || pitch < width * 2 || pixelOffset + height * pitch > raw) return nullptr;
  // A mask offset at or past rawSize means there is no mask. An alpha mask is checked only by its
  // offset, and its plane runs to the end of the data.
  const bool maskPresent = maskOffset < raw;
  if (maskPresent && (got.maskKind == kEfaMask5 || got.maskKind == kEfaMask7) &&
      maskOffset + height * maskPitch > raw)
    return nullptr;

  uint8_t* out = static_cast<uint8_t*>(MemoryMan::Alloc(raw));
  uLongf outLen = raw;
  if (uncompress(out, &outLen, data + start, static_cast<uLong>(packed)) != Z_OK || outLen != raw) {
    MemoryMan::Free(out);
    return nullptr;
  }
  if (GetImageServices()->PixelFormat() == kPixelFormat555) {
    for (uint64_t y = 0; y < height; ++y) {
      uint8_t* row = out + pixelOffset + y * pitch;
      for (uint64_t x = 0; x < width; ++x) {
        uint16_t p;
        std::memcpy(&p, row + x * 2, 2);
        // Keeps the low 5 bits and moves bits 6..15 down by one, dropping bit 5; for example,
        // 0xFFFF becomes 0x7FFF.
        p = static_cast<uint16_t>(((p & 0xFFC0) >> 1) | (p & 0x1F));
        std::memcpy(row + x * 2, &p, 2);
      }
    }
  }
  Image* image = new Image;
  // The image sits at the origin with rectangle B's size.
  image->SetRect(Rect{0, 0, b.Height(), b.Width()});
  image->SetPlaneRef(0, out + pixelOffset, static_cast<int32_t>(pitch), static_cast<int32_t>(height * pitch));
  if (maskPresent) {
    if (got.maskKind == kEfaAlphaMask)
      image->SetPlaneRef(2, out + maskOffset, static_cast<int32_t>(maskPitch), static_cast<int32_t>(raw - maskOffset));
    else if (got.maskKind == kEfaMask5 || got.maskKind == kEfaMask7)
      image->SetPlaneRef(1, out + maskOffset, static_cast<int32_t>(maskPitch),
                         static_cast<int32_t>(height * maskPitch));
  }
  // The outputs are set only on success, after the buffer is known to be good.
  if (info) *info = got;
  *buffer = out;
  if (byteCount) *byteCount = static_cast<int32_t>(raw);
  return image;
}

Image* DecodeEfaFrameByName(const char* name, int32_t frame, EfaFrameInfo* info, uint8_t** buffer,
                            int32_t* byteCount, FastFile* archive) {
  if (!archive) archive = GetRohArchive();
  uint32_t size = 0;
  const uint8_t* data = name ? archive->FindEntryData(name, &size) : nullptr;
  // A missing entry clears the outputs the same way a refused frame does.
  if (!data) {
    if (byteCount) *byteCount = 0;
    *buffer = nullptr;
    return nullptr;
  }
  return DecodeEfaFrame(data, size, frame, info, buffer, byteCount);
}

bool FuzzEfa(const uint8_t* data, size_t size) {
  if (size < EfaHeader::kHeaderSize) return true;
  const uint32_t count = LoadLE32(data + 4);
  // Tries frames 0 to count inclusive, up to 64. Index count itself must be refused.
  for (int32_t f = 0; f < 64 && static_cast<uint32_t>(f) <= count; ++f) {
    uint8_t* buffer = nullptr;
    int32_t bytes = 0;
    EfaFrameInfo info;
    Image* image = DecodeEfaFrame(data, size, f, &info, &buffer, &bytes);
    if (!image) {
      // A refused frame must leave nothing to free.
      if (buffer) return false;
      continue;
    }
    // The volatile sink makes every plane byte really be read.
    volatile uint8_t sink = 0;
    for (int p = 0; p < Image::kPlaneCount; ++p) {
      const uint8_t* q = image->GetPlaneData(p);
      const int32_t n = image->GetPlaneSize(p);
      // Every plane must lie within [buffer, buffer+bytes].
      if (q && (q < buffer || q + n > buffer + bytes)) return false;
      for (int32_t i = 0; q && i < n; ++i) sink = sink ^ q[i];
    }
    delete image;
    MemoryMan::Free(buffer);
  }
  return true;
}
