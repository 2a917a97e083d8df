#pragma once
// The creators of menu types 0 and 1: the short menu for at most 8 entries,
// the list menu for more.
#include <cstdint>

class MerchantDialogPane;

namespace merchant_menus {
MerchantDialogPane* OpenTextMenu(const uint8_t* payload, uint32_t length);
MerchantDialogPane* OpenArgumentedTextMenu(const uint8_t* payload, uint32_t length);
// Puts both into the menu registry's slots 0 and 1.
void RegisterTextMenuCreators();
}  // namespace merchant_menus
