#pragma once
// The trade's wire forms: server 0x42 read whole or not at all, and the
// client 0x4A requests, each carrying the partner's id.
#include <cstdint>
#include <string>

// One 0x42 as the trade dialog uses it. byte1 is the slot (type 1) or the
// side (types 2, 3 and 5: 0 the player, any other value the partner).
struct ExchangeMessage {
  uint8_t type = 0;
  uint32_t partnerId = 0;  // type 0
  uint8_t byte1 = 0;
  uint8_t key = 0;         // type 2
  uint16_t icon = 0;       // type 2
  uint32_t amount = 0;     // type 3
  std::string text;        // type 0 the partner's name, 2 the item's, 4 and 5 the server's text
};

enum class ExchangeRead { kRead, kNotExchange, kShort };

// kShort (logged, out untouched) when the payload ends before the fields of
// its type; types above 5 read as their type alone.
ExchangeRead ReadExchangeMessage(const uint8_t* payload, uint32_t length, ExchangeMessage* out);

namespace exchange_request {
inline constexpr uint8_t kAsk = 0;
inline constexpr uint8_t kOfferItem = 1;
inline constexpr uint8_t kOfferCount = 2;
inline constexpr uint8_t kMoney = 3;
inline constexpr uint8_t kCancel = 4;
inline constexpr uint8_t kConfirm = 5;

void SendOfferItem(uint32_t partnerId, uint8_t slot);
void SendOfferCount(uint32_t partnerId, uint8_t slot, uint8_t count);
void SendMoney(uint32_t partnerId, uint32_t amount);
void SendCancel(uint32_t partnerId);
void SendConfirm(uint32_t partnerId);
}  // namespace exchange_request
