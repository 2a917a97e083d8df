#pragma once
// Byte sinks, scripted byte sources and recording deliveries for the tests
// of the link's wire codec.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "link/FrameReceiver.h"
#include "link/FrameSender.h"

namespace wiretest {

using Bytes = std::vector<uint8_t>;

inline Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline std::string TextOf(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Keeps every write, in order; fails all writes once told to.
class WireVectorSink : public ByteSink {
 public:
  bool Write(const uint8_t* data, size_t n) override {
    writes.emplace_back(data, data + n);
    all.insert(all.end(), data, data + n);
    return !failing;
  }
  std::vector<Bytes> writes;
  Bytes all;
  bool failing = false;
};

// Hands out the stream in the given pieces, one piece per read (a piece
// larger than the reader's room is split); then Nothing, or Closed when the
// script ends in a close.
class WireChunkSource : public ByteSource {
 public:
  WireChunkSource() = default;
  void Add(const Bytes& piece) {
    if (!piece.empty()) pieces_.push_back(piece);
  }
  // The stream cut after each of the given offsets.
  void AddCut(const Bytes& stream, const std::vector<size_t>& cuts) {
    size_t from = 0;
    for (size_t c : cuts) {
      c = std::min(c, stream.size());
      if (c <= from) continue;
      Add(Bytes(stream.begin() + static_cast<std::ptrdiff_t>(from), stream.begin() + static_cast<std::ptrdiff_t>(c)));
      from = c;
    }
    Add(Bytes(stream.begin() + static_cast<std::ptrdiff_t>(from), stream.end()));
  }
  Status Read(uint8_t* dst, size_t cap, size_t* got) override {
    ++reads;
    if (next_ >= pieces_.size()) return closeAtEnd ? Status::Closed : Status::Nothing;
    Bytes& p = pieces_[next_];
    const size_t n = std::min(cap, p.size() - offset_);
    std::copy(p.begin() + static_cast<std::ptrdiff_t>(offset_), p.begin() + static_cast<std::ptrdiff_t>(offset_ + n),
              dst);
    offset_ += n;
    if (offset_ == p.size()) {
      ++next_;
      offset_ = 0;
    }
    *got = n;
    return Status::Bytes;
  }
  bool closeAtEnd = false;
  int reads = 0;

 private:
  std::vector<Bytes> pieces_;
  size_t next_ = 0;
  size_t offset_ = 0;
};

struct WireDelivered {
  bool text = false;
  Bytes bytes;
  bool operator==(const WireDelivered&) const = default;
};

class WireRecordingDelivery : public PacketDelivery {
 public:
  void DeliverPacket(const uint8_t* data, int32_t length) override { Keep(false, data, length); }
  void DeliverText(const uint8_t* data, int32_t length) override { Keep(true, data, length); }
  std::vector<WireDelivered> got;
  bool terminated = true;  // every delivery was followed by a 0

 private:
  void Keep(bool text, const uint8_t* data, int32_t length) {
    got.push_back({text, Bytes(data, data + length)});
    if (data[length] != 0) terminated = false;
  }
};

}  // namespace wiretest
