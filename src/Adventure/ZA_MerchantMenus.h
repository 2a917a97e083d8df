#pragma once
#include <cstdint>

#include "Adventure/ZA_GeneralMerchantMenu.h"
#include "Adventure/ZA_ItemMerchantMenu.h"
#include "Adventure/ZA_TextInputMerchantMenu.h"
#include "Adventure/ZA_TextMerchantMenu.h"

// The four menus every adventure has and the current menu, the one whose
// reply the server expects. They live in the rules context; the current
// menu is always one of the four or none, so it never outlives them.
class ZA_MerchantMenus {
 public:
  // Bytes of a reply before its own part: opcode, kind, speaker id, answer id.
  static constexpr uint32_t kReplyHeaderBytes = 8;
  static constexpr uint8_t kReplyOpcode = 0x39;

  ZA_MerchantMenus();
  ZA_MerchantMenus(const ZA_MerchantMenus&) = delete;
  ZA_MerchantMenus& operator=(const ZA_MerchantMenus&) = delete;

  ZA_TextMerchantMenu& Text() { return text_; }
  ZA_TextInputMerchantMenu& TextInput() { return textInput_; }
  ZA_ItemMerchantMenu& Goods() { return goods_; }
  ZA_GeneralMerchantMenu& General() { return general_; }

  ZA_MerchantMenu* GetCurrent() const { return current_; }
  // One of the four, or null; any other menu is refused (false) and the
  // current menu stays.
  bool SetCurrent(ZA_MerchantMenu* menu);
  // No menu expects a reply any more (a restart).
  void ClearCurrent() { current_ = nullptr; }
  // Back to the state at start: empty menus, no current menu. The goods
  // point into the item definitions, so this runs before those go.
  void Reset();

  // Client packet 0x39: 1 when its opcode is 0x39, else 0. The answer goes
  // to the current menu; a reply shorter than its header or with no current
  // menu is ignored, and the first of each is logged.
  uint32_t HandleReply(const uint8_t* bytes, uint32_t length);

 private:
  ZA_TextMerchantMenu text_;
  ZA_TextInputMerchantMenu textInput_;
  ZA_ItemMerchantMenu goods_;
  ZA_GeneralMerchantMenu general_;
  ZA_MerchantMenu* current_ = nullptr;
  bool loggedShort_ = false;
  bool loggedNoMenu_ = false;
};

// The menus of the current rules context, or null without one.
ZA_MerchantMenus* ZA_GetMerchantMenus();
// Through the current rules context; without one nothing is current.
void ZA_SetCurrentMerchantMenu(ZA_MerchantMenu* menu);
ZA_MerchantMenu* ZA_GetCurrentMerchantMenu();
// Client packet 0x39 through the current rules context: 1 when the packet
// is a merchant reply, else 0.
uint32_t ZA_HandleMerchantReply(const uint8_t* bytes, uint32_t length);
