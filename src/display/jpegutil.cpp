/*
 * Decodes and encodes JPEG through libjpeg. A library error longjmps back to the setjmp in
 * DecodeCore or EncodeCore, which returns -1 after its cleanup. DecodeCore reads from memory
 * through a custom source that hands over the whole buffer once and then only end-of-image
 * markers. It converts each RGB scanline with the display's pixel function and is shared by the
 * public decoder and the fuzz entry, which use different pixel limits. EncodeCore expands 16-bit
 * pixels to RGB and compresses them into a library-allocated memory buffer. EncodeJpeg copies that
 * buffer into a vector, and SaveJpegFile writes the vector out.
 */
#include "display/jpegutil.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "core/Error.h"
#include "core/memoryman.h"
#include "display/PixelTables.h"
#include "platform/File.h"

// The functions that call setjmp hold no object with a destructor and
// allocate nothing that can throw: a longjmp out of the library then skips
// nothing, and every block they own is freed on both paths.

namespace {

// This is 67,108,864 pixels.
constexpr int64_t kMaxPixels = 8192 * 8192;
// The fuzz entry's own limit. A picture of a few hundred bytes can declare
// tens of millions of pixels, which take seconds to decode under the
// sanitizers; a smaller one reaches the same code of ours, and pictures as
// wide or as tall as the format allows still pass.
constexpr int64_t kFuzzMaxPixels = 256 * 256;

// pub must stay the first member so the library's error_mgr pointer can be cast back to the whole
// struct.
struct JpegError {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

// error_exit must not return to the library; the jump makes the pending setjmp return 1.
void JpegErrorExit(j_common_ptr cinfo) {
  JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

// Warnings of damaged pictures are not shown.
void JpegSilent(j_common_ptr) {}

// As with JpegError, pub comes first so cinfo->src can be cast back to this struct.
struct JpegMemorySource {
  jpeg_source_mgr pub;
  const JOCTET* data;
  size_t size;
  int filled;
};

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void JpegInitSource(j_decompress_ptr) {}
void JpegTermSource(j_decompress_ptr) {}

// The first call hands over all the data. Every later call, and the first one on empty data,
// supplies a two-byte end-of-image marker. Because of this, truncated input ends as a complete
// picture instead of reporting a suspension.
boolean JpegFillInput(j_decompress_ptr cinfo) {
  JpegMemorySource* src = reinterpret_cast<JpegMemorySource*>(cinfo->src);
  if (!src->filled) {
    src->filled = 1;
    src->pub.next_input_byte = src->data;
    src->pub.bytes_in_buffer = src->size;
    if (src->size > 0) return TRUE;
  }
  src->pub.next_input_byte = kEndOfImage;
  src->pub.bytes_in_buffer = sizeof kEndOfImage;
  return TRUE;
}

// A skip past the remaining bytes empties the buffer, and the next fill then supplies the
// end-of-image marker.
void JpegSkipInput(j_decompress_ptr cinfo, long n) {
  if (n <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  if (static_cast<size_t>(n) > src->bytes_in_buffer) {
    src->next_input_byte += src->bytes_in_buffer;
    src->bytes_in_buffer = 0;
    return;
  }
  src->next_input_byte += n;
  src->bytes_in_buffer -= static_cast<size_t>(n);
}

// MemoryMan::Alloc reports failure by throwing Error*; TryAlloc deletes the error and returns null
// instead.
void* TryAlloc(size_t n) {
  try {
    return MemoryMan::Alloc(n);
  } catch (Error* e) {
    delete e;
    return nullptr;
  }
}

int DecodeCore(const uint8_t* data, size_t size, uint16_t** buffer, int32_t* width, int32_t* height,
               MakePixelFn make, int64_t maxPixels) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  JpegMemorySource source;
  // These are volatile because they change after setjmp, and only volatile locals keep their
  // values across a longjmp.
  uint16_t* volatile out = nullptr;
  JSAMPLE* volatile row = nullptr;

  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegErrorExit;
  err.pub.output_message = JpegSilent;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::free(row);
    if (out) MemoryMan::Free(out);
    return -1;
  }
  jpeg_create_decompress(&cinfo);
  source.pub.init_source = JpegInitSource;
  source.pub.fill_input_buffer = JpegFillInput;
  source.pub.skip_input_data = JpegSkipInput;
  source.pub.resync_to_restart = jpeg_resync_to_restart;
  source.pub.term_source = JpegTermSource;
  source.pub.next_input_byte = nullptr;
  source.pub.bytes_in_buffer = 0;
  source.data = data;
  source.size = size;
  source.filled = 0;
  cinfo.src = &source.pub;

  jpeg_read_header(&cinfo, TRUE);
  // This check runs before jpeg_start_decompress allocates. A 10000 by 10000 header is 100,000,000
  // pixels, which is over the limit. Under the fuzz limit, 300 by 300 (90,000) is already refused.
  if (static_cast<int64_t>(cinfo.image_width) * cinfo.image_height > maxPixels) {
    jpeg_destroy_decompress(&cinfo);
    return -1;
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const int64_t w = cinfo.output_width, h = cinfo.output_height;
  // Three components are required because the conversion below reads three bytes per pixel.
  if (w <= 0 || h <= 0 || w * h > maxPixels || cinfo.output_components != 3) {
    jpeg_destroy_decompress(&cinfo);
    return -1;
  }
  // The output comes from MemoryMan because the caller frees it with MemoryMan::Free. The row
  // buffer uses malloc because it is freed only here.
  out = static_cast<uint16_t*>(TryAlloc(static_cast<size_t>(w * h * 2)));
  row = static_cast<JSAMPLE*>(std::malloc(static_cast<size_t>(w * 3)));
  if (!out || !row) {
    jpeg_destroy_decompress(&cinfo);
    std::free(row);
    if (out) MemoryMan::Free(out);
    return -1;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[1] = {row};
    // y is taken before the read, because jpeg_read_scanlines advances output_scanline.
    const int64_t y = cinfo.output_scanline;
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) break;
    uint16_t* dst = out + y * w;
    for (int64_t x = 0; x < w; ++x) dst[x] = make(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::free(row);
  *buffer = out;
  *width = static_cast<int32_t>(w);
  *height = static_cast<int32_t>(h);
  return 0;
}

int EncodeCore(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, bool is555,
               unsigned char** outData, unsigned long* outSize) {
  jpeg_compress_struct cinfo;
  JpegError err;
  JSAMPLE* volatile rgb = nullptr;
  // jpeg_mem_dest allocates this with malloc when it is null, so it is released with std::free on
  // every path.
  unsigned char* volatile mem = nullptr;
  unsigned long memSize = 0;

  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegErrorExit;
  err.pub.output_message = JpegSilent;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(rgb);
    std::free(mem);
    return -1;
  }
  jpeg_create_compress(&cinfo);
  // The const_cast drops volatile, which the library's parameter type does not carry.
  jpeg_mem_dest(&cinfo, const_cast<unsigned char**>(&mem), &memSize);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // jpeg_set_defaults needs in_color_space set first, as libjpeg requires.
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  rgb = static_cast<JSAMPLE*>(std::malloc(static_cast<size_t>(width) * height * 3));
  if (!rgb) {
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return -1;
  }
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* src = reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitch;
    JSAMPLE* dst = rgb + static_cast<size_t>(y) * width * 3;
    for (int32_t x = 0; x < width; ++x) {
      uint16_t p;
      // memcpy reads each pixel even when an odd pitch leaves a row misaligned.
      std::memcpy(&p, src + x * 2, 2);
      if (is555) {
        // The low bits are left at zero. White 0x7FFF in 555 becomes 248,248,248; white 0xFFFF in
        // 565 becomes 248,252,248.
        dst[x * 3] = static_cast<JSAMPLE>((p & 0x7C00) >> 7);
        dst[x * 3 + 1] = static_cast<JSAMPLE>((p & 0x03E0) >> 2);
      } else {
        dst[x * 3] = static_cast<JSAMPLE>((p & 0xF800) >> 8);
        dst[x * 3 + 1] = static_cast<JSAMPLE>((p & 0x07E0) >> 3);
      }
      dst[x * 3 + 2] = static_cast<JSAMPLE>((p & 0x1F) << 3);
    }
  }
  for (int32_t y = 0; y < height; ++y) {
    JSAMPROW rows[1] = {rgb + static_cast<size_t>(y) * width * 3};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  std::free(rgb);
  // The pointer is nulled so a later error jump does not free it a second time.
  rgb = nullptr;
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  *outData = mem;
  *outSize = memSize;
  return 0;
}

}  // namespace

int DecodeJpegFromMemory(const uint8_t* data, size_t size, uint16_t** buffer, int32_t* width, int32_t* height) {
  if (!buffer || *buffer || !data) return -1;
  return DecodeCore(data, size, buffer, width, height, DisplayMakePixel(), kMaxPixels);
}

int EncodeJpeg(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, std::vector<uint8_t>* out) {
  // 65500 is libjpeg's largest dimension. A pitch below width*2 would make rows overlap.
  if (!pixels || !out || width <= 0 || height <= 0 || width > 65500 || height > 65500 || pitch < width * 2)
    return -1;
  unsigned char* data = nullptr;
  unsigned long size = 0;
  const bool is555 = DisplayPixelFormat() == kPixelFormat555;
  if (EncodeCore(pixels, width, height, pitch, is555, &data, &size) != 0) return -1;
  // The library's malloc buffer is copied and then freed, so the caller owns only the vector.
  out->assign(data, data + size);
  std::free(data);
  return 0;
}

int SaveJpegFile(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, const std::string& path) {
  std::vector<uint8_t> bytes;
  if (EncodeJpeg(pixels, width, height, pitch, &bytes) != 0) return -1;
  return plat::AtomicWriteFile(path, bytes.data(), bytes.size()) ? 0 : -1;
}

bool FuzzJpeg(const uint8_t* data, size_t size) {
  uint16_t* pixels = nullptr;
  int32_t w = 0, h = 0;
  // A null data pointer is skipped.
  if (data && DecodeCore(data, size, &pixels, &w, &h, DisplayMakePixel(), kFuzzMaxPixels) == 0)
    MemoryMan::Free(pixels);
  return true;
}
