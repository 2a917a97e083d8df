// The scripted loopback server of the network tests (see LoopbackPeer.h).
#include "support/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Clock.h"

namespace {

// Waits are cut into slices so that Finish can stop a script that hangs.
constexpr uint32_t kLoopbackPeerSliceMs = 20;

// The names follow the order of Kind, because the step kind is cast to an index into this array.
const char* LoopbackPeerStepName(int kind) {
  static const char* const names[] = {"accept",        "expect bytes", "expect frame",
                                      "expect armour", "expect line",  "expect HTTP request",
                                      "send",          "close",        "pause",
                                      "receive buffer", "stall"};
  return names[kind];
}

}  // namespace

LoopbackPeer::LoopbackPeer() {
  const plat::NetError error = listener_.ListenLoopback();
  // A listen failure is reported as a test failure rather than thrown.
  if (error != plat::NetError::None) ADD_FAILURE() << "loopback peer cannot listen: " << plat::NetErrorName(error);
}

LoopbackPeer::~LoopbackPeer() {
  // A joinable std::thread ends the program when it is destroyed, so a script that is still
  // running is finished here.
  if (thread_.joinable()) Finish();
}

LoopbackPeer& LoopbackPeer::Add(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

LoopbackPeer& LoopbackPeer::Accept() {
  // A new connection starts the client's digits again, so the armour the
  // script sends from here on starts at 0.
  lineDigit_ = 0;
  return Add({Kind::Accept, {}});
}
LoopbackPeer& LoopbackPeer::ExpectBytes(size_t n, size_t chunk, uint32_t pauseMs) {
  Step s{Kind::Bytes, {}};
  s.n = n;
  // A chunk of 0 becomes 1, so every read asks for at least one byte.
  s.chunk = chunk == 0 ? 1 : chunk;
  s.ms = pauseMs;
  return Add(std::move(s));
}
LoopbackPeer& LoopbackPeer::ExpectFrame() { return Add({Kind::Frame, {}}); }
LoopbackPeer& LoopbackPeer::ExpectArmour() { return Add({Kind::Armour, {}}); }
LoopbackPeer& LoopbackPeer::ExpectLine() { return Add({Kind::Line, {}}); }
LoopbackPeer& LoopbackPeer::ExpectHttpRequest() { return Add({Kind::Http, {}}); }
LoopbackPeer& LoopbackPeer::Send(const Bytes& bytes) { return Add({Kind::Send, bytes}); }
LoopbackPeer& LoopbackPeer::Send(const std::string& text) { return Add({Kind::Send, Bytes(text.begin(), text.end())}); }
LoopbackPeer& LoopbackPeer::SendFrame(const Bytes& payload) {
  return Add({Kind::Send, peer_codec::BinaryFrame(payload)});
}
LoopbackPeer& LoopbackPeer::SendArmour(const Bytes& payload) {
  // The peer's line digits run over the whole script, like a server's.
  const std::string text = peer_codec::ArmourLines(payload, &lineDigit_);
  return Add({Kind::Send, Bytes(text.begin(), text.end())});
}
LoopbackPeer& LoopbackPeer::Close() { return Add({Kind::Close, {}}); }
LoopbackPeer& LoopbackPeer::Pause(uint32_t ms) {
  Step s{Kind::Pause, {}};
  s.ms = ms;
  return Add(std::move(s));
}

LoopbackPeer& LoopbackPeer::ReceiveBuffer(int bytes) {
  Step s{Kind::Buffer, {}};
  s.n = static_cast<size_t>(bytes);
  return Add(std::move(s));
}
LoopbackPeer& LoopbackPeer::Stall() { return Add({Kind::Stall, {}}); }

void LoopbackPeer::Start() {
  thread_ = std::thread([this] { Run(); });
}

bool LoopbackPeer::Finish(uint32_t timeoutMs) {
  if (thread_.joinable()) {
    bool ended = false;
    // Polls every slice until the script is done or stalled, or timeoutMs has passed. It then sets
    // stop_ so that waits and stalls return, and joins; a stall counts as ended.
    for (uint32_t waited = 0; waited <= timeoutMs; waited += kLoopbackPeerSliceMs) {
      {
        std::lock_guard<std::mutex> hold(lock_);
        ended = done_ || stalled_;
      }
      if (ended) break;
      plat::SleepRealTime(kLoopbackPeerSliceMs);
    }
    stop_ = true;
    thread_.join();
    if (!ended && failure_.empty()) failure_ = "the script did not end within its time";
  }
  // Without a started thread, only a failure recorded earlier is reported.
  if (!failure_.empty()) ADD_FAILURE() << "loopback peer: " << failure_;
  return failure_.empty();
}

void LoopbackPeer::Run() {
  // Steps run in order, and the first unmet one ends the script. It is named by its 1-based number
  // and its kind, with the reason the step left in why_.
  for (size_t i = 0; i < steps_.size() && !stop_; ++i) {
    why_.clear();
    if (!RunStep(i, steps_[i])) {
      failure_ = "step " + std::to_string(i + 1) + " (" + LoopbackPeerStepName(static_cast<int>(steps_[i].kind)) +
                 ") not met: " + why_;
      break;
    }
  }
  // Whatever happened, the connection is closed and done_ is set under the lock that Finish reads
  // it with.
  conn_.Close();
  std::lock_guard<std::mutex> hold(lock_);
  done_ = true;
}

bool LoopbackPeer::Need(size_t want, size_t chunk) {
  uint32_t idle = 0;
  // Each receive asks for at most the smallest of chunk, 65536 and the bytes still wanted: want 10
  // with chunk 4 and none held reads up to 4.
  std::vector<uint8_t> buffer(std::min<size_t>(chunk, 65536));
  while (inbound_.size() < want) {
    if (stop_) {
      why_ = "stopped";
      return false;
    }
    if (!conn_.IsOpen()) {
      why_ = "no connection";
      return false;
    }
    // Idle time adds up only over slices with nothing readable and resets when bytes arrive, so
    // kStepWaitMs bounds each silence, not the whole read.
    if (!conn_.WaitReadable(kLoopbackPeerSliceMs)) {
      idle += kLoopbackPeerSliceMs;
      if (idle >= kStepWaitMs) {
        why_ = "no byte within " + std::to_string(kStepWaitMs) + " ms after " + std::to_string(inbound_.size()) +
               " of " + std::to_string(want);
        return false;
      }
      continue;
    }
    const size_t room = std::min(buffer.size(), want - inbound_.size());
    const auto r = conn_.Receive(buffer.data(), std::max<size_t>(room, 1));
    if (r.status == plat::TcpSocket::ReceiveStatus::Closed) {
      why_ = "the client closed the connection after " + std::to_string(inbound_.size()) + " bytes";
      return false;
    }
    if (r.status == plat::TcpSocket::ReceiveStatus::Error) {
      why_ = std::string("receive failed: ") + plat::NetErrorName(r.error);
      return false;
    }
    if (r.status == plat::TcpSocket::ReceiveStatus::Bytes) {
      inbound_.insert(inbound_.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(r.count));
      idle = 0;
    }
  }
  return true;
}

bool LoopbackPeer::NeedUntil(const std::string& delimiter, size_t* end) {
  for (;;) {
    // The whole buffer is searched again after each read of at least one more byte. end is the
    // index just past the delimiter, so "ab\n" with "\n" gives 3.
    const auto at = std::search(inbound_.begin(), inbound_.end(), delimiter.begin(), delimiter.end());
    if (at != inbound_.end()) {
      *end = static_cast<size_t>(at - inbound_.begin()) + delimiter.size();
      return true;
    }
    if (!Need(inbound_.size() + 1, 4096)) return false;
  }
}

LoopbackPeer::Bytes LoopbackPeer::Take(size_t n) {
  // Callers have already made sure that n bytes are held.
  Bytes out(inbound_.begin(), inbound_.begin() + static_cast<std::ptrdiff_t>(n));
  inbound_.erase(inbound_.begin(), inbound_.begin() + static_cast<std::ptrdiff_t>(n));
  return out;
}

bool LoopbackPeer::SendBytes(const Bytes& bytes) {
  const plat::NetError error = conn_.SendAll(bytes.data(), bytes.size(), kStepWaitMs);
  if (error != plat::NetError::None) why_ = plat::NetErrorName(error);
  return error == plat::NetError::None;
}

bool LoopbackPeer::RunStep(size_t index, const Step& step) {
  // Only the expect kinds reach the end and leave a record; send, close, pause, buffer and stall
  // return early without one.
  Record record;
  record.step = index + 1;
  switch (step.kind) {
    case Kind::Accept: {
      // Accept is retried slice by slice while it times out, until kStepWaitMs; any other error,
      // or stop_, fails the step at once.
      for (uint32_t waited = 0;; waited += kLoopbackPeerSliceMs) {
        const plat::NetError error = listener_.Accept(&conn_, kLoopbackPeerSliceMs);
        if (error == plat::NetError::None) break;
        if (stop_ || waited >= kStepWaitMs || error != plat::NetError::TimedOut) {
          why_ = std::string("no connection: ") + plat::NetErrorName(error);
          return false;
        }
      }
      // A new connection starts with an empty buffer and the expected armour digit at 0.
      inbound_.clear();
      expectedDigit_ = 0;
      return true;
    }
    case Kind::Bytes: {
      // Bytes come in steps of chunk with a pause between them: n 10 and chunk 4 needs 4, then 8,
      // then 10, pausing twice.
      while (inbound_.size() < step.n) {
        if (!Need(std::min(step.n, inbound_.size() + step.chunk), step.chunk)) return false;
        if (step.ms > 0 && inbound_.size() < step.n) plat::SleepRealTime(step.ms);
      }
      record.bytes = Take(step.n);
      break;
    }
    case Kind::Frame: {
      if (!Need(3)) return false;
      if (inbound_[0] != 0xAA) {
        why_ = "the frame starts with " + std::to_string(inbound_[0]) + ", not 0xAA";
        return false;
      }
      // The length is the two bytes after 0xAA, high byte first: AA 00 05 is followed by 5 payload
      // bytes, and the record keeps just those.
      const size_t length = (size_t{inbound_[1]} << 8) | inbound_[2];
      if (!Need(3 + length)) return false;
      record.bytes = Take(3 + length);
      record.bytes.erase(record.bytes.begin(), record.bytes.begin() + 3);
      break;
    }
    case Kind::Armour: {
      size_t end = 0;
      if (!NeedUntil(".\n", &end)) return false;
      Bytes text = Take(end);
      const auto star = std::find(text.begin(), text.end(), '*');
      if (star == text.end()) {
        why_ = "the armour packet has no '*'";
        return false;
      }
      // The body runs from after the first '*' to before the closing ".\n". expectedDigit_ is
      // passed in so that the digits carry on from one packet to the next.
      const std::string body(star + 1, text.end() - 2);
      peer_codec::ArmourDecode decoded = peer_codec::DecodeArmourText(body, &expectedDigit_);
      record.bytes = std::move(decoded.bytes);
      record.good = decoded.good;
      break;
    }
    case Kind::Line: {
      size_t end = 0;
      if (!NeedUntil("\n", &end)) return false;
      record.bytes = Take(end);
      // Only the '\n' is dropped; a '\r' before it stays in the record.
      record.bytes.pop_back();
      break;
    }
    case Kind::Http: {
      size_t end = 0;
      if (!NeedUntil("\r\n\r\n", &end)) return false;
      // The record keeps the blank line that ends the headers.
      record.bytes = Take(end);
      break;
    }
    case Kind::Send:
      return SendBytes(step.data);
    case Kind::Close:
      conn_.Close();
      return true;
    case Kind::Pause:
      plat::SleepRealTime(step.ms);
      return true;
    case Kind::Buffer:
      if (!conn_.SetReceiveBuffer(static_cast<int>(step.n))) {
        why_ = "the receive buffer cannot be set";
        return false;
      }
      return true;
    case Kind::Stall: {
      {
        std::lock_guard<std::mutex> hold(lock_);
        // stalled_ lets Finish treat the script as ended; the thread then idles until stop_ is
        // set.
        stalled_ = true;
      }
      while (!stop_) plat::SleepRealTime(kLoopbackPeerSliceMs);
      return true;
    }
  }
  records_.push_back(std::move(record));
  return true;
}
