#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class PayloadCrypt;

// Where the receiver's bytes come from: the link's socket, or a test's
// script. Read fills at most cap bytes and says what happened: Nothing covers
// "would block" and a failed read (the connection stays); Closed means the
// peer closed the connection.
class ByteSource {
 public:
  enum class Status { Bytes, Nothing, Closed };
  virtual ~ByteSource() = default;
  virtual Status Read(uint8_t* dst, size_t cap, size_t* got) = 0;
};

// Where whole payloads go. The link hands them to the event manager
// (PostReceivedPacket, PostReceivedText); the data is valid for the call and
// followed by a 0 that is not counted.
class PacketDelivery {
 public:
  virtual ~PacketDelivery() = default;
  virtual void DeliverPacket(const uint8_t* data, int32_t length) = 0;
  virtual void DeliverText(const uint8_t* data, int32_t length) = 0;
};

// The receiving half of the wire framing. Bytes come in through a bounded
// receive area and are taken one at a time by the binary frame state machine
// or by the armour assembler; whole payloads are descrambled unless their
// first byte says they are plain, and delivered. Raw delivery passes bytes on
// as they come. Nothing a peer sends makes it read or write outside its
// buffers: lengths are checked, the assembly stops at its capacity, and a
// frame the state machine cannot complete is dropped with a log line.
class FrameReceiver {
 public:
  static constexpr size_t kReceiveAreaSize = 98304;
  static constexpr size_t kAssemblySize = 65536;
  static constexpr size_t kRawChunk = 1000;
  // Reads of the source one poll makes at most, so that a peer that never
  // stops sending cannot keep the link's worker from its commands. The rest
  // stays in the source (the socket stays readable) for the next poll.
  static constexpr int kReadsPerPoll = 16;
  // Payloads one poll delivers at most; the bytes behind the last one stay
  // in the receive area (HasUnread) for the next poll, so that a flood of
  // small frames cannot queue more than this for the main thread at a time.
  static constexpr int kDeliveriesPerPoll = 512;

  FrameReceiver(PayloadCrypt& crypt, PacketDelivery& delivery);

  // Takes bytes while the source has them (up to kReadsPerPoll reads, each
  // consumed whole unless kDeliveriesPerPoll payloads are delivered first)
  // and delivers every payload they complete; with raw on, one read of up to
  // kRawChunk bytes goes out as text. False when the source reported the
  // connection closed. Frames of length 0, armour packets cut short and
  // scrambled payloads without a sequence byte are logged once per poll
  // and kind, with their count.
  bool Poll(ByteSource& source, bool textMode, bool raw);

  // Forgets unread bytes and any frame in progress; the next armour line is
  // expected with digit 0.
  void Reset();

  // Bytes read from the source that a poll has not taken yet.
  bool HasUnread() const { return unread_ > 0; }
  uint8_t ExpectedDigit() const { return expectedDigit_; }
  bool InFrame() const { return inFrame_; }

  static bool IsPlainBinaryOpcode(uint8_t b) { return b == 0x00 || b == 0x40 || b == 0x03; }
  static bool IsPlainArmourOpcode(uint8_t b) { return b == 0x00 || b == 0x40; }

 private:
  bool PollFramed(ByteSource& source, bool textMode);
  void TakeBinaryByte(uint8_t byte);
  void TakeArmourByte(uint8_t byte);
  void DecodeArmour();
  // Delivers n bytes at data, descrambled unless plain says otherwise.
  void Deliver(const uint8_t* data, int32_t n, bool plain);

  PayloadCrypt& crypt_;
  PacketDelivery& delivery_;
  std::vector<uint8_t> area_;
  size_t readPos_ = 0;
  size_t unread_ = 0;
  std::vector<uint8_t> assembly_;
  size_t fill_ = 0;
  bool inFrame_ = false;
  uint32_t frameLength_ = 0;
  uint8_t expectedDigit_ = 0;
  std::vector<uint8_t> decoded_;
  std::vector<uint8_t> scramble_;
  // This poll's deliveries, dropped frames of length 0, armour packets cut
  // short and scrambled payloads without a sequence byte.
  int delivered_ = 0;
  int emptyFrames_ = 0;
  int cutGroups_ = 0;
  int unsequenced_ = 0;
};
