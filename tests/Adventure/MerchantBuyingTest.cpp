// Buying from the goods menu: money against the price (and price x count
// for a stack, in 64 bits), the inventory's room, the part of a stack that
// went in, the outcome told as a text menu from the same speaker, and the
// replies that must buy nothing (a second reply, a deleted speaker, a
// restart, an index past the goods, no player).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MerchantMenus.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"
#include "support/MerchantMenuVectors.h"
#include "support/PacketCapture.h"

namespace {

template <class Data>
Data* MerchantBuyingDefine(ZA_ItemDataTable& table, const char* name, uint16_t sprite, uint32_t price) {
  auto made = std::make_unique<Data>();
  made->name = name;
  made->displayName = name;
  made->sprite = sprite;
  made->price = price;
  Data* kept = made.get();
  table.Append(std::move(made));
  return kept;
}

// The item definitions of the tests, published before the server, which
// then keeps them instead of reading its own; the player without anything.
class MerchantBuyingFixture : public ::testing::Test {
 protected:
  MerchantBuyingFixture() {
    MerchantBuyingDefine<ZA_ItemData>(table_, "등불", 7, 40)->freeText = "A lamp";
    MerchantBuyingDefine<ZA_DrugsData>(table_, "약초", 8, 5)->maxCount = 20;
    // A bundle of ten coins, stacking to twenty.
    ZA_MoneyData* coins = MerchantBuyingDefine<ZA_MoneyData>(table_, "동전꾸러미", 9, 3);
    coins->maxCount = 20;
    coins->coinValue = 10;
    // Two pieces at 2^31 each: more than any money.
    ZA_MoneyData* dust = MerchantBuyingDefine<ZA_MoneyData>(table_, "금가루", 10, 0x80000000u);
    dust->maxCount = 20;
    dust->coinValue = 2;
    h_ = std::make_unique<LocalServerHarness>();
    h_->Server().SetCurrentMap(ZA_Map::GetOrLoad(adventure_sample::kStartMapNumber));
    h_->Server().GetCurrentMap()->SetViewCentre(10, 30);
    squirrel_ = h_->Server().CreateCreature(11, 30, 0, "다람쥐");
    player_ = h_->Server().GetUserHuman();
  }
  ~MerchantBuyingFixture() override { h_.reset(); }

  LocalServerHarness& H() { return *h_; }
  // Opens the squirrel's goods through the script operation.
  void Open(std::vector<const char*> names) {
    H().Server().Merchant(squirrel_, static_cast<int32_t>(names.size()), names.data());
    H().Pump();
    H().TakeHexes();
  }
  void Reply(const std::string& hex) {
    H().Send(hex);
    H().Pump();
  }
  // The list-layout reply naming the item.
  static std::string NameReply(const std::string& name) {
    std::vector<uint8_t> bytes(9 + name.size());
    const uint8_t head[9] = {0x39, 0, 0x20, 0, 0, 1, 0, 0, static_cast<uint8_t>(name.size())};
    std::copy(std::begin(head), std::end(head), bytes.begin());
    std::copy(name.begin(), name.end(), bytes.begin() + 9);
    return PacketCapture::ToHex(bytes);
  }
  // The menus 0x2F received since the last call.
  std::vector<std::string> Menus() {
    std::vector<std::string> out;
    for (const std::vector<uint8_t>& p : H().received.packets)
      if (p[0] == 0x2F) out.push_back(PacketCapture::ToHex(p));
    H().received.Clear();
    return out;
  }
  static std::string TitleOf(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
      bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    const size_t n = static_cast<size_t>((bytes[15] << 8) | bytes[16]);
    return std::string(bytes.begin() + 17, bytes.begin() + 17 + static_cast<long>(n));
  }
  // The count the player holds of the item, 0 for none.
  int32_t Held(const char* name) const {
    const ZA_ItemObject* item = player_->GetItem(player_->FindItemSlot(name));
    return item ? item->GetCount() : 0;
  }
  void Give(const char* name, int32_t count) {
    ZA_ItemObject* item = ZA_ItemObjectMan::GetInstance()->CreateItemByName(name);
    item->SetCount(count);
    ASSERT_TRUE(player_->AddItem(item));
  }
  void FillInventory() {
    while (!player_->GetInventory()->IsFull()) Give("등불", 1);
  }

  ZA_ItemDataTable table_;
  std::unique_ptr<LocalServerHarness> h_;
  uint32_t squirrel_ = 0;
  ZA_HumanObject* player_ = nullptr;
};

}  // namespace

TEST_F(MerchantBuyingFixture, MoneyRoomAndTheOutcome) {
  ASSERT_EQ(squirrel_, 0x20000001u);
  const std::string bought = ZA_ItemMerchantMenu::kBoughtFormat;
  struct Case {
    const char* item;
    uint32_t money;
    int32_t heldBefore;  // a stack of the item already held
    bool full;
    uint32_t moneyAfter;
    int32_t heldAfter;
    std::string title;
  };
  const Case cases[] = {
      {"등불", 40, 0, false, 0, 1, "등불을 구입하셨습니다"},  // 을 after a final consonant
      {"등불", 39, 0, false, 39, 0, ZA_ItemMerchantMenu::kNotEnoughMoneyText},
      {"등불", 100, 0, true, 100, 1, ZA_ItemMerchantMenu::kNoRoomText},  // the lamps that fill it
      {"약초", 5, 0, false, 0, 1, "약초를 구입하셨습니다"},
      {"약초", 5, 3, false, 0, 4, "약초를 구입하셨습니다"},                // onto the stack held
      {"동전꾸러미", 30, 0, false, 0, 10, "동전꾸러미를 구입하셨습니다"},  // 10 pieces at 3
      {"동전꾸러미", 29, 0, false, 29, 0, ZA_ItemMerchantMenu::kNotEnoughMoneyText},
      // Room for 3 of the 10: those 3 are paid for and kept.
      {"동전꾸러미", 100, 17, false, 91, 20, ZA_ItemMerchantMenu::kNoRoomText},
      {"동전꾸러미", 100, 0, true, 100, 0, ZA_ItemMerchantMenu::kNoRoomText},
      {"금가루", 0xFFFFFFFFu, 0, false, 0xFFFFFFFFu, 0, ZA_ItemMerchantMenu::kNotEnoughMoneyText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.money));
    for (int16_t slot = 0; slot < player_->GetInventory()->GetCapacity(); ++slot)
      ZA_DeleteItem(player_->RemoveItem(static_cast<uint8_t>(slot)));
    if (c.heldBefore > 0) Give(c.item, c.heldBefore);
    if (c.full) FillInventory();
    const size_t items = ZA_ItemObjectMan::GetInstance()->GetCount();
    player_->SetMoney(c.money);
    Open({"등불", "약초", "동전꾸러미", "금가루"});
    Reply(NameReply(c.item));
    EXPECT_EQ(player_->GetMoney(), c.moneyAfter);
    EXPECT_EQ(Held(c.item), c.heldAfter);
    const std::vector<std::string> menus = Menus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(TitleOf(menus[0]), c.title);
    EXPECT_EQ(ZA_GetCurrentMerchantMenu(), &ZA_GetMerchantMenus()->Text());
    // Nothing that was not taken stays behind in the registry.
    const bool taken = c.moneyAfter != c.money && c.heldAfter > c.heldBefore && c.heldBefore == 0;
    EXPECT_EQ(ZA_ItemObjectMan::GetInstance()->GetCount(), items + (taken ? 1 : 0));
  }
}

TEST_F(MerchantBuyingFixture, TheOutcomeBytesAndASecondReply) {
  player_->SetMoney(100);
  Open({"등불"});
  Reply(merchant_vectors::kReplyGoodsName);
  EXPECT_EQ(Menus(), (std::vector<std::string>{merchant_vectors::kBoughtLamp}));
  // The text menu answers now: nothing more is bought.
  Reply(merchant_vectors::kReplyGoodsName);
  Reply(merchant_vectors::kReplyGoodsIndexed);
  EXPECT_EQ(player_->GetMoney(), 60u);
  EXPECT_EQ(Held("등불"), 1);
  EXPECT_TRUE(Menus().empty());

  player_->SetMoney(0);
  Open({"등불"});
  Reply(merchant_vectors::kReplyGoodsName);
  EXPECT_EQ(Menus(), (std::vector<std::string>{merchant_vectors::kNotEnoughMoney}));
  FillInventory();
  player_->SetMoney(100);
  Open({"등불"});
  Reply(merchant_vectors::kReplyGoodsName);
  EXPECT_EQ(Menus(), (std::vector<std::string>{merchant_vectors::kNoRoom}));
}

TEST_F(MerchantBuyingFixture, WhichEntryIsSold) {
  player_->SetMoney(1000);
  // A name on no entry sells the first.
  Open({"약초", "없는물건", "등불"});
  EXPECT_EQ(ZA_GetMerchantMenus()->Goods().GetItemCount(), 2);
  Reply(NameReply("없는물건"));
  EXPECT_EQ(Held("약초"), 1);
  EXPECT_EQ(Held("등불"), 0);

  // The indexed layout picks by index; the quantity sent is not read.
  Open({"약초", "등불"});
  ZA_GetMerchantMenus()->Goods().SetLayout(ZA_ItemMerchantMenu::kIndexedLayout);
  Reply("39 00 20 00 00 01 00 00 01 00 00 00 01 05");
  EXPECT_EQ(Held("등불"), 1);
  EXPECT_EQ(player_->GetMoney(), 1000u - 5 - 40);

  // Past the goods, cut short, or no goods at all: nothing is sold and the
  // goods menu still waits.
  Open({"약초", "등불"});
  ZA_GetMerchantMenus()->Goods().SetLayout(ZA_ItemMerchantMenu::kIndexedLayout);
  Reply("39 00 20 00 00 01 00 00 01 00 00 00 02 01");
  Reply("39 00 20 00 00 01 00 00 01 ff ff ff ff 01");
  Reply("39 00 20 00 00 01 00 00 01 00 00 00 01");
  Open({"없는물건"});
  Reply(NameReply("등불"));
  Reply("39 00 20 00 00 01 00 00 04 b5 ee");  // the name cut short
  EXPECT_EQ(player_->GetMoney(), 955u);
  EXPECT_TRUE(Menus().empty());
  EXPECT_EQ(ZA_GetCurrentMerchantMenu(), &ZA_GetMerchantMenus()->Goods());
}

TEST_F(MerchantBuyingFixture, NothingIsSoldWhenTheSpeakerOrThePlayerIsGoneOrAfterARestart) {
  player_->SetMoney(1000);
  const size_t items = ZA_ItemObjectMan::GetInstance()->GetCount();
  // The speaker deleted before the reply.
  Open({"등불"});
  H().Server().RemoveObj(squirrel_);
  Reply(merchant_vectors::kReplyGoodsName);
  EXPECT_EQ(player_->GetMoney(), 1000u);
  EXPECT_TRUE(Menus().empty());

  // No player human.
  squirrel_ = H().Server().CreateCreature(11, 30, 0, "다람쥐");
  Open({"등불"});
  H().Server().AttachPlayer(nullptr);
  Reply(NameReply("등불"));
  EXPECT_EQ(player_->GetMoney(), 1000u);
  EXPECT_TRUE(Menus().empty());
  EXPECT_EQ(ZA_ItemObjectMan::GetInstance()->GetCount(), items);

  // A restart forgets the menu: the reply that follows is ignored.
  H().Server().AttachPlayer(player_);
  Open({"등불"});
  ASSERT_NE(ZA_GetCurrentMerchantMenu(), nullptr);
  H().Server().Restart();
  EXPECT_EQ(ZA_GetCurrentMerchantMenu(), nullptr);
  H().TakeHexes();
  Reply(NameReply("등불"));
  EXPECT_TRUE(Menus().empty());
  EXPECT_EQ(ZA_ItemObjectMan::GetInstance()->GetCount(), 0u);
}
