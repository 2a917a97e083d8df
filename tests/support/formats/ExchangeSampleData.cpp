// The trade window's fixtures.
#include "support/formats/ExchangeSampleData.h"

#include "support/formats/LayoutWriter.h"
#include "support/formats/PacketWriter.h"

namespace exchange_sample {
namespace {

// The two Color values given, in this order, to the trade window's ID and money fields.
constexpr int32_t kExchangeInk = 20;
constexpr int32_t kExchangePaper = 31;

// Turns layout text into raw bytes, one per char with no terminator, for archive entries.
std::vector<uint8_t> ExchangeBytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

// A false marker leaves out only the YourACK control; every other control is written either way.
std::string TradeLayout(bool marker) {
  qvfmt::LayoutText t;
  t.Control("Noname", kExchangeFrame).Image("DlgBack.epf", 0);
  t.Control("OK", Rect{264, 100, 284, 160}).Value(6);
  t.Control("Cancel", Rect{264, 260, 284, 320}).Value(9);
  t.Control("MyID", Rect{20, 20, 38, 200}).Color(kExchangeInk).Color(kExchangePaper);
  t.Control("MyExchange", Rect{44, 20, 204, 200});
  t.Control("MyMoney", Rect{214, 20, 232, 200}).Color(kExchangeInk).Color(kExchangePaper);
  t.Control("YourID", Rect{20, 220, 38, 400}).Color(kExchangeInk).Color(kExchangePaper);
  t.Control("YourExchange", Rect{44, 220, 204, 400});
  t.Control("YourMoney", Rect{214, 220, 232, 400}).Color(kExchangeInk).Color(kExchangePaper);
  // YourACK takes two images, frames 0 and 1 of butt001.epf, where the other controls take at most
  // one.
  if (marker) t.Control("YourACK", kExchangeMarker).Image("butt001.epf", 0).Image("butt001.epf", 1);
  return t.Text();
}

std::string CountLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, 110, 240}).Image("DlgBack.epf", 0);
  // The count dialog's buttons carry no Value, unlike the trade window's OK (6) and Cancel (9).
  t.Control("OK", Rect{78, 40, 98, 100});
  t.Control("Cancel", Rect{78, 140, 98, 200});
  t.Control("Title", Rect{16, 20, 30, 220});
  t.Control("Text", Rect{40, 60, 58, 180});
  return t.Text();
}

// The item choice draws on the shared dialog background: "Noname" gives
// only the place.
std::string ItemChoiceLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", kItemChoiceFrame);
  t.Control("Close", Rect{226, 40, 246, 100}).Value(1);
  t.Control("Cancel", Rect{226, 150, 246, 210}).Value(9);
  t.Control("List", kItemChoiceList);
  return t.Text();
}

// The marker flag reaches only the trade layout.
std::vector<qvfmt::ArchiveEntry> Entries(bool marker) {
  return {{"lexch.txt", ExchangeBytes(TradeLayout(marker))},
          {"litemex.txt", ExchangeBytes(CountLayout())},
          {"lexchai.txt", ExchangeBytes(ItemChoiceLayout())}};
}

// Every trade packet is type 0x42 followed by its sub-type byte. Opening carries the partner id
// and name.
std::vector<uint8_t> OpenTrade() { return PacketWriter(0x42).U8(0).U32(kExchangePartner).Str8("Brann"); }
std::vector<uint8_t> AskCount(uint8_t slot) { return PacketWriter(0x42).U8(1).U8(slot); }
// Side 0 is the player's half and 1 the partner's, as WholeTrade's vector names show.
std::vector<uint8_t> ShowItem(uint8_t side, uint8_t key, uint16_t icon, const std::string& name) {
  return PacketWriter(0x42).U8(2).U8(side).U8(key).U16(icon).Str8(name);
}
std::vector<uint8_t> ShowMoney(uint8_t side, uint32_t amount) { return PacketWriter(0x42).U8(3).U8(side).U32(amount); }
// The cancel packet always writes a 0 byte before its text.
std::vector<uint8_t> Cancelled(const std::string& text) { return PacketWriter(0x42).U8(4).U8(0).Str8(text); }
std::vector<uint8_t> Confirmed(uint8_t side, const std::string& text) {
  return PacketWriter(0x42).U8(5).U8(side).Str8(text);
}

// The player's item uses key 7, the same slot the count was just asked for. The partner confirms
// with empty text before the player's confirmation carries the closing line.
std::vector<TradeVector> WholeTrade() {
  return {
      {"open", OpenTrade()},
      {"ask count", AskCount(7)},
      {"own item", ShowItem(0, 7, 0x8005, "Arrows[ 20 ]")},
      {"partner item", ShowItem(1, 1, 0x800A, "Round shield")},
      {"partner money", ShowMoney(1, 500)},
      {"own money", ShowMoney(0, 120)},
      {"partner confirms", Confirmed(1, "")},
      {"own confirms", Confirmed(0, "The trade is done.")},
  };
}

}  // namespace exchange_sample
