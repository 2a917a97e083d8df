/*
 * Expands buffers that start with the marker 55 AA 02 FF through an adaptive splay-tree prefix
 * code, and copies unmarked buffers unchanged in Decompress. The tree lives in left_, right_ and
 * parent_: nodes 0-255 are inner, and nodes 256-512 are leaves for the bytes and the end symbol.
 * Each decode rebuilds the tree, walks from the root one bit at a time to a leaf, then splays that
 * leaf so later codes adapt. Decompress reuses one owned buffer across calls, while DecompressNew
 * hands each caller a new block.
 */
#include "core/Compressor.h"

#include <cstring>

#include "core/memoryman.h"

namespace {
// Sizes are reported as i32.
constexpr size_t kMaxOutput = 0x7FFFFFFF;
}  // namespace

const ClassInfo Compressor::classInfo{nullptr, &LObject::classInfo};

// The tree is built here, so Splay works before any decode.
Compressor::Compressor() { BuildTree(); }

Compressor::~Compressor() {
  if (buffer_) MemoryMan::Free(buffer_);
  buffer_ = nullptr;
  capacity_ = 0;
}

// Heap layout: node i has children 2i+1 and 2i+2, so symbol 0 is leaf 256 under node 127, under
// node 63.
void Compressor::BuildTree() {
  for (uint32_t i = 0; i < 256; ++i) {
    left_[i] = 2 * i + 1;
    right_[i] = 2 * i + 2;
  }
  parent_[0] = 0;
  for (int k = 1; k <= 512; ++k) parent_[k] = static_cast<uint16_t>((k - 1) / 2);
}

void Compressor::Reset() {
  BuildTree();
  readPos_ = 0;
  written_ = 0;
  bitIndex_ = 8;
}

void Compressor::Splay(int symbol) {
  // Symbols outside 0-256 are ignored, so only leaves are ever splayed.
  if (symbol >= 0 && symbol <= kEndSymbol) SplayLeaf(256 + symbol);
}

// Semi-splaying: the leaf's grandparent takes the leaf in place of its
// other child, which moves down under the leaf's old parent; then the walk
// climbs from the grandparent, two levels at a time.
void Compressor::SplayLeaf(int a) {
  for (;;) {
    int c = parent_[a];
    // A leaf whose parent is the root has no grandparent and stays where it is.
    if (c == 0) return;
    int d = parent_[c];
    uint32_t b;
    // For leaf 256 (parent 127, grandparent 63): 63's right child 128 moves under 127 in place of
    // 256, and 256 takes 63's right slot.
    if (left_[d] == static_cast<uint32_t>(c)) {
      b = right_[d];
      right_[d] = a;
    } else {
      b = left_[d];
      left_[d] = a;
    }
    if (left_[c] == static_cast<uint32_t>(a))
      left_[c] = b;
    else
      right_[c] = b;
    parent_[a] = static_cast<uint16_t>(d);
    parent_[b] = static_cast<uint16_t>(c);
    // The climb ends once the grandparent was the root.
    if (d == 0) return;
    a = d;
  }
}

bool Compressor::IsMarked(const uint8_t* input, int32_t size) {
  // Inputs shorter than four bytes are never marked; the four bytes are kMarker stored
  // little-endian.
  return input && size >= 4 && input[0] == 0x55 && input[1] == 0xAA && input[2] == 0x02 && input[3] == 0xFF;
}

long Compressor::DecodeInto(uint8_t* dst, size_t room) {
  readPos_ = 4;
  bitIndex_ = 8;  // the first bit read loads the byte at position 4
  written_ = 0;
  for (;;) {
    uint32_t node = 0;
    // Indices below 256 are inner nodes: a 1 bit goes right, a 0 bit goes left, until a leaf is
    // reached.
    while (node < 256) {
      if (bitIndex_ > 7) {
        if (readPos_ >= inputSize_) return -1;  // cut short before the end symbol
        currentByte_ = input_[readPos_++];
        bitIndex_ = 0;
      }
      int bit = (currentByte_ >> bitIndex_++) & 1;
      node = bit ? right_[node] : left_[node];
    }
    // Every decoded leaf, the end symbol included, is splayed before the next walk, so the codes
    // change as the stream goes on.
    SplayLeaf(static_cast<int>(node));
    int symbol = static_cast<int>(node) - 256;
    if (symbol == kEndSymbol) return static_cast<long>(written_);
    if (written_ >= room) return -1;  // more than the fixed expansion allows
    dst[written_++] = static_cast<uint8_t>(symbol);
  }
}

int Compressor::Decompress(const uint8_t* input, int32_t size, const uint8_t** out, int32_t* outSize) {
  // Rebuilding per call makes each buffer decode from the initial tree, whatever earlier calls
  // did.
  BuildTree();
  if (out) *out = nullptr;
  if (outSize) *outSize = 0;
  if (size < 0 || (size > 0 && !input)) return 0;
  // For example, a 100-byte input gets 1000 bytes of room.
  size_t need = static_cast<size_t>(size) * kExpansion;
  // The buffer only grows; a smaller input reuses it, zero-filled only when first allocated.
  if (need > capacity_ || !buffer_) {
    if (buffer_) MemoryMan::Free(buffer_);
    buffer_ = nullptr;
    capacity_ = 0;
    buffer_ = static_cast<uint8_t*>(MemoryMan::AllocClear(need));
    capacity_ = need;
  }
  if (!IsMarked(input, size)) {
    if (size > 0) std::memcpy(buffer_, input, static_cast<size_t>(size));
    if (out) *out = buffer_;
    if (outSize) *outSize = size;
    return 1;
  }
  input_ = input;
  inputSize_ = static_cast<size_t>(size);
  long n = DecodeInto(buffer_, need < kMaxOutput ? need : kMaxOutput);
  input_ = nullptr;
  if (n < 0) return 0;
  if (out) *out = buffer_;
  if (outSize) *outSize = static_cast<int32_t>(n);
  return 1;
}

int Compressor::DecompressNew(const uint8_t* input, int32_t size, uint8_t** out, int32_t* outSize) {
  BuildTree();
  if (out) *out = nullptr;
  if (outSize) *outSize = 0;
  if (!IsMarked(input, size)) return 0;
  size_t need = static_cast<size_t>(size) * kExpansion;
  uint8_t* block = static_cast<uint8_t*>(MemoryMan::AllocClear(need));
  input_ = input;
  inputSize_ = static_cast<size_t>(size);
  long n = DecodeInto(block, need < kMaxOutput ? need : kMaxOutput);
  input_ = nullptr;
  // On failure the block is freed here, so the caller gets nothing to free.
  if (n < 0) {
    MemoryMan::Free(block);
    return 0;
  }
  if (out) *out = block;
  if (outSize) *outSize = static_cast<int32_t>(n);
  return 1;
}

int Compressor::Compress(const uint8_t*, int32_t, uint8_t** out, int32_t* outSize) {
  if (out) *out = nullptr;
  if (outSize) *outSize = 0;
  return 0;
}
