#pragma once
#include <cstdint>

#include "packet/Packet.h"
#include "packet/PacketList.h"

// A human enters the view or changes. A head of 0xFFFF selects the creature form.
class SDrawHumanObjects : public server_pck {
  DECLARE_SERVER_PCK(SDrawHumanObjects)

  static constexpr uint16_t kCreatureForm = 0xFFFF;

  // Kept together so that the human pane copies it as one record.
  struct Appearance {
    uint8_t figureFlag = 0;
    uint16_t head = 0;
    uint8_t headColor = 0;
    uint16_t figure = 0;
    uint16_t armor = 0;
    uint16_t boots = 0;
    uint8_t bootsColor = 0;
    uint16_t hasBodyColor = 0;
    uint8_t bodyColor = 0;
    uint16_t armor2 = 0;
    uint16_t unused = 0;
    uint16_t weapon = 0;
    uint16_t cape = 0;
    uint16_t shield = 0;
    uint8_t lastByte = 0;
  };

  bool IsCreatureForm() const { return look.head == kCreatureForm; }

  Appearance look;
  uint32_t nameLength = 0;
  uint8_t name[256] = {};
  uint8_t direction = 0;
  uint32_t objectId = 0;
  int32_t y = 0;
  int32_t x = 0;
  uint32_t showFlag = 0;
  uint16_t creaturePicture = 0;  // creature form

 private:
  void DecodeBody(uint8_t body);
};
