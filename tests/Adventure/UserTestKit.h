#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/HumanTestKit.h"
#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapList.h"
#include "Adventure/ZA_User.h"
#include "packet/PacketFactory.h"
#include "support/FakeActions.h"
#include "support/FakeServerServices.h"
#include "support/PacketCapture.h"
#include "support/formats/PacketWriter.h"
#include "support/WorldTime.h"

// The world of the player tests: the real player's human with its ZA_User
// on a 40 x 40 map at (10, 10), which is current and centred on it; the
// server stand-in knows the user and the human; coin piles of each size, a
// potion that stacks to 20 and an apple are defined; packets are captured
// from the end of the set-up.
struct UserTestWorld {
  UserTestWorld() {
    DefineMoney(za_texts::kGoldPileName, 1000);
    DefineMoney(za_texts::kSilverPileName, 100);
    DefineMoney(za_texts::kCopperPileName, 2);
    DefineMoney(za_texts::kCoinName, 1);
    world.table.ImportText("Potion_5_potion_Potion_x_\"t\"_1_0_0_10_20_1\r\nItem_6_apple_Apple_x_\"t\"_1_0_0_10\r\n");
    map = std::make_unique<ZA_Map>(9, 40, 40, std::vector<ZA_Map::Cell>(40 * 40));
    map->SetCurrent();
    map->SetViewCentre(10, 10);
    human = world.Make("Hero");
    user.SetHuman(human);
    human->SetUser(&user);
    services.user = &user;
    services.human = human;
    services.player = human;
    services.living[human->GetId()] = human;
    map->AddObject(human, 10, 10);
    capture.Clear();
  }
  ~UserTestWorld() {
    map.reset();
    human->SetUser(nullptr);
  }
  void DefineMoney(const char* name, uint32_t coins) {
    auto d = std::make_unique<ZA_MoneyData>();
    d->name = d->displayName = name;
    d->coinValue = coins;
    d->sprite = 4;
    world.table.Append(std::move(d));
  }
  ZA_ItemObject* Item(const std::string& name, int32_t count = 1) {
    ZA_ItemObject* item = world.items.CreateItemByName(name);
    if (item) item->SetCount(count);
    return item;
  }
  ZA_MoneyObject* Pile(uint32_t amount) {
    ZA_MoneyObject* pile = world.items.CreateMoneyPile(amount);
    if (pile) pile->SetCount(static_cast<int32_t>(amount));
    return pile;
  }
  std::vector<uint8_t> Last() const { return capture.packets.empty() ? std::vector<uint8_t>{} : capture.packets.back(); }

  WorldTime time;
  HumanTestWorld world;
  FakeActionBook book;
  ZA_MapList list;
  std::unique_ptr<ZA_Map> map;
  FakeServerServices services;
  ZA_User user;
  ZA_HumanObject* human = nullptr;
  PacketCapture capture;
};

// Runs check on the client's parse of a server packet of class P.
template <class P, class Check>
void ParseUserPacket(const std::vector<uint8_t>& bytes, Check check) {
  server_pck_factory factory;
  server_pck* parsed = factory.Create(bytes.empty() ? 0u : bytes[0], bytes.data(), static_cast<uint32_t>(bytes.size()));
  auto* packet = dynamic_cast<P*>(parsed);
  ASSERT_NE(packet, nullptr) << PacketCapture::ToHex(bytes);
  EXPECT_FALSE(packet->IsTruncated());
  check(*packet);
  factory.Release(parsed);
}
