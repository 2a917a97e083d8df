/*
 * Reads a human record that forks on the head value. After position, direction and id, the
 * creature form holds a picture and nine skipped bytes, while the human form holds a packed body
 * byte and the worn items. Both forms end with the name, and DecodeBody unpacks the body byte.
 */
#include "packet/SDrawHumanObjects.h"

IMPLEMENT_SERVER_PCK(SDrawHumanObjects)

void SDrawHumanObjects::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  // These are defaults for the creature form, which reads neither showFlag nor the body byte; in
  // that form the other look fields keep their earlier values.
  showFlag = 1;
  look.figureFlag = 0;
  x = reader.ReadU16();
  y = reader.ReadU16();
  direction = reader.ReadU8();
  objectId = reader.ReadU32();
  look.head = reader.ReadU16();
  if (look.head == kCreatureForm) {
    creaturePicture = reader.ReadU16();
    reader.Skip(9);
    look.lastByte = 0;
  } else {
    DecodeBody(reader.ReadU8());
    look.armor = reader.ReadU16();
    look.boots = reader.ReadU8();
    look.armor2 = reader.ReadU16();
    look.shield = reader.ReadU8();
    look.weapon = reader.ReadU8();
    look.headColor = reader.ReadU8();
    look.bootsColor = reader.ReadU8();
    look.cape = reader.ReadU8();
    showFlag = reader.ReadU8();
    look.lastByte = reader.ReadU8();
    look.unused = 0;
  }
  nameLength = reader.ReadString8(name);
}

void SDrawHumanObjects::DecodeBody(uint8_t body) {
  // High nibble: figure number and flag. 0 to 7 pair up the figures, the
  // others stand for themselves.
  struct Figure {
    uint8_t number;
    uint8_t flag;
  };
  static constexpr Figure kFigures[8] = {{0, 0}, {1, 0}, {1, 1}, {2, 0},
                                         {2, 1}, {3, 0}, {3, 1}, {4, 0}};
  uint8_t nibble = body >> 4;
  // E.g. 0x35 gives figure 2, flag 1 and colour 5; 0xA0 gives figure 10, flag 0 and no colour.
  Figure f = nibble < 8 ? kFigures[nibble] : Figure{nibble, 0};
  look.figure = f.number;
  look.figureFlag = f.flag;
  look.bodyColor = body & 0x0F;
  look.hasBodyColor = look.bodyColor != 0 ? 1 : 0;
}
