#pragma once
#include <cstddef>
#include <cstdint>

// 8-bit single-plane PCX pictures: bits per pixel at byte 3, xMin, yMin,
// xMax, yMax (u16) at 4..11, run-length data from byte 128, and a 768-byte
// RGB palette after the marker byte 12 at the end. Lines are the width
// rounded up to an even number of bytes.

// The colour converter: 8-bit channels to a pixel.
using PcxColorFn = uint16_t (*)(uint8_t red, uint8_t green, uint8_t blue);

// Decodes into a new buffer of width x height pixels (MemoryMan; the caller
// frees it). Palette channels are masked with 0xF8 before conversion; the
// transparent index (-1 none) gives pixel 0 and, when one is given, any
// other colour that converts to 0 gives 1. remap has 4 bytes per entry, the
// first being the new index. A null colour function is the display's.
// 0, or -1 before anything is allocated when *buffer is not null, the data
// is too short, the marker or the bit depth is wrong, the size is absurd or
// larger than the run-length data could give even in runs of 63.
// Run-length data that ends early leaves the rest of the picture 0.
int DecodePcx16(const uint8_t* data, size_t size, uint16_t** buffer, int32_t* width, int32_t* height,
                int32_t transparentIndex, const uint8_t* remap, PcxColorFn color);

bool FuzzPcx(const uint8_t* data, size_t size);
