// The local server's merchant menus: the script operations that open the
// goods menu and the text question of an NPC, and client packet 0x39, the
// player's answer to the menu sent last.
#include "Adventure/LocalServer.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_MerchantMenus.h"

namespace {

constexpr const char* kMerchantGoodsTitle = "어느 것을 사시겠습니까?";

}  // namespace

void LocalServer::Merchant(uint32_t id, int32_t count, const char* const* items) {
  const ZA_ItemDataTable* table = ZA_ItemDataTable::GetInstance();
  ZA_MerchantMenus* menus = ZA_GetMerchantMenus();
  if (!currentMap_ || !table || !menus || count <= 0 || !items) return;
  ZA_LivingObject* speaker = FindLivingOnMap(id);
  if (!speaker) return;
  ZA_ItemMerchantMenu& goods = menus->Goods();
  goods.SetLayout(ZA_ItemMerchantMenu::kListLayout);
  goods.SetSpeaker(speaker);
  goods.SetTitle(kMerchantGoodsTitle);
  goods.ClearItems();
  // An unknown name is left out.
  for (int32_t i = 0; i < count; ++i) goods.AddItem(table->FindByName(items[i]));
  menus->SetCurrent(&goods);
  goods.Send();
}

uint32_t LocalServer::OnMerchantReply(pck_reader&, const uint8_t* bytes, uint32_t length) {
  return ZA_HandleMerchantReply(bytes, length);
}
