#pragma once
#include <cstdint>
#include <vector>

#include "core/TimerHandler.h"

// The hold queue for requests that must not reach the server before the map
// has been drawn (server-table requests, the player's profile request). While
// the direct-send flag is clear they are stored; a timer every 3,000 ms sends
// everything stored, in order, once the flag is set.
class SpecialPacketManager : public TimerHandler {
  DECLARE_CLASSINFO()

 public:
  static constexpr int32_t kBlockBytes = 1024;
  static constexpr uint32_t kTimerId = 0;
  static constexpr uint32_t kInterval = 3000;

  // Clears the direct-send flag; makes the instance when there is none.
  static void Create();
  static void Destroy();
  static void SetDirectSend(uint8_t on) { directSend_ = on; }
  static uint8_t GetDirectSend() { return directSend_; }
  // Entry point of held requests: held while the flag is clear, else (or
  // when the packet is too long to hold, or there is no instance) sent at
  // once. Always 1.
  static int32_t Send(const uint8_t* data, int32_t length);

  static SpecialPacketManager* GetInstance() { return instance_; }

  SpecialPacketManager();
  ~SpecialPacketManager() override;

  bool Hold(const uint8_t* data, int32_t length);
  // Stores a packet; false when it is too long to be held.
  bool Queue(const uint8_t* data, int32_t length);
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  // Sends and drops everything stored.
  void Flush();

  // For inspection.
  size_t HeldCount() const { return packets_.size(); }
  size_t BlockCount() const { return blocks_.size(); }
  int32_t BlockUsed(size_t i) const { return i < blocks_.size() ? blocks_[i].used : 0; }
  // Which block holds held packet i (-1 when there is none).
  int32_t BlockOf(size_t i) const;

 private:
  struct Block {
    uint8_t* buffer;
    int32_t capacity;
    int32_t used;
  };
  struct Held {
    const uint8_t* data;
    int32_t length;
  };

  static void FreeBlocks(std::vector<Block>& blocks);

  std::vector<Block> blocks_;
  std::vector<Held> packets_;
  uint8_t hasPackets_ = 0;

  static inline SpecialPacketManager* instance_ = nullptr;
  static inline uint8_t directSend_ = 0;
};

// Builds the profile request (client opcode 0x2D) and offers it to the hold queue.
void SendSelfLookRequest();
// Sends through the link at once, bypassing the hold queue.
void SendPacketDirect(const uint8_t* data, int32_t length);
