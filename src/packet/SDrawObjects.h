#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// Items and creatures entering the view; the records are walked with NextObject.
class SDrawObjects : public server_pck {
  DECLARE_SERVER_PCK(SDrawObjects)

  // Sprites of creatures carry one more byte.
  static constexpr uint16_t kFirstCreatureSprite = 0x4000;
  static constexpr uint16_t kLastCreatureSprite = 0x7FFF;

  struct Object {
    int32_t y = 0;
    int32_t x = 0;
    uint32_t id = 0;
    uint16_t sprite = 0;
    uint8_t byteA = 0;
    uint8_t direction = 0;
    uint8_t byteC = 0;
    int32_t creatureByte = 0;  // written only for creature sprites
  };

  static bool IsCreatureSprite(uint32_t sprite) {
    return sprite >= kFirstCreatureSprite && sprite <= kLastCreatureSprite;
  }

  void Rewind();
  // The next complete record; false when all count records were read or the
  // payload ends first (the packet is then marked truncated).
  bool NextObject(Object& out);

  uint32_t count = 0;

 private:
  pck_reader records_;
  uint32_t next_ = 0;
};
