/*
 * TouchPacket switches on the packet's opcode and casts the packet to the class registered for it.
 * It then adds every byte of that class's blocks, pointer-and-length fields and fixed text buffers
 * into a TouchResult. Text buffers are read only up to their terminator and never past their
 * declared size. A missing terminator is reported instead of being read past.
 */
#pragma once
// Reads every byte that a parsed packet points to or holds as text, the way
// its users would, so that a block or string that reaches outside its payload
// or buffer shows up under ASan. Shared by the tests and the fuzz target.
#include <cstdint>
#include <cstring>

#include "packet/AllPackets.h"

// sum totals every byte read, giving the reads a result; stringsTerminated turns false as soon as
// any fixed text field fills its whole buffer without a zero.
struct TouchResult {
  uint32_t sum = 0;
  bool stringsTerminated = true;
};

inline TouchResult TouchPacket(server_pck* packet) {
  TouchResult r;
  // With n of 0 the loop reads nothing, so an empty field's data pointer is never dereferenced.
  auto bytes = [&](const uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) r.sum += d[i];
  };
  auto block = [&](const pck_block& b) { bytes(b.data, b.length); };
  // strnlen stops at capacity. n == capacity means the buffer holds no zero, for example an 8-byte
  // field with 8 nonzero bytes, and then only those 8 bytes are summed.
  auto text = [&](const uint8_t* s, size_t capacity) {
    size_t n = strnlen(reinterpret_cast<const char*>(s), capacity);
    if (n == capacity) r.stringsTerminated = false;
    bytes(s, static_cast<uint32_t>(n));
  };
// The macro takes sizeof of the field, so it gives the real capacity only for array members. It
// relies on a local p of the matching class in each case.
#define TEXT(field) text(p->field, sizeof p->field)
  switch (packet->GetOpcode()) {
    case ServerOp::SMap: {
      auto* p = dynamic_cast<SMap*>(packet);
      bytes(p->cells, p->cellBytes);
      break;
    }
    case ServerOp::SDrawObjects: {
      auto* p = dynamic_cast<SDrawObjects*>(packet);
      // NextObject advances the packet's own object cursor, so this loop leaves it at the end of
      // the object list.
      SDrawObjects::Object o;
      while (p->NextObject(o)) r.sum += o.id + o.sprite + static_cast<uint32_t>(o.creatureByte);
      break;
    }
    case ServerOp::SSay: { auto* p = dynamic_cast<SSay*>(packet); TEXT(text); break; }
    case ServerOp::SFieldMap: {
      auto* p = dynamic_cast<SFieldMap*>(packet);
      TEXT(name);
      // Only the first count destinations are read, as count is the number the parser filled.
      for (uint32_t i = 0; i < p->count; ++i) block(p->destinations[i].name);
      break;
    }
    case ServerOp::SDrawHumanObjects: { auto* p = dynamic_cast<SDrawHumanObjects*>(packet); TEXT(name); break; }
    case ServerOp::SMapPart: { block(dynamic_cast<SMapPart*>(packet)->cells); break; }
    case ServerOp::SAddInventory: { auto* p = dynamic_cast<SAddInventory*>(packet); TEXT(name); break; }
    case ServerOp::SAddSpell: { auto* p = dynamic_cast<SAddSpell*>(packet); TEXT(name); TEXT(prompt); break; }
    case ServerOp::SAddSkill: { auto* p = dynamic_cast<SAddSkill*>(packet); TEXT(name); break; }
    case ServerOp::SAddEquip: { auto* p = dynamic_cast<SAddEquip*>(packet); TEXT(name); break; }
    case ServerOp::SSelfLook: {
      auto* p = dynamic_cast<SSelfLook*>(packet);
      TEXT(clanTitle); TEXT(title); TEXT(groupText); TEXT(className); TEXT(clanName);
      // Deeds are read up to deedsCount, and each has two fixed text buffers.
      for (uint32_t i = 0; i < p->deedsCount; ++i) { TEXT(deeds[i].key); TEXT(deeds[i].text); }
      break;
    }
    case ServerOp::SManual: {
      auto* p = dynamic_cast<SManual*>(packet);
      block(p->name); block(p->description); block(p->ingredients);
      break;
    }
    case ServerOp::STransferServer: { auto* p = dynamic_cast<STransferServer*>(packet); TEXT(text); break; }
    // Here the text is a pointer and length into the payload rather than a copied buffer, so it is
    // read as raw bytes.
    case ServerOp::SMessage: { auto* p = dynamic_cast<SMessage*>(packet); bytes(p->text, p->length); break; }
    case ServerOp::SExchange: { auto* p = dynamic_cast<SExchange*>(packet); TEXT(partnerName); TEXT(text); break; }
    case ServerOp::SBounce: { auto* p = dynamic_cast<SBounce*>(packet); bytes(p->packet, p->length); break; }
    case ServerOp::SMulti: { auto* p = dynamic_cast<SMulti*>(packet); bytes(p->data, p->length); break; }
    case ServerOp::SAdvertisement: { auto* p = dynamic_cast<SAdvertisement*>(packet); bytes(p->data, p->length); break; }
    case ServerOp::SStipulation: { auto* p = dynamic_cast<SStipulation*>(packet); bytes(p->text, p->length); break; }
    case ServerOp::SWebBoard: {
      auto* p = dynamic_cast<SWebBoard*>(packet);
      TEXT(address); TEXT(secondText); TEXT(queryText);
      break;
    }
    case ServerOp::SGroup: { auto* p = dynamic_cast<SGroup*>(packet); TEXT(name); break; }
    case ServerOp::SBrowser: {
      auto* p = dynamic_cast<SBrowser*>(packet);
      bytes(p->address, p->addressLength); bytes(p->text, p->textLength); TEXT(templateText);
      break;
    }
    case ServerOp::SFamilyName: { auto* p = dynamic_cast<SFamilyName*>(packet); TEXT(text); break; }
    // An opcode with no case leaves the result at a zero sum with stringsTerminated true.
    default: break;
  }
#undef TEXT
  return r;
}
