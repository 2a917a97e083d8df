#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "core/ByteOrder.h"

// The one bounded cursor over bytes, for reading and for writing, in either
// byte order. Every format and packet reader and writer is a face of these.
//
// An access that does not fit fails: it reads 0 (or writes nothing), the
// failure is sticky, and the cursor closes where it stands, so every later
// access fails too and the position keeps pointing at the fault. A record is
// therefore read or written whole or not at all. Moving back (Seek, Rewind)
// re-reads bytes before the fault; ClearFailure reopens the whole range.

template <ByteOrder O>
class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const uint8_t* data, size_t size)
      : data_(data), size_(data ? size : 0), limit_(size_) {}
  explicit ByteReader(std::span<const uint8_t> data) : ByteReader(data.data(), data.size()) {}

  uint8_t ReadU8() {
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
  }
  uint16_t ReadU16() {
    const uint8_t* p = Take(2);
    return p ? Load16<O>(p) : 0;
  }
  uint32_t ReadU24() {
    const uint8_t* p = Take(3);
    return p ? Load24<O>(p) : 0;
  }
  uint32_t ReadU32() {
    const uint8_t* p = Take(4);
    return p ? Load32<O>(p) : 0;
  }
  int8_t ReadI8() { return static_cast<int8_t>(ReadU8()); }
  int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }

  // The next n bytes in place, or null (and the failure) when fewer remain.
  const uint8_t* Take(size_t n) {
    if (n > limit_ - pos_) {
      Fail();
      return nullptr;
    }
    const uint8_t* at = data_ + pos_;
    pos_ += n;
    return at;
  }
  // n bytes into dst; on failure dst is left alone.
  bool CopyTo(void* dst, size_t n) {
    const uint8_t* p = Take(n);
    if (p && n) std::memcpy(dst, p, n);
    return p != nullptr;
  }
  bool Skip(size_t n) { return Take(n) != nullptr; }
  // Whether n more bytes are present, without taking them.
  bool Require(size_t n) {
    if (n <= limit_ - pos_) return true;
    Fail();
    return false;
  }

  void Fail() {
    failed_ = true;
    limit_ = pos_;
  }
  bool Ok() const { return !failed_; }
  bool Failed() const { return failed_; }
  void ClearFailure() {
    failed_ = false;
    limit_ = size_;
  }
  // A position past the end fails and stays where it was.
  bool Seek(size_t position) {
    if (position > limit_) {
      Fail();
      return false;
    }
    pos_ = position;
    return true;
  }
  void Rewind() { pos_ = 0; }

  const uint8_t* Data() const { return data_; }
  const uint8_t* Current() const { return data_ + pos_; }
  size_t Position() const { return pos_; }
  size_t Size() const { return size_; }
  size_t Remaining() const { return limit_ - pos_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t limit_ = 0;  // size_, or the position of the first fault
  size_t pos_ = 0;
  bool failed_ = false;
};

template <ByteOrder O>
class ByteWriter {
 public:
  // Writes into a fixed buffer of room bytes.
  ByteWriter(uint8_t* buffer, size_t room) : buffer_(buffer), room_(buffer ? room : 0) {}
  explicit ByteWriter(std::span<uint8_t> buffer) : ByteWriter(buffer.data(), buffer.size()) {}
  // Appends to a vector, which may grow by at most room bytes.
  ByteWriter(std::vector<uint8_t>& sink, size_t room) : sink_(&sink), room_(room) {}

  void PutU8(uint8_t v) {
    if (uint8_t* p = Reserve(1)) p[0] = v;
  }
  void PutU16(uint16_t v) {
    if (uint8_t* p = Reserve(2)) Store16<O>(p, v);
  }
  // The low 24 bits of v.
  void PutU24(uint32_t v) {
    if (uint8_t* p = Reserve(3)) Store24<O>(p, v);
  }
  void PutU32(uint32_t v) {
    if (uint8_t* p = Reserve(4)) Store32<O>(p, v);
  }
  void PutI8(int8_t v) { PutU8(static_cast<uint8_t>(v)); }
  void PutI16(int16_t v) { PutU16(static_cast<uint16_t>(v)); }
  void PutI32(int32_t v) { PutU32(static_cast<uint32_t>(v)); }
  void PutBytes(const void* bytes, size_t n) {
    if (uint8_t* p = Reserve(n); p && n) std::memcpy(p, bytes, n);
  }

  // Room for the next n bytes, or null (and the failure) when it is not there.
  uint8_t* Reserve(size_t n) {
    if (failed_ || n > room_ - size_) {
      Fail();
      return nullptr;
    }
    uint8_t* at;
    if (sink_) {
      size_t base = sink_->size();
      sink_->resize(base + n);
      at = sink_->data() + base;
    } else {
      at = buffer_ + size_;
    }
    size_ += n;
    return at;
  }

  void Fail() { failed_ = true; }
  bool Ok() const { return !failed_; }
  bool Failed() const { return failed_; }
  size_t Size() const { return size_; }
  size_t Room() const { return room_; }

 private:
  uint8_t* buffer_ = nullptr;
  std::vector<uint8_t>* sink_ = nullptr;
  size_t room_ = 0;
  size_t size_ = 0;
  bool failed_ = false;
};

using LEReader = ByteReader<ByteOrder::kLittle>;
using BEReader = ByteReader<ByteOrder::kBig>;
using LEWriter = ByteWriter<ByteOrder::kLittle>;
using BEWriter = ByteWriter<ByteOrder::kBig>;
