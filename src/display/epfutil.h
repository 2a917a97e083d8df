#pragma once
#include <cstddef>
#include <cstdint>

#include "display/GrafPort.h"

// EPF frame files (little-endian): u16 frameCount, u16 width, u16 height,
// u16 unused, u32 pixelAreaSize S, S bytes of frame pixels and masks, then
// frameCount entries of 16 bytes {i16 top, left, bottom, right; u32
// pixelStart; u32 maskStart}, offsets relative to the pixel area. A frame's
// mask runs from its maskStart to the next frame's pixelStart (the last
// frame's to the end of the pixel area).
//
// The header and table are checked against the data size once; every frame
// is checked before a PixMap is made of it, so a PixMap never points
// outside the data.
struct EpfView {
  static constexpr size_t kHeaderSize = 12;
  static constexpr size_t kEntrySize = 16;

  const uint8_t* pixels = nullptr;  // the pixel area
  uint32_t pixelAreaSize = 0;
  const uint8_t* table = nullptr;
  uint16_t frameCount = 0;
  uint16_t width = 0;
  uint16_t height = 0;
};

// False when the data cannot hold the header, the pixel area and the table.
bool ParseEpf(const uint8_t* data, size_t size, EpfView* out);

// Fills pBaseAddr, rowBytes, bounds, maskSize and pMask from frame f; false,
// and those fields cleared, for a frame outside the table or one whose
// rectangle, pixels or mask do not lie inside the pixel area.
bool GetEpfFrame(const EpfView& epf, int32_t frame, PixMap* out);

// Clears the fields an EPF frame fills (hot spots and palette stay).
void ClearEpfFields(PixMap* map);

// Decodes frame 0 of an EPF into a new buffer (MemoryMan, the caller frees
// it) of 16-bit pixels made by the display's colour converter from a
// 768-byte RGB palette. 0, or -1 when *buffer is not null on entry or the
// data is refused.
int DecodeEpfImage(const uint8_t* data, int32_t size, uint16_t** buffer, int32_t* width, int32_t* height,
                   const uint8_t* palette);

// Fuzz entry: parses and reads every frame; false only on an internal
// contradiction (a frame accepted with fields outside the data).
bool FuzzEpf(const uint8_t* data, size_t size);
