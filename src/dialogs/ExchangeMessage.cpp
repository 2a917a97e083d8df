// The trade's packets.
#include "dialogs/ExchangeMessage.h"

#include "link/PacketField.h"
#include "link/Socket.h"
#include "packet/Opcodes.h"
#include "packet/Packet.h"
#include "packet/SExchange.h"
#include "world/WorldLog.h"

// Turns the server's trade packet into an ExchangeMessage and builds the client's trade requests.
// Reading is all or nothing. A payload with another opcode gives kNotExchange. One that ends
// before its type's fields gives kShort, logs a warning and leaves out untouched. Only a complete
// read fills out. Each request starts with a six-byte head (opcode, request code, partner id) and
// goes out through the current link; with no link nothing is sent.
ExchangeRead ReadExchangeMessage(const uint8_t* payload, uint32_t length, ExchangeMessage* out) {
  if (!payload || length == 0 || payload[0] != SExchange::kOpcode) return ExchangeRead::kNotExchange;
  SExchange packet;
  pck_reader reader(payload, length);
  reader.SetPosition(1);
  // Position 1 skips the opcode byte already checked.
  packet.Read(reader, payload, length);
  if (reader.Overrun()) {
    WorldLog(WorldLogLevel::Warning, "trade packet of type %d ends after %u bytes; ignored",
             length > 1 ? payload[1] : -1, length);
    return ExchangeRead::kShort;
  }
  ExchangeMessage m;
  m.type = packet.exchangeType;
  if (m.type == 0) {
    m.partnerId = packet.partnerId;
    m.text = reinterpret_cast<const char*>(packet.partnerName);
  } else if (m.type <= 5) {
    m.byte1 = packet.byte1;
    m.key = packet.byte2;
    m.icon = packet.value;
    m.amount = packet.amount;
    // Only types 2, 4 and 5 carry text; types 1 and 3 leave it empty.
    if (m.type == 2 || m.type >= 4) m.text = reinterpret_cast<const char*>(packet.text);
  }
  *out = std::move(m);
  return ExchangeRead::kRead;
}

namespace exchange_request {
namespace {

void ExchangeSend(const uint8_t* bytes, int16_t length) {
  if (Socket* link = Socket::GetLink()) link->SendPacket(bytes, length);
}

// The opcode, the request and the partner, the head of every request.
void ExchangeHead(uint8_t* packet, uint8_t request, uint32_t partnerId) {
  PacketPutU8(ClientOp::Exchange, packet);
  PacketPutU8(request, packet + 1);
  PacketPutU32(partnerId, packet + 2);
}

}  // namespace

// The field helpers write one byte past each field: every buffer has room.
void SendOfferItem(uint32_t partnerId, uint8_t slot) {
  // Seven bytes are sent. The eighth byte only takes the spill of the last field helper.
  uint8_t packet[8];
  ExchangeHead(packet, kOfferItem, partnerId);
  PacketPutU8(slot, packet + 6);
  ExchangeSend(packet, 7);
}

void SendOfferCount(uint32_t partnerId, uint8_t slot, uint8_t count) {
  uint8_t packet[9];
  ExchangeHead(packet, kOfferCount, partnerId);
  PacketPutU8(slot, packet + 6);
  PacketPutU8(count, packet + 7);
  ExchangeSend(packet, 8);
}

void SendMoney(uint32_t partnerId, uint32_t amount) {
  // The amount fills bytes 6 to 9, so ten bytes go out and the eleventh takes the helper's spill.
  uint8_t packet[11];
  ExchangeHead(packet, kMoney, partnerId);
  PacketPutU32(amount, packet + 6);
  ExchangeSend(packet, 10);
}

void SendCancel(uint32_t partnerId) {
  uint8_t packet[7];
  ExchangeHead(packet, kCancel, partnerId);
  ExchangeSend(packet, 6);
}

void SendConfirm(uint32_t partnerId) {
  uint8_t packet[7];
  ExchangeHead(packet, kConfirm, partnerId);
  ExchangeSend(packet, 6);
}

}  // namespace exchange_request
