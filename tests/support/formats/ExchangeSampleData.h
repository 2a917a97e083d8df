#pragma once
// The trade window's fixtures: its three layout files (over pictures the
// interface sample data already holds; the sample data set carries them)
// and the golden 0x42 packets of one whole trade with the partner "Brann"
// (id kExchangePartner).
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "support/formats/ArchiveWriter.h"

namespace exchange_sample {

inline constexpr uint32_t kExchangePartner = 0x00012345;
inline constexpr Rect kExchangeFrame{0, 0, 300, 420};
inline constexpr Rect kExchangeMarker{240, 220, 256, 236};

std::string TradeLayout(bool marker = true);  // "lexch.txt"
std::string CountLayout();                    // "litemex.txt"
// The item choice: the frame moved 20 down and 115 right when shown.
inline constexpr Rect kItemChoiceFrame{0, 0, 260, 250};
inline constexpr Rect kItemChoiceList{20, 10, 216, 240};
std::string ItemChoiceLayout();  // "lexchai.txt"
// The three layouts, for "advg.dat".
std::vector<qvfmt::ArchiveEntry> Entries(bool marker = true);

// The golden packets, in the order of the trade.
struct TradeVector {
  const char* name;
  std::vector<uint8_t> bytes;
};
std::vector<uint8_t> OpenTrade();                     // type 0
std::vector<uint8_t> AskCount(uint8_t slot);          // type 1
std::vector<uint8_t> ShowItem(uint8_t side, uint8_t key, uint16_t icon, const std::string& name);  // type 2
std::vector<uint8_t> ShowMoney(uint8_t side, uint32_t amount);  // type 3
std::vector<uint8_t> Cancelled(const std::string& text);         // type 4
std::vector<uint8_t> Confirmed(uint8_t side, const std::string& text);  // type 5
// A whole trade: open, a count asked, both sides' items and money, the
// partner's then the player's confirmation.
std::vector<TradeVector> WholeTrade();

}  // namespace exchange_sample
