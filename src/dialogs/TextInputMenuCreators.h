#pragma once
// The creators of the text questions (menu types 2 and 3), the spell and
// skill menus (types 6 to 9) and the face menu, which no menu type leads
// to.
#include <cstdint>

class MerchantDialogPane;

namespace merchant_menus {
MerchantDialogPane* OpenTextInputMenu(const uint8_t* payload, uint32_t length);
MerchantDialogPane* OpenArgumentedTextInputMenu(const uint8_t* payload, uint32_t length);
MerchantDialogPane* OpenServerSpellMenu(const uint8_t* payload, uint32_t length);
MerchantDialogPane* OpenServerSkillMenu(const uint8_t* payload, uint32_t length);
MerchantDialogPane* OpenClientSpellMenu(const uint8_t* payload, uint32_t length);
MerchantDialogPane* OpenClientSkillMenu(const uint8_t* payload, uint32_t length);
// A whole 0x2F packet whose type byte is not read, or null for the
// built-in ranges.
MerchantDialogPane* OpenFaceMenu(const uint8_t* payload, uint32_t length);
// Puts the six typed creators into the registry's slots 2, 3 and 6 to 9.
void RegisterTextInputMenuCreators();
}  // namespace merchant_menus
