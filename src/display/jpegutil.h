#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// JPEG pictures through libjpeg. Every failure of the library unwinds to the
// calling function, which destroys the codec object and frees what it made.

// Decodes into a new buffer of width x height pixels of the display's format
// (MemoryMan; the caller frees it). A picture that ends early is completed
// with an end-of-image marker and keeps what was decoded. 0, or -1 with
// *buffer untouched when *buffer is not null on entry, the library reports
// an error or the picture is larger than any the program shows.
int DecodeJpegFromMemory(const uint8_t* data, size_t size, uint16_t** buffer, int32_t* width, int32_t* height);

// Encodes 16-bit pixels of the display's format (rows pitch bytes apart) at
// the library's default quality. 0, or -1 when the library reports an
// error.
int EncodeJpeg(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, std::vector<uint8_t>* out);

// EncodeJpeg written to a host path through the atomic file writer; -1 when
// encoding or writing fails (an old file then stays as it was).
int SaveJpegFile(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, const std::string& path);

// One fuzz step: a decode whose pixel limit is far below the program's, so
// that every input stays quick under the sanitizers.
bool FuzzJpeg(const uint8_t* data, size_t size);
