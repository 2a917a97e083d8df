#pragma once
// The creators of the NPC item menus: the goods (types 4 and 10) and the
// player's own items (types 5 and 11).
#include <cstdint>

class MerchantDialogPane;

namespace merchant_menus {
// The paged goods dialog in the editions that page them, unless the goods
// outnumber its page buttons; else the scrolling list.
MerchantDialogPane* OpenServerItemMenu(const uint8_t* payload, uint32_t length);
MerchantDialogPane* OpenClientItemMenu(const uint8_t* payload, uint32_t length);
// Puts both into the menu registry's slots 4 and 5.
void RegisterItemMenuCreators();
}  // namespace merchant_menus
