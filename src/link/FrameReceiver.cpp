// The receiving half of the wire framing: the receive area, the binary frame
// state machine, the armour assembler and decoder, and raw delivery.
#include "link/FrameReceiver.h"

#include "link/LinkLog.h"
#include "link/PayloadCrypt.h"

namespace {

// Group characters are decoded by subtracting this value. Digits and ':' lie below it, so line
// headers are never read as group characters.
constexpr uint8_t kFrameReceiverArmourBase = 59;  // ';'
// The assembly's fill count stops here; further bytes overwrite the last
// position.
constexpr size_t kFrameReceiverMaxFill = 65535;

}  // namespace

// Each buffer that holds a payload has one byte more than kAssemblySize, so the 0 promised to
// PacketDelivery fits after a payload that fills it.
FrameReceiver::FrameReceiver(PayloadCrypt& crypt, PacketDelivery& delivery)
    : crypt_(crypt),
      delivery_(delivery),
      area_(kReceiveAreaSize),
      assembly_(kAssemblySize + 1),
      decoded_(kAssemblySize + 1),
      scramble_(kAssemblySize + 1) {}

// The per-poll counters are left alone because Poll clears them itself.
void FrameReceiver::Reset() {
  readPos_ = 0;
  unread_ = 0;
  fill_ = 0;
  frameLength_ = 0;
  inFrame_ = false;
  expectedDigit_ = 0;
}

bool FrameReceiver::Poll(ByteSource& source, bool textMode, bool raw) {
  if (raw) {
    // Raw bytes bypass the receive area and the framing state alike.
    uint8_t chunk[kRawChunk + 1];
    size_t got = 0;
    const ByteSource::Status status = source.Read(chunk, kRawChunk, &got);
    if (status == ByteSource::Status::Closed) return false;
    if (status == ByteSource::Status::Bytes && got > 0) {
      if (got > kRawChunk) got = kRawChunk;
      chunk[got] = 0;
      delivery_.DeliverText(chunk, static_cast<int32_t>(got));
    }
    return true;
  }
  delivered_ = 0;
  emptyFrames_ = 0;
  cutGroups_ = 0;
  unsequenced_ = 0;
  const bool open = PollFramed(source, textMode);
  // One line per kind and poll: a peer sending garbage cannot fill the log
  // at the rate it sends packets.
  if (emptyFrames_ > 0) LinkLog("%d binary frame(s) of length 0 are dropped", emptyFrames_);
  if (cutGroups_ > 0) LinkLog("%d armour packet(s) end in a cut group; they are marked bad", cutGroups_);
  if (unsequenced_ > 0) LinkLog("%d scrambled payload(s) are dropped: they have no sequence byte", unsequenced_);
  return open;
}

bool FrameReceiver::PollFramed(ByteSource& source, bool textMode) {
  for (int reads = 0;;) {
    if (delivered_ >= kDeliveriesPerPoll) return true;
    if (unread_ == 0) {
      // Checked only when the area is empty, so a poll ends before a seventeenth read, and bytes
      // already in the area are taken first.
      if (reads++ == kReadsPerPoll) return true;
      size_t got = 0;
      const ByteSource::Status status = source.Read(area_.data(), area_.size(), &got);
      if (status == ByteSource::Status::Closed) return false;
      if (status != ByteSource::Status::Bytes || got == 0) return true;
      readPos_ = 0;
      unread_ = got < area_.size() ? got : area_.size();
    }
    const uint8_t byte = area_[readPos_++];
    --unread_;
    if (textMode) {
      TakeArmourByte(byte);
    } else {
      TakeBinaryByte(byte);
    }
  }
}

// A frame is one marker byte of any value, then two length bytes with the high byte first, then
// that many payload bytes. For 0xAA 0x00 0x03, the third payload byte after them completes the
// frame. fill_ counts the length and payload bytes taken.
void FrameReceiver::TakeBinaryByte(uint8_t byte) {
  if (!inFrame_) {
    // Any byte starts a frame: there is no resynchronisation on the marker.
    inFrame_ = true;
    fill_ = 0;
    frameLength_ = 0;
    return;
  }
  if (fill_ == 0) {
    frameLength_ = uint32_t{byte} << 8;
    fill_ = 1;
    return;
  }
  if (fill_ == 1) {
    frameLength_ |= byte;
    fill_ = 2;
    if (frameLength_ == 0) {
      ++emptyFrames_;
      inFrame_ = false;
      fill_ = 0;
    }
    return;
  }
  const size_t at = fill_ - 2;  // below frameLength_ <= 65535
  assembly_[at] = byte;
  ++fill_;
  if (at + 1 == frameLength_) {
    assembly_[frameLength_] = 0;
    inFrame_ = false;
    fill_ = 0;
    Deliver(assembly_.data(), static_cast<int32_t>(frameLength_), IsPlainBinaryOpcode(assembly_[0]));
  }
}

// '*' starts a packet and discards any partial one. Continuation lines are stored with their '+',
// header, ',' and line feed, which DecodeArmour skips or reads as headers, so every line up to '.'
// forms one packet.
void FrameReceiver::TakeArmourByte(uint8_t byte) {
  if (byte == '*') {
    inFrame_ = true;
    fill_ = 0;
    return;
  }
  if (!inFrame_) return;
  if (byte == '.') {
    inFrame_ = false;
    // A full assembly takes the '.' in its last position.
    if (fill_ == kFrameReceiverMaxFill) --fill_;
    DecodeArmour();
    fill_ = 0;
    return;
  }
  if ((byte >= 0x21 && byte <= 0x7A) || byte == '\n') {
    if (fill_ < kFrameReceiverMaxFill) {
      assembly_[fill_++] = byte;
    } else {
      assembly_[kFrameReceiverMaxFill - 1] = byte;
    }
  }
}

// A digit followed by a count from '1' to ':' is a line header, and four characters from ';' to
// 0x7F give three bytes. For "*03" with three groups and '.', digit 0 matches, and the claimed 3
// groups equal 9 / 3.
void FrameReceiver::DecodeArmour() {
  const uint8_t* text = assembly_.data();
  const size_t end = fill_;
  size_t decoded = 0;
  int64_t groupTotal = 0;
  bool bad = false;
  size_t i = 0;
  while (i < end) {
    const uint8_t c = text[i];
    if (c >= '0' && c <= '9') {
      const bool countFollows = i + 1 < end && text[i + 1] >= '1' && text[i + 1] <= ':';
      if (!countFollows) {
        bad = true;
        ++i;
        continue;
      }
      const uint8_t digit = static_cast<uint8_t>(c - '0');
      if (digit != expectedDigit_) bad = true;
      // The expectation follows the received digit, not the old expectation, so a missed line
      // marks one packet bad and the next one in order is accepted again. It carries over across
      // packets.
      expectedDigit_ = static_cast<uint8_t>((digit + 1) % 10);
      groupTotal += text[i + 1] - '0';
      i += 2;
      continue;
    }
    if (c < kFrameReceiverArmourBase || c > 0x7F) {
      ++i;
      continue;
    }
    if (end - i < 4) {
      // The '.' cut the last group short: only whole groups count.
      ++cutGroups_;
      bad = true;
      break;
    }
    const uint32_t v0 = text[i] - kFrameReceiverArmourBase;
    const uint32_t v1 = text[i + 1] - kFrameReceiverArmourBase;
    const uint32_t v2 = text[i + 2] - kFrameReceiverArmourBase;
    const uint32_t v3 = text[i + 3] - kFrameReceiverArmourBase;
    i += 4;
    if (decoded + 3 > kAssemblySize) break;  // cannot happen: 4 characters give 3 bytes
    decoded_[decoded++] = static_cast<uint8_t>((v0 << 2) | (v1 >> 4));
    decoded_[decoded++] = static_cast<uint8_t>((v1 << 4) | (v2 >> 2));
    decoded_[decoded++] = static_cast<uint8_t>((v2 << 6) | v3);
  }
  if (groupTotal != static_cast<int64_t>(decoded / 3)) bad = true;
  // An assembly with no whole group delivers nothing, yet its headers have already advanced the
  // expected digit.
  if (decoded == 0) return;
  // A bad packet keeps its bytes but gets opcode 0, which IsPlainArmourOpcode counts as plain, so
  // it is delivered without descrambling.
  if (bad) decoded_[0] = 0;
  decoded_[decoded] = 0;
  Deliver(decoded_.data(), static_cast<int32_t>(decoded), IsPlainArmourOpcode(decoded_[0]));
}

void FrameReceiver::Deliver(const uint8_t* data, int32_t n, bool plain) {
  // Counted before descrambling, so a dropped payload still uses up one of the poll's
  // kDeliveriesPerPoll.
  ++delivered_;
  if (plain) {
    delivery_.DeliverPacket(data, n);
    return;
  }
  const int32_t m = crypt_.DecodePayload(data, n, scramble_.data());
  if (m < 0) {
    ++unsequenced_;
    return;
  }
  delivery_.DeliverPacket(scramble_.data(), m);
}
