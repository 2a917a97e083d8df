#pragma once
// A scripted TCP server on 127.0.0.1 for tests of the network link. It
// listens on a port the system chooses, and once started runs its script on
// a thread of its own: accept a connection, expect bytes, frames, armour
// packets, text lines or an HTTP request, send bytes, frames or armour,
// pause, close. Every expectation waits a bounded time; a step that is not
// met ends the script, and Finish fails the test naming the step.
//
// Frames and armour go through the peer's own codec (support/PeerCodec.h).
// The peer sends and records payloads as they are on the wire: a test
// scrambles and unscrambles them with peer_codec::PeerScrambler.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Net.h"
#include "support/PeerCodec.h"

class LoopbackPeer {
 public:
  using Bytes = peer_codec::Bytes;

  // What an expectation received: the bytes, the frame's payload, the
  // armour packet's decoded bytes (good says whether its digits and count
  // held), the line without its LF, or the request through its blank line.
  struct Record {
    size_t step = 0;
    Bytes bytes;
    bool good = true;
  };

  // Time an expectation waits for the next byte before it fails.
  static constexpr uint32_t kStepWaitMs = 3000;

  LoopbackPeer();
  ~LoopbackPeer();
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  uint16_t Port() const { return listener_.Port(); }
  static constexpr uint8_t kAddress[4] = {127, 0, 0, 1};

  // Script steps, in order (before Start).
  LoopbackPeer& Accept();
  // n bytes, read at most `chunk` at a time with `pauseMs` between reads
  // (a slow reader).
  LoopbackPeer& ExpectBytes(size_t n, size_t chunk = 65536, uint32_t pauseMs = 0);
  LoopbackPeer& ExpectFrame();
  LoopbackPeer& ExpectArmour();
  LoopbackPeer& ExpectLine();
  LoopbackPeer& ExpectHttpRequest();
  LoopbackPeer& Send(const Bytes& bytes);
  LoopbackPeer& Send(const std::string& text);
  LoopbackPeer& SendFrame(const Bytes& payload);
  LoopbackPeer& SendArmour(const Bytes& payload);
  LoopbackPeer& Close();
  LoopbackPeer& Pause(uint32_t ms);
  // Shrinks the connection's receive buffer, so that a peer that stops
  // reading soon leaves the client no room to send.
  LoopbackPeer& ReceiveBuffer(int bytes);
  // Neither reads nor sends until Finish: a peer gone silent. A script that
  // ends here is met.
  LoopbackPeer& Stall();

  void Start();
  // Waits (at most timeoutMs) for the script to end, and fails the test with
  // the step number when a step was not met. True when every step was met.
  bool Finish(uint32_t timeoutMs = 10000);

  // After Finish: what the expectations received, in step order.
  const std::vector<Record>& Records() const { return records_; }
  // After Finish: the failure text, empty when the script passed.
  const std::string& Failure() const { return failure_; }

 private:
  enum class Kind { Accept, Bytes, Frame, Armour, Line, Http, Send, Close, Pause, Buffer, Stall };
  struct Step {
    Kind kind;
    Bytes data;
    size_t n = 0;
    size_t chunk = 0;
    uint32_t ms = 0;
  };

  LoopbackPeer& Add(Step step);
  void Run();
  // Runs one step; false with failure_ set when it was not met.
  bool RunStep(size_t index, const Step& step);
  // Makes sure at least `want` unread bytes are held; false on time-out or
  // close.
  bool Need(size_t want, size_t chunk = 65536);
  // Reads until `delimiter` is held, which stays in the buffer.
  bool NeedUntil(const std::string& delimiter, size_t* end);
  Bytes Take(size_t n);
  bool SendBytes(const Bytes& bytes);

  plat::TcpListener listener_;
  plat::TcpSocket conn_;
  std::vector<Step> steps_;
  std::vector<Record> records_;
  Bytes inbound_;
  std::string failure_;
  std::string why_;
  int lineDigit_ = 0;
  int expectedDigit_ = 0;

  std::thread thread_;
  std::mutex lock_;
  std::condition_variable doneSignal_;
  bool done_ = false;     // under lock_
  bool stalled_ = false;  // under lock_: the script is in its Stall step
  std::atomic<bool> stop_{false};
};
