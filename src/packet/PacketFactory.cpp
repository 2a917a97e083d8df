// The server packet registry: every parsed packet class by opcode, and the
// one idle object per opcode kept for reuse.
#include "packet/PacketFactory.h"

#include <utility>

#include "packet/AllPackets.h"
#include "packet/PacketList.h"

const ClassInfo server_pck_factory::classInfo{nullptr, &LObject::classInfo};

server_pck_factory::server_pck_factory() : ClassFactory<server_pck>(kSlots) {
#define QV_REGISTER(op, name) Register(op, &name::classInfo);
  QV_SERVER_PACKETS(QV_REGISTER)
#undef QV_REGISTER
}

server_pck_factory::~server_pck_factory() {
  for (server_pck*& p : cache_) {
    delete p;
    p = nullptr;
  }
}

server_pck* server_pck_factory::Create(uint32_t opcode, const uint8_t* payload, uint32_t length) {
  // The opcode is the payload's first byte; an empty payload carries nothing to parse.
  if (!payload || length == 0) return nullptr;
  server_pck* packet = nullptr;
  if (opcode < kSlots) std::swap(packet, cache_[opcode]);
  if (!packet) {
    const ClassInfo* record = Lookup(opcode);
    if (!record) return nullptr;
    LObject* object = record->CreateInstance();
    packet = dynamic_cast<server_pck*>(object);
    if (!packet) {
      delete object;
      return nullptr;
    }
  }
  pck_reader reader(payload, length);
  reader.SetPosition(1);
  packet->Read(reader, payload, length);
  packet->SetTruncated(reader.Overrun());
  return packet;
}

void server_pck_factory::Release(server_pck* packet) {
  if (!packet) return;
  uint32_t opcode = packet->GetOpcode();
  if (opcode < kSlots && !cache_[opcode]) {
    packet->Reset();
    cache_[opcode] = packet;
  } else {
    delete packet;
  }
}
