#pragma once
// Shared pieces of the map view's tests: a log catcher, archives built in
// memory, and packets parsed by the real packet factory.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/FastFile.h"
#include "packet/PacketFactory.h"
#include "support/formats/ArchiveWriter.h"
#include "support/ScopedArchive.h"
#include "world/WorldLog.h"

namespace worldtest {

// Keeps every note of the map view while it lives.
class LogCatcher {
 public:
  LogCatcher() {
    previous_ = SetWorldLogSink([this](WorldLogLevel level, const std::string& text) {
      (level == WorldLogLevel::Warning ? warnings : traces).push_back(text);
    });
  }
  ~LogCatcher() { SetWorldLogSink(previous_); }
  LogCatcher(const LogCatcher&) = delete;
  LogCatcher& operator=(const LogCatcher&) = delete;

  bool Warned(const std::string& part) const {
    for (const std::string& w : warnings)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> warnings;
  std::vector<std::string> traces;

 private:
  WorldLogSink previous_;
};

using qvtest::ScopedArchive;

// A payload parsed by the real factory from an exact-size heap copy, which
// stays alive (and unmoved) with the parsed packet.
template <class T>
class Parsed {
 public:
  explicit Parsed(const std::vector<uint8_t>& payload)
      : bytes_(new uint8_t[payload.size()]), size_(payload.size()) {
    std::copy(payload.begin(), payload.end(), bytes_);
    server_pck* p = factory_.Create(bytes_[0], bytes_, static_cast<uint32_t>(size_));
    packet_ = dynamic_cast<T*>(p);
    EXPECT_NE(packet_, nullptr);
    if (!packet_ && p) factory_.Release(p);
  }
  ~Parsed() {
    if (packet_) factory_.Release(packet_);
    delete[] bytes_;
  }
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;

  const T& operator*() const { return *packet_; }
  const T* operator->() const { return packet_; }
  bool ok() const { return packet_ != nullptr; }

 private:
  server_pck_factory factory_;
  uint8_t* bytes_;
  size_t size_;
  T* packet_ = nullptr;
};

}  // namespace worldtest
