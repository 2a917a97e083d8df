/*
 * Encodes bytes with an adaptive splay-tree prefix code. Each symbol's code is its leaf's path
 * from the root. After each symbol the tree is reshaped, so the code keeps in step with a decoder
 * that makes the same change. Bits fill each byte from its low bit up; Flush writes a partly
 * filled last byte.
 */
#include "support/formats/CompressedBufferWriter.h"

namespace qvfmt {
namespace {
class SplayCoder {
 public:
  // The starting tree is complete, with internal nodes 0 to 255 and leaves 256 to 512. Leaf 256+s
  // stands for symbol s (512 is the end symbol), node i's children are 2i+1 and 2i+2, and k's
  // parent is (k-1)/2.
  SplayCoder() {
    for (int i = 0; i < 256; ++i) {
      left_[i] = 2 * i + 1;
      right_[i] = 2 * i + 2;
    }
    for (int k = 1; k <= 512; ++k) parent_[k] = static_cast<uint16_t>((k - 1) / 2);
  }

  void Encode(int symbol, std::vector<uint8_t>& out) {
    // The code is the path from the root to the leaf: collect it leaf
    // upwards, then write it root first.
    int bits[520];
    int n = 0;
    for (int node = 256 + symbol; node != 0; node = parent_[node]) bits[n++] = right_[parent_[node]] == node ? 1 : 0;
    while (n > 0) PutBit(bits[--n], out);
    Splay(256 + symbol);
  }

  void Flush(std::vector<uint8_t>& out) {
    if (bitCount_ > 0) out.push_back(current_);
    current_ = 0;
    bitCount_ = 0;
  }

 private:
  void PutBit(int bit, std::vector<uint8_t>& out) {
    if (bit) current_ |= static_cast<uint8_t>(1u << bitCount_);
    if (++bitCount_ == 8) Flush(out);
  }

  // Each step swaps the node with its uncle, the grandparent's other child, so the node moves up
  // one level. The walk then goes on from the grandparent until it reaches the root or a child of
  // the root.
  void Splay(int a) {
    for (;;) {
      int c = parent_[a];
      if (c == 0) return;
      int d = parent_[c];
      int b;
      if (left_[d] == c) {
        b = right_[d];
        right_[d] = a;
      } else {
        b = left_[d];
        left_[d] = a;
      }
      if (left_[c] == a)
        left_[c] = b;
      else
        right_[c] = b;
      parent_[a] = static_cast<uint16_t>(d);
      parent_[b] = static_cast<uint16_t>(c);
      if (d == 0) return;
      a = d;
    }
  }

  int left_[256];
  int right_[256];
  uint16_t parent_[513] = {};
  uint8_t current_ = 0;
  int bitCount_ = 0;
};

std::vector<uint8_t> Encode(const uint8_t* data, size_t size, bool withEnd) {
  std::vector<uint8_t> out = {0x55, 0xAA, 0x02, 0xFF};
  SplayCoder coder;
  for (size_t i = 0; i < size; ++i) coder.Encode(data[i], out);
  if (withEnd) {
    // Without the end symbol, Flush is never called, so a partly filled last byte stays in the
    // coder and is lost.
    coder.Encode(256, out);
    coder.Flush(out);
  }
  return out;
}
}  // namespace

std::vector<uint8_t> CompressBuffer(const uint8_t* data, size_t size) { return Encode(data, size, true); }
std::vector<uint8_t> CompressBufferWithoutEnd(const uint8_t* data, size_t size) { return Encode(data, size, false); }

}  // namespace qvfmt
