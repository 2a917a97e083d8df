#pragma once
#include <cstddef>
#include <cstdint>

#include "core/LObject.h"

// Expands compressed buffers: the marker 55 AA 02 FF, then an adaptive
// splay-tree prefix code over 257 symbols (bytes and the end symbol 256),
// bits taken least significant first. A buffer without the marker is not
// compressed and passes through unchanged, so loaders need not know which
// form an entry has.
class Compressor : public LObject, public Singleton<Compressor> {
  DECLARE_CLASSINFO()

 public:
  static constexpr uint32_t kMarker = 0xFF02AA55u;
  static constexpr int kEndSymbol = 256;
  static constexpr size_t kExpansion = 10;  // output room per input byte

  Compressor();
  ~Compressor() override;

  // Expands into the decoder's own buffer, which holds the result until the
  // next call. 1 with the data (an unmarked input is copied as it is; an
  // empty result is valid), or 0 with a null pointer and size 0 when the
  // stream ends before its end symbol or would expand beyond ten times the
  // input.
  int Decompress(const uint8_t* input, int32_t size, const uint8_t** out, int32_t* outSize);
  // The same into a new zero-filled block of ten times the input size that
  // the caller frees with MemoryMan::Free; an unmarked input gives no data.
  int DecompressNew(const uint8_t* input, int32_t size, uint8_t** out, int32_t* outSize);
  // Encoding is not part of the program: always no data.
  int Compress(const uint8_t* input, int32_t size, uint8_t** out, int32_t* outSize);

  void Reset();
  void Splay(int symbol);

 private:
  void BuildTree();
  void SplayLeaf(int leaf);
  // Decodes the stream after the marker into dst (room bytes); the number
  // written, or -1 when the stream is cut short or overflows.
  long DecodeInto(uint8_t* dst, size_t room);
  static bool IsMarked(const uint8_t* input, int32_t size);

  uint32_t left_[256] = {};
  uint32_t right_[256] = {};
  uint16_t parent_[513] = {};
  uint8_t currentByte_ = 0;
  int bitIndex_ = 8;
  const uint8_t* input_ = nullptr;
  size_t readPos_ = 0;
  size_t inputSize_ = 0;
  size_t written_ = 0;
  uint8_t* buffer_ = nullptr;
  size_t capacity_ = 0;
};
