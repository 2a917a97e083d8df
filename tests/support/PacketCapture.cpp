/*
 * Implements the packet capture. Construction swaps it in as the server packet sink, and
 * destruction restores the sink it replaced. Each delivered packet is copied, then parsed by the
 * factory and checked for truncation and, for draw packets, for its record count. The accessors
 * read only the stored copies, and they decode 0x07 and 0x0E packets straight from the bytes.
 */
#include "support/PacketCapture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "packet/SDrawObjects.h"

// The sink this one replaces is restored on destruction, so nested captures unwind in reverse
// order.
PacketCapture::PacketCapture() : previous_(SetServerPacketSink(this)) {}

PacketCapture::PacketCapture(NotInstalled) : installed_(false), previous_(nullptr) {}

PacketCapture::~PacketCapture() {
  if (installed_) SetServerPacketSink(previous_);
}

void PacketCapture::OnServerPacket(const uint8_t* bytes, uint32_t length) {
  packets.emplace_back(bytes, bytes + length);
  // The first byte picks the class; the factory returns null for opcodes without one, and such
  // packets are only stored.
  server_pck* parsed = factory_.Create(bytes[0], bytes, length);
  if (!parsed) return;
  if (auto* draw = dynamic_cast<SDrawObjects*>(parsed)) {
    SDrawObjects::Object o;
    uint32_t records = 0;
    while (draw->NextObject(o)) ++records;
    EXPECT_EQ(records, draw->count) << ToHex(packets.back());
  }
  EXPECT_FALSE(parsed->IsTruncated()) << "truncated: " << ToHex(packets.back());
  factory_.Release(parsed);
}

std::string PacketCapture::ToHex(const std::vector<uint8_t>& bytes) {
  std::string out;
  char b[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The first byte gets no leading blank; 4 chars fit a blank, two digits and the terminator.
    std::snprintf(b, sizeof b, i ? " %02x" : "%02x", bytes[i]);
    out += b;
  }
  return out;
}

std::string PacketCapture::Hex(size_t i) const { return i < packets.size() ? ToHex(packets[i]) : std::string(); }

std::vector<std::string> PacketCapture::Hexes() const {
  std::vector<std::string> out;
  for (const auto& p : packets) out.push_back(ToHex(p));
  return out;
}

std::vector<int> PacketCapture::Opcodes() const {
  std::vector<int> out;
  // An empty packet shows as -1 so that it cannot be taken for opcode 0.
  for (const auto& p : packets) out.push_back(p.empty() ? -1 : p[0]);
  return out;
}

namespace {
// Big-endian: 00 00 01 02 reads as 258.
uint32_t U32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }
}  // namespace

std::vector<uint32_t> PacketCapture::DrawnIds() const {
  std::vector<uint32_t> out;
  for (const auto& p : packets) {
    if (p.size() < 3 || p[0] != 0x07) continue;
    // The record count is bytes 1 and 2, high byte first.
    const size_t count = size_t{p[1]} << 8 | p[2];
    size_t at = 3;
    // A record has its id at offset 4 and its sprite at 8 and 9; creature sprites make it 14
    // bytes, others 13. Two plain records need 3 + 13 + 13 = 29 bytes, and the walk stops at any
    // record that would run past the end.
    for (size_t i = 0; i < count && at + 13 <= p.size(); ++i) {
      out.push_back(U32(&p[at + 4]));
      const uint32_t sprite = uint32_t{p[at + 8]} << 8 | p[at + 9];
      at += SDrawObjects::IsCreatureSprite(sprite) ? 14 : 13;
    }
  }
  return out;
}

std::vector<uint32_t> PacketCapture::RemovedIds() const {
  std::vector<uint32_t> out;
  for (const auto& p : packets)
    if (p.size() == 5 && p[0] == 0x0E) out.push_back(U32(&p[1]));
  return out;
}
