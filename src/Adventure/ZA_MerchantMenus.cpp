// The four global merchant menus, the current menu and the road of client
// packet 0x39 to it.
#include "Adventure/ZA_MerchantMenus.h"

#include "Adventure/ZA_AdventureRules.h"
#include "link/LinkLog.h"

// The goods menu starts in the list layout, the same layout Reset sets again; the general menu
// starts with kSpellOffer.
ZA_MerchantMenus::ZA_MerchantMenus()
    : text_(nullptr, nullptr, nullptr),
      textInput_(nullptr, nullptr, nullptr),
      goods_(ZA_ItemMerchantMenu::kListLayout, nullptr, nullptr),
      general_(ZA_MerchantMenu::kSpellOffer, nullptr, nullptr) {}

bool ZA_MerchantMenus::SetCurrent(ZA_MerchantMenu* menu) {
  // A null menu is accepted and clears the current one. Any pointer other than the four members is
  // refused, so current_ only ever points into this object.
  if (menu && menu != &text_ && menu != &textInput_ && menu != &goods_ && menu != &general_) return false;
  current_ = menu;
  return true;
}

void ZA_MerchantMenus::Reset() {
  // Cleared first, so a reply that arrives after Reset is logged as having no menu rather than
  // handed to an emptied one.
  current_ = nullptr;
  for (ZA_MerchantMenu* menu : {static_cast<ZA_MerchantMenu*>(&text_), static_cast<ZA_MerchantMenu*>(&textInput_),
                                static_cast<ZA_MerchantMenu*>(&goods_), static_cast<ZA_MerchantMenu*>(&general_)}) {
    menu->SetSpeaker(nullptr);
    // The cast selects the const char* form of SetTitle.
    menu->SetTitle(static_cast<const char*>(nullptr));
  }
  // The kind-specific contents are cleared outside the loop because only these menu types have
  // them.
  text_.ClearOptions();
  text_.SetPrompt(nullptr);
  textInput_.SetPrompt(nullptr);
  goods_.ClearItems();
  goods_.SetLayout(ZA_ItemMerchantMenu::kListLayout);
  general_.ClearEntries();
}

uint32_t ZA_MerchantMenus::HandleReply(const uint8_t* bytes, uint32_t length) {
  // 0 means the bytes are not a merchant reply at all. Every later exit returns 1, so a 0x39
  // packet counts as handled even when it is dropped.
  if (!bytes || length == 0 || bytes[0] != kReplyOpcode) return 0;
  // For example, a 5-byte 0x39 packet is dropped here. Reset leaves both log flags set, so each
  // message appears at most once per object.
  if (length < kReplyHeaderBytes) {
    if (!loggedShort_) LinkLog("menu reply of %u bytes ignored: shorter than its header", length);
    loggedShort_ = true;
    return 1;
  }
  if (!current_) {
    if (!loggedNoMenu_) LinkLog("menu reply ignored: no menu was sent");
    loggedNoMenu_ = true;
    return 1;
  }
  // Bytes 1 to 5 (kind and speaker id) are not compared with the menu sent.
  const int16_t answer = static_cast<int16_t>((bytes[6] << 8) | bytes[7]);
  // Length is at least 8 here, so the subtraction cannot wrap; an 8-byte reply passes an empty
  // tail. current_ stays set, so a further reply reaches the same menu.
  current_->HandleReply(bytes + kReplyHeaderBytes, length - kReplyHeaderBytes, answer);
  return 1;
}

ZA_MerchantMenus* ZA_GetMerchantMenus() {
  ZA_AdventureRules* rules = ZA_AdventureRules::GetInstance();
  // The menus are a member of the rules instance and are null when there is none.
  return rules ? &rules->Merchants() : nullptr;
}

void ZA_SetCurrentMerchantMenu(ZA_MerchantMenu* menu) {
  // Without a rules context nothing happens, and a refused menu is ignored silently.
  if (ZA_MerchantMenus* menus = ZA_GetMerchantMenus()) menus->SetCurrent(menu);
}

ZA_MerchantMenu* ZA_GetCurrentMerchantMenu() {
  ZA_MerchantMenus* menus = ZA_GetMerchantMenus();
  return menus ? menus->GetCurrent() : nullptr;
}

uint32_t ZA_HandleMerchantReply(const uint8_t* bytes, uint32_t length) {
  ZA_MerchantMenus* menus = ZA_GetMerchantMenus();
  // Without a rules context even a 0x39 packet returns 0.
  return menus ? menus->HandleReply(bytes, length) : 0;
}
