// The script operation Merchant and the text question: which speakers open
// the goods menu, what 0x2F they and the question send, the sample
// adventure's potion merchant clicked and bought from through the link, and
// a typed answer called correct.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MerchantMenus.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"
#include "support/MerchantMenuVectors.h"

namespace {

// Takes every recorded packet from the harness and keeps only those whose hex begins with "2f ",
// so each call also empties the recording, and a later call sees only what was sent after it.
std::vector<std::string> MerchantOpMenus(LocalServerHarness& h) {
  std::vector<std::string> out;
  for (const std::string& hex : h.TakeHexes())
    if (hex.rfind("2f ", 0) == 0) out.push_back(hex);
  return out;
}

}  // namespace

// Each refused call must send no 0x2F and leave the current merchant menu unset: no map, a speaker
// not yet on the map, a count of zero, an unregistered id, and a null goods list.
TEST(LocalServerMerchant, OnlyALivingObjectOfTheCurrentMapOpensTheGoods) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  const char* const goods[] = {"사과", "없는물건", "빨간물약"};
  const uint32_t smith = LocalServerHarness::IdOf("대장장이");
  s.Merchant(smith, 3, goods);  // no map
  EXPECT_TRUE(MerchantOpMenus(h).empty());
  s.SetCurrentMap(ZA_Map::GetOrLoad(adventure_sample::kStartMapNumber));
  s.GetCurrentMap()->SetViewCentre(10, 30);
  // Drops what setting the map and the view sent, so the checks below see only Merchant's output.
  h.TakeHexes();
  s.Merchant(smith, 3, goods);  // not on the map
  ASSERT_NE(s.CreateCreature(12, 30, 0, "대장장이"), 0u);
  const uint32_t squirrel = s.CreateCreature(13, 30, 0, "다람쥐");
  // The speaker is now on the map, but a count of zero offers nothing.
  s.Merchant(smith, 0, goods);
  s.Merchant(0x10000999, 3, goods);
  s.Merchant(smith, 3, nullptr);
  // All five refused calls together produced no menu packet.
  EXPECT_TRUE(MerchantOpMenus(h).empty());
  EXPECT_EQ(ZA_GetCurrentMerchantMenu(), nullptr);

  // A human: kind 254; the unknown name is left out.
  const std::string title = "17 be ee b4 c0 20 b0 cd c0 bb 20 bb e7 bd c3 b0 da bd c0 b4 cf b1 ee 3f ";
  const std::string apple = "81 2d 00 00 00 0a 04 bb e7 b0 fa 0b 41 20 72 65 64 20 61 70 70 6c 65";
  // With all three goods offered, one packet comes out holding only the two known items, and the
  // goods menu becomes the current one.
  s.Merchant(smith, 3, goods);
  const std::vector<std::string> human = MerchantOpMenus(h);
  ASSERT_EQ(human.size(), 1u);
  EXPECT_EQ(human[0], "2f 04 fe 10 00 00 03 00 00 00 00 00 00 00 00 00 " + title + "00 00 00 02 " + apple +
                          " 81 2e 00 00 00 1e 08 bb a1 b0 a3 b9 b0 be e0 0e 48 65 61 6c 73 20 61 20 6c 69 74 74 6c 65");
  EXPECT_EQ(ZA_GetCurrentMerchantMenu(), &ZA_GetMerchantMenus()->Goods());

  // A monster: kind 0 and its picture; the layout is the list again.
  ZA_GetMerchantMenus()->Goods().SetLayout(ZA_ItemMerchantMenu::kIndexedLayout);
  // A count of 1 lists only the first entry of goods, the apple.
  s.Merchant(squirrel, 1, goods);
  EXPECT_EQ(MerchantOpMenus(h), std::vector<std::string>{"2f 04 00 20 00 00 01 00 40 0c 00 00 00 00 00 00 " + title +
                                                         "00 00 00 01 " + apple});
}

TEST(LocalServerMerchant, TheSampleMerchantSellsWhenClicked) {
  LocalServerHarness h;
  h.StartNewGame();
  const uint32_t merchant = LocalServerHarness::IdOf("시약상인");
  ASSERT_EQ(merchant, 0x10000005u);
  // The current map is checked before its object list is used; dynamic_cast gives null if the id
  // names something other than a human, which fails the assertion below.
  const ZA_HumanObject* seller =
      h.Server().GetCurrentMap()
          ? dynamic_cast<const ZA_HumanObject*>(h.Server().GetCurrentMap()->GetObjectList()->FindById(merchant))
          : nullptr;
  ASSERT_NE(seller, nullptr);
  EXPECT_EQ(seller->GetX(), adventure_sample::kMerchantStart.x);
  EXPECT_EQ(seller->GetY(), adventure_sample::kMerchantStart.y);
  // Clears the packets of the new game's start, so only the click's answer is compared.
  h.TakeHexes();
  h.Send("43 01 10 00 00 05");
  // The click is handled after time passes, so the world runs for a second before the menu is
  // looked for.
  h.Pump(1000);
  EXPECT_EQ(MerchantOpMenus(h), std::vector<std::string>{merchant_vectors::kSampleMerchantGoods});

  ZA_HumanObject* player = h.Server().GetUserHuman();
  const uint32_t money = player->GetMoney();
  // The buy request carries the merchant's id; the expected result is one packet of its own and a
  // price of 40 taken from the player.
  h.Send("39 fe 10 00 00 05 00 00 06 c7 d8 b5 b6 c1 a6");  // "해독제"
  h.Pump();
  EXPECT_EQ(MerchantOpMenus(h), std::vector<std::string>{merchant_vectors::kSampleMerchantBought});
  EXPECT_EQ(player->GetMoney(), money - 40);
  // The bought item is in the player's goods afterwards.
  EXPECT_NE(player->FindItemSlot("해독제"), ZA_LivingObject::kNoSlot);

  // Clicked again: the goods once more.
  h.Send("43 01 10 00 00 05");
  // A second click after buying gives the same goods packet as the first, so buying leaves the
  // offer unchanged.
  h.Pump(1000);
  EXPECT_EQ(MerchantOpMenus(h), std::vector<std::string>{merchant_vectors::kSampleMerchantGoods});
}

// Nothing in the adventure asks a text question; the menu is still whole.
ZA_TextInputMerchantMenu& MerchantOpAsk(const ZA_Object* speaker, const char* question, const char* prompt) {
  // The text input menu belongs to the shared menus object, so each call overwrites the last
  // question's speaker, title and prompt before making it current and sending it.
  ZA_MerchantMenus* menus = ZA_GetMerchantMenus();
  ZA_TextInputMerchantMenu& ask = menus->TextInput();
  ask.SetSpeaker(speaker);
  ask.SetTitle(question);
  ask.SetPrompt(prompt);
  menus->SetCurrent(&ask);
  ask.Send();
  return ask;
}

TEST(LocalServerMerchant, TheTextQuestionSendsItsTitleAndItsPrompt) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  s.SetCurrentMap(ZA_Map::GetOrLoad(adventure_sample::kStartMapNumber));
  s.GetCurrentMap()->SetViewCentre(10, 30);
  const uint32_t smith = s.CreateCreature(12, 30, 0, "대장장이");
  ASSERT_NE(smith, 0u);
  const ZA_Object* speaker = s.GetCurrentMap()->GetObjectList()->FindById(smith);
  h.TakeHexes();
  // A null prompt and a prompt of "P" each send one packet; the two expected forms differ in their
  // second byte and in the bytes for the prompt.
  MerchantOpAsk(speaker, "Q", nullptr);
  MerchantOpAsk(speaker, "Q", "P");
  EXPECT_EQ(MerchantOpMenus(h),
            (std::vector<std::string>{"2f 02 fe 10 00 00 03 00 00 00 00 00 00 00 00 00 01 51 00 00",
                                      "2f 03 fe 10 00 00 03 00 00 00 00 00 00 00 00 00 01 51 01 50 00 00"}));
  // The question leaves the text input menu current, in place of the goods menu.
  EXPECT_EQ(ZA_GetCurrentMerchantMenu(), &ZA_GetMerchantMenus()->TextInput());
}

TEST(LocalServerMerchant, TheSampleSageSpeaksAndATypedAnswerIsCalledCorrect) {
  LocalServerHarness h;
  h.StartNewGame();
  const uint32_t sage = LocalServerHarness::IdOf(adventure_sample::kSage);
  ASSERT_EQ(sage, 0x10000006u);
  const ZA_HumanObject* figure =
      h.Server().GetCurrentMap()
          ? dynamic_cast<const ZA_HumanObject*>(h.Server().GetCurrentMap()->GetObjectList()->FindById(sage))
          : nullptr;
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->GetX(), adventure_sample::kSageStart.x);
  EXPECT_EQ(figure->GetY(), adventure_sample::kSageStart.y);
  h.TakeHexes();
  h.Send("43 01 10 00 00 06");
  h.Pump(1000);
  // Read before MerchantOpMenus, which takes the recorded packets.
  const std::vector<int> said = h.Opcodes();
  EXPECT_NE(std::find(said.begin(), said.end(), 0x0D), said.end()) << "he speaks";
  EXPECT_TRUE(MerchantOpMenus(h).empty()) << "and asks nothing";

  // A text question in the sage's name.
  MerchantOpAsk(figure, "riddle", nullptr);
  // Drops the question's own packet, so only the answers to the replies are compared.
  h.TakeHexes();
  // Answer id 0, whatever was typed: correct. Any other id: no word.
  h.Send(merchant_vectors::kReplyTypedTextWrongId);
  h.Pump();
  EXPECT_TRUE(h.TakeHexes().empty());
  // The reply carries the sage's id and the answer id 0, and it is answered with the
  // correct-answer packet alone.
  h.Send("39 fe 10 00 00 06 00 00 03 61 62 63");
  h.Pump();
  EXPECT_EQ(h.TakeHexes(), std::vector<std::string>{merchant_vectors::kCorrectAnswer});
}
