#pragma once
// One fuzz step of the frame receiver: the first byte chooses the framing
// (even: binary, odd: text armour), the rest arrives from the peer in a few
// pieces cut where the input says. Shared by the bounded run in test_link and
// the libFuzzer target.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/FrameReceiver.h"
#include "link/PayloadCrypt.h"

class FrameFuzzDelivery : public PacketDelivery {
 public:
  void DeliverPacket(const uint8_t* data, int32_t length) override { Check(data, length); }
  void DeliverText(const uint8_t* data, int32_t length) override { Check(data, length); }
  bool ok = true;

 private:
  void Check(const uint8_t* data, int32_t length) {
    if (!data || length < 1 || length > 65535 || data[length] != 0) ok = false;
  }
};

class FrameFuzzSource : public ByteSource {
 public:
  FrameFuzzSource(const uint8_t* data, size_t size, size_t cut) : data_(data), size_(size), cut_(cut) {}
  Status Read(uint8_t* dst, size_t cap, size_t* got) override {
    if (at_ >= size_) return Status::Closed;
    size_t n = size_ - at_;
    if (at_ < cut_ && cut_ - at_ < n) n = cut_ - at_;
    if (n > cap) n = cap;
    for (size_t i = 0; i < n; ++i) dst[i] = data_[at_ + i];
    at_ += n;
    *got = n;
    return Status::Bytes;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t cut_;
  size_t at_ = 0;
};

// False when a delivery broke the receiver's promises.
inline bool FuzzFrameReceiver(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  const bool text = (data[0] & 1) != 0;
  // An exact-size copy, so that the sanitizer sees any read past the end.
  std::vector<uint8_t> stream(data + 1, data + size);
  // One receiver for every input, Reset before each, as the link resets it
  // on every opening: a fresh one would clear some 300 KB of buffers each time.
  static PayloadCrypt crypt;
  static FrameFuzzDelivery delivery;
  static FrameReceiver receiver(crypt, delivery);
  receiver.Reset();
  delivery.ok = true;
  FrameFuzzSource source(stream.data(), stream.size(), stream.size() / 2);
  while (receiver.Poll(source, text, false)) {
  }
  return delivery.ok;
}
