// The sending half of the wire framing: scrambling choice, binary frames and
// armour lines.
#include "link/FrameSender.h"

#include <cstring>

#include "link/LinkLog.h"
#include "link/PacketField.h"
#include "link/PayloadCrypt.h"

namespace {

constexpr size_t kFrameSenderBufferSize = 65536;
// Marker, two length bytes, payload, and the 0 PacketPutU16 leaves behind.
constexpr size_t kFrameSenderFrameSize = 3 + kFrameSenderBufferSize + 1;

// The armour's six-bit characters start at ';'.
constexpr uint8_t kArmourBase = 59;

// Appends the group of the n (1 to 3) bytes at b, padded with zero bits.
void AppendArmourGroup(const uint8_t* b, int32_t n, uint8_t* out) {
  // Splits up to three bytes into four six-bit values offset by ';', so each character lies in ';'
  // to 'z': the single byte 0x41 gives "KK;;". The receiver decodes every group as three bytes, so
  // padding arrives as trailing zero bytes.
  const uint32_t b0 = b[0];
  const uint32_t b1 = n > 1 ? b[1] : 0;
  const uint32_t b2 = n > 2 ? b[2] : 0;
  out[0] = static_cast<uint8_t>((b0 >> 2) + kArmourBase);
  out[1] = static_cast<uint8_t>(((b0 & 3) << 4) + (b1 >> 4) + kArmourBase);
  out[2] = n > 1 ? static_cast<uint8_t>(((b1 & 15) << 2) + (b2 >> 6) + kArmourBase) : kArmourBase;
  out[3] = n > 2 ? static_cast<uint8_t>((b2 & 63) + kArmourBase) : kArmourBase;
}

}  // namespace

FrameSender::FrameSender(PayloadCrypt& crypt, ByteSink& sink)
    : crypt_(crypt), sink_(sink), scramble_(kFrameSenderBufferSize), frame_(kFrameSenderFrameSize) {}

FrameSender::Result FrameSender::Send(const uint8_t* payload, int32_t length, bool textMode) {
  // Refused means nothing was written. Failed means the sink rejected a write.
  if (!payload || length <= 0) return Result::Refused;
  const uint8_t* data = payload;
  int32_t n = length;
  if (!IsPlainClientOpcode(payload[0])) {
    n = crypt_.EncodePayload(payload, length, scramble_.data());
    if (n < 0) {
      LinkLog("a packet of %d bytes is too long to send; it is dropped", static_cast<int>(length));
      return Result::Refused;
    }
    data = scramble_.data();
  } else if (length > 65535) {
    LinkLog("a packet of %d bytes is too long to send; it is dropped", static_cast<int>(length));
    return Result::Refused;
  }
  const bool sent = textMode ? SendArmour(data, n) : SendBinary(data, n);
  return sent ? Result::Sent : Result::Failed;
}

bool FrameSender::SendBinary(const uint8_t* data, int32_t n) {
  // The receiver takes any first byte as the marker and reads the next two as the length, high
  // byte first.
  frame_[0] = 0xAA;
  PacketPutU16(static_cast<uint16_t>(n), frame_.data() + 1);
  std::memcpy(frame_.data() + 3, data, static_cast<size_t>(n));
  return sink_.Write(frame_.data(), static_cast<size_t>(n) + 3);
}

bool FrameSender::SendArmour(const uint8_t* data, int32_t n) {
  constexpr int32_t kBytesPerLine = 3 * kGroupsPerLine;
  // Each line carries at most kGroupsPerLine groups. The first line starts with '*' and later ones
  // with '+', and only the last ends with '.'. For 5 bytes on one line: '*', the counter digit,
  // '2', eight group characters, '.', and a line feed.
  for (int32_t start = 0; start < n; start += kBytesPerLine) {
    const int32_t take = n - start < kBytesPerLine ? n - start : kBytesPerLine;
    const int32_t groups = (take + 2) / 3;
    uint8_t line[3 + 4 * kGroupsPerLine + 2];
    line[0] = start == 0 ? '*' : '+';
    line[1] = static_cast<uint8_t>('0' + lineCounter_);
    line[2] = static_cast<uint8_t>('0' + groups);
    // The counter runs across packets, matching the receiver's expected digit, and it advances
    // even if the write below fails.
    lineCounter_ = static_cast<uint8_t>((lineCounter_ + 1) % 10);
    size_t at = 3;
    for (int32_t g = 0; g < groups; ++g) {
      const int32_t offset = start + 3 * g;
      const int32_t left = take - 3 * g;
      AppendArmourGroup(data + offset, left < 3 ? left : 3, line + at);
      at += 4;
    }
    const bool last = start + take >= n;
    line[at++] = last ? '.' : ',';
    line[at++] = '\n';
    if (!sink_.Write(line, at)) return false;
  }
  return true;
}
