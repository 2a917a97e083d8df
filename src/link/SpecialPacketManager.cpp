/*
 * Holds requests back until the direct-send flag is set. Send goes through Hold. With the flag
 * set, the bytes leave at once; otherwise Queue copies them, followed by a 0, into a 1,024-byte
 * block and records where they lie, in arrival order. A repeating timer flushes that list while
 * the flag is set. The instance and the flag are static, so the static calls need no object
 * pointer.
 */
#include "link/SpecialPacketManager.h"

#include <cstring>
#include <limits>

#include "core/memoryman.h"
#include "link/PacketField.h"
#include "link/Socket.h"

const ClassInfo SpecialPacketManager::classInfo{nullptr, &LObject::classInfo};

void SendPacketDirect(const uint8_t* data, int32_t length) {
  Socket* link = Socket::GetLink();
  if (!link || !data || length < 0 || length > std::numeric_limits<int16_t>::max()) return;
  link->SendPacket(data, static_cast<int16_t>(length));
}

void SendSelfLookRequest() {
  uint8_t packet[2];
  PacketPutU8(0x2D, packet);
  SpecialPacketManager::Send(packet, 1);
}

void SpecialPacketManager::Create() {
  directSend_ = 0;
  // The constructor stores itself in instance_, so the new object needs no owner here.
  if (!GetInstance()) new SpecialPacketManager;
}

void SpecialPacketManager::Destroy() { delete GetInstance(); }

int32_t SpecialPacketManager::Send(const uint8_t* data, int32_t length) {
  SpecialPacketManager* self = GetInstance();
  // Without an instance, or when Queue refuses the packet, the bytes go out at once.
  if (!self || !self->Hold(data, length)) SendPacketDirect(data, length);
  return 1;
}

SpecialPacketManager::SpecialPacketManager() {
  instance_ = this;
  SetTimer(kTimerId, kInterval, kInterval, 0);
}

SpecialPacketManager::~SpecialPacketManager() {
  FreeBlocks(blocks_);
  packets_.clear();
  KillAllTimers();
  if (instance_ == this) instance_ = nullptr;
}

bool SpecialPacketManager::Hold(const uint8_t* data, int32_t length) {
  if (directSend_) {
    SendPacketDirect(data, length);
    return true;
  }
  return Queue(data, length);
}

bool SpecialPacketManager::Queue(const uint8_t* data, int32_t length) {
  // Each packet takes length + 1 bytes with its 0, and that must stay below a block: 1,022 bytes
  // fit, but 1,023 give false.
  if (!data || length < 0 || length + 1 >= kBlockBytes) return false;
  Block* block = nullptr;
  for (Block& b : blocks_) {
    if (b.capacity - b.used >= length + 1) {
      block = &b;
      break;
    }
  }
  // Growing blocks_ moves the Block records but not their buffers, so earlier Held pointers stay
  // valid.
  if (!block) {
    auto* buffer = static_cast<uint8_t*>(MemoryMan::Alloc(kBlockBytes));
    blocks_.push_back(Block{buffer, kBlockBytes, 0});
    block = &blocks_.back();
  }
  uint8_t* dst = block->buffer + block->used;
  std::memcpy(dst, data, static_cast<size_t>(length));
  dst[length] = 0;
  block->used += length + 1;
  packets_.push_back(Held{dst, length});
  hasPackets_ = 1;
  return true;
}

bool SpecialPacketManager::OnTimer(uint32_t id, uintptr_t a, uintptr_t) {
  if (id != kTimerId) return false;
  // The value given as the timer argument comes back as a and arms the next pass with the same
  // period.
  SetTimer(kTimerId, static_cast<uint32_t>(a), a, 0);
  if (directSend_) Flush();
  return true;
}

void SpecialPacketManager::Flush() {
  if (!hasPackets_) return;
  // Sending may run the in-process server, which may offer new requests
  // while the old ones go out: they land in fresh storage, never in the lists
  // being walked here.
  std::vector<Held> packets;
  std::vector<Block> blocks;
  packets.swap(packets_);
  blocks.swap(blocks_);
  hasPackets_ = 0;
  for (const Held& h : packets) SendPacketDirect(h.data, h.length);
  FreeBlocks(blocks);
  // Requests offered while sending went into the emptied lists and wait for the next pass.
  if (!packets_.empty()) hasPackets_ = 1;
}

int32_t SpecialPacketManager::BlockOf(size_t i) const {
  if (i >= packets_.size()) return -1;
  for (size_t b = 0; b < blocks_.size(); ++b) {
    auto start = reinterpret_cast<uintptr_t>(blocks_[b].buffer);
    auto p = reinterpret_cast<uintptr_t>(packets_[i].data);
    if (p >= start && p - start < static_cast<uintptr_t>(blocks_[b].capacity))
      return static_cast<int32_t>(b);
  }
  return -1;
}


void SpecialPacketManager::FreeBlocks(std::vector<Block>& blocks) {
  for (Block& b : blocks) MemoryMan::Free(b.buffer);
  blocks.clear();
}
