#pragma once
#include <cstddef>
#include <cstdint>

#include "display/GrafPort.h"

class FastFile;
class Image;

// Effect frame files (little-endian). A 64-byte header of 16 u32 (word 1
// frameCount, 2 frame interval in ms, 3 blending kind, 4 effect flags),
// then frameCount entries of 64 bytes:
//   +4 dataOffset (from the end of the table), +8 compressedSize,
//   +12 rawSize, +16 pixelFormat (1 = RGB565), +20 pixelOffset, +24 pitch,
//   +28 maskKind, +32 maskOffset, +36 maskPitch, +40 u16 hotX, hotY,
//   +44 u16 rectangle A {left, top, right, bottom}, +52 rectangle B (the
//   frame's rectangle).
// A frame's data is a zlib stream that expands to rawSize bytes holding the
// pixels and the mask.
struct EfaHeader {
  static constexpr size_t kHeaderSize = 64;
  static constexpr size_t kEntrySize = 64;
  static constexpr uint32_t kRgb565 = 1;
  // Expanded frames larger than this are refused (no effect frame is near).
  static constexpr uint32_t kMaxRawSize = 16u << 20;
};

enum EfaMaskKind : uint32_t { kEfaAlphaMask = 4, kEfaMask5 = 5, kEfaNoMask = 6, kEfaMask7 = 7 };

struct EfaFrameInfo {
  Rect rectA;
  Rect rectB;
  int32_t hotX = 0;
  int32_t hotY = 0;
  uint32_t pixelFormat = 0;
  uint32_t maskKind = 0;
  uint32_t blendKind = 0;
  uint32_t flags = 0;
};

// Header words 1 and 2 of the named file (null archive: "roh.dat"); false
// when it is missing or shorter than its header.
bool ReadEfaInfo(const char* name, int32_t* frameCount, int32_t* interval, FastFile* archive);

// Expands frame f into a new buffer (MemoryMan; the caller frees *buffer)
// and returns a new Image whose planes refer into it: plane 0 the pixels,
// plane 1 or 2 the mask by mask kind. Null, with nothing left to free, when
// the frame is refused: outside the table, data outside the file, a failed
// or short expansion, a pixel format other than RGB565, or pixels or mask
// outside the expanded data. On an RGB555 display the pixels are converted
// in place. *byteCount (optional) gets rawSize on success, 0 otherwise.
Image* DecodeEfaFrame(const uint8_t* data, size_t size, int32_t frame, EfaFrameInfo* info, uint8_t** buffer,
                      int32_t* byteCount);
Image* DecodeEfaFrameByName(const char* name, int32_t frame, EfaFrameInfo* info, uint8_t** buffer,
                            int32_t* byteCount, FastFile* archive = nullptr);

// The copy mode of an EFA frame by blending kind and mask kind.
int32_t EfaDrawingMode(uint32_t blendKind, uint32_t maskKind);

// Fuzz entry: decodes every frame; false only on an internal contradiction.
bool FuzzEfa(const uint8_t* data, size_t size);
