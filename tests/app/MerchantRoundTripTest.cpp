// The NPC menus between the local server and the client's dialogs, as the
// application wires them: the server writes the sample speaker's
// two-option menu, the installed window opener shows it, a click answers,
// and the server's menu reacts to the answer; the sample merchant's goods
// are shown, hovered and chosen, and the server sells what was chosen; the
// a text question in the sample sage's name is shown, answered by typing,
// and called correct, while closing it says nothing and the return button
// clicks the sage again.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ItemObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectList.h"
#include "Adventure/ZA_MerchantMenus.h"
#include "Adventure/ZA_TextMerchantMenu.h"
#include "app/DialogWindowOpener.h"
#include "core/EventMan.h"
#include "dialogs/ItemMenuDialog.h"
#include "dialogs/TextInputMenuDialog.h"
#include "dialogs/TextMenuDialogEx.h"
#include "panels/DescPane.h"
#include "panes/ControlPane.h"
#include "panes/Screen.h"
#include "support/LocalServerHarness.h"
#include "support/MerchantMenuStage.h"
#include "support/MerchantMenuVectors.h"
#include "support/PacketCapture.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/GuiSampleData.h"

namespace {

TEST(MerchantRoundTrip, SampleSpeakerMenuAnswersAndTheServerReacts) {
  std::vector<uint8_t> menuBytes;
  {
    LocalServerHarness server;
    ZA_TextMerchantMenu menu(server.Server().FindObject(LocalServerHarness::IdOf("마을 사람")), "Pick", "Q?");
    menu.AddOption("Yes");
    menu.AddOption("No");
    menuBytes = menu.BuildPacket();
  }

  std::vector<uint8_t> answer;
  {
    MerchantMenuStage client;
    merchant_menus::ClearAll();
    DialogWindowOpener::Install();
    WindowOpener::Current().OpenMerchant(menuBytes.data(), static_cast<uint32_t>(menuBytes.size()));
    client.h.RunFrame();
    // The short menu of two rows, centred: the second option's button
    // lies one row below the first.
    const int32_t height = gui_sample::kNpcTopHeight + gui_sample::kNpcBottomHeight + 2 * gui_sample::kNpcRowHeight;
    const int32_t v = 240 - height / 2 + gui_sample::kNpcTopHeight + 2 + gui_sample::kNpcRowHeight + 10;
    const int32_t h = 320 - gui_sample::kNpcWidth / 2 + 150;
    client.h.MouseMove(v, h);
    client.h.MouseDown(v, h);
    client.h.MouseUp(v, h);
    client.h.RunFrame();
    DialogWindowOpener::Uninstall();
    ASSERT_EQ(client.link.sent.size(), 1u);
    answer = client.link.sent[0];
  }
  EXPECT_EQ(PacketCapture::ToHex(answer), "39 fe 10 00 00 02 00 01 02 51 3f");

  LocalServerHarness server;
  ZA_MerchantMenus* menus = ZA_GetMerchantMenus();
  ASSERT_NE(menus, nullptr);
  ZA_TextMerchantMenu& text = menus->Text();
  text.AddOption("Yes");
  text.AddOption("No");
  ASSERT_TRUE(menus->SetCurrent(&text));
  server.SendBytes(answer);
  server.Pump();
  // The chosen option comes back as a message.
  EXPECT_EQ(server.TakeHexes(), std::vector<std::string>{"0a 03 00 02 4e 6f"});
}

// The sample merchant clicked on a started adventure: the goods menu.
std::vector<uint8_t> MerchantRoundTripClick(LocalServerHarness& server) {
  server.StartNewGame();
  server.TakeHexes();
  server.Send("43 01 10 00 00 05");
  server.Pump(1000);
  std::vector<uint8_t> goods;
  for (const std::vector<uint8_t>& p : server.received.packets)
    if (!p.empty() && p[0] == 0x2F) goods = p;
  server.TakeHexes();
  return goods;
}

// The dialog of the session the window opener made under the back pane.
MerchantDialogPane* MerchantRoundTripShown(MerchantMenuStage& client) {
  for (Pane* p : client.h.Tree()->ChildPanes(&client.back))
    if (auto* session = dynamic_cast<MerchantSession*>(p))
      if (!session->IsClosed()) return session->GetShownDialog();
  return nullptr;
}

// The menus the server sent since the last call.
// A screen point inside a row of the goods list, over its name.
std::pair<int32_t, int32_t> MerchantRoundTripRowPoint(ServerItemMenuDialog2* d, int32_t row) {
  Rect df, cf, cell;
  d->GetFrame(&df);
  d->GetControl(TaskListDialog::kListControl)->GetFrame(&cf);
  d->ItemList()->GetRowRect(row, &cell);
  return {df.top + cf.top + cell.top + 10, df.left + cf.left + cell.left + 120};
}

std::vector<std::string> MerchantRoundTripMenus(LocalServerHarness& server) {
  std::vector<std::string> out;
  for (const std::string& hex : server.TakeHexes())
    if (hex.rfind("2f ", 0) == 0) out.push_back(hex);
  return out;
}

TEST(MerchantRoundTrip, TheSampleMerchantsGoodsAreShownChosenAndSold) {
  std::vector<uint8_t> goods;
  {
    LocalServerHarness server;
    goods = MerchantRoundTripClick(server);
  }
  ASSERT_FALSE(goods.empty());

  std::vector<uint8_t> answer;
  {
    MerchantMenuStage client;
    merchant_menus::ClearAll();
    DialogWindowOpener::Install();
    WindowOpener::Current().OpenMerchant(goods.data(), static_cast<uint32_t>(goods.size()));
    client.h.RunFrame();
    // The default edition pages the six goods: five now, one behind the
    // second page button.
    auto* d = dynamic_cast<ServerItemMenuDialog2*>(MerchantRoundTripShown(client));
    ASSERT_NE(d, nullptr);
    ItemListPane* list = d->ItemList();
    ASSERT_EQ(list->GetItemCount(), 5);
    EXPECT_EQ(d->PageCount(), 2);
    EXPECT_EQ(list->Record(1)->price, 40u);
    EXPECT_STREQ(list->Record(1)->description, "Cures poison");

    // Hovering the second row shows its description in the box.
    const auto [v, h] = MerchantRoundTripRowPoint(d, 1);
    client.h.MouseMove(v, h);
    client.h.RunFrame();
    EXPECT_EQ(DescPane::GetOwner(), list);
    client.h.MouseDown(v, h);
    client.h.MouseUp(v, h);
    client.h.RunFrame();
    EXPECT_EQ(list->Selection(), 1);
    Rect df, cf;
    d->GetFrame(&df);
    d->GetControl(TaskListDialog::kOkControl)->GetFrame(&cf);
    const int32_t ov = df.top + (cf.top + cf.bottom) / 2, oh = df.left + (cf.left + cf.right) / 2;
    client.h.MouseMove(ov, oh);
    client.h.MouseDown(ov, oh);
    client.h.MouseUp(ov, oh);
    client.h.RunFrame();
    EXPECT_EQ(MerchantRoundTripShown(client), d) << "the goods stay until the server answers";
    DialogWindowOpener::Uninstall();
    DescPane::DestroyInstance();
    ASSERT_EQ(client.link.sent.size(), 1u);
    answer = client.link.sent[0];
  }
  // "해독제" by name.
  EXPECT_EQ(PacketCapture::ToHex(answer), "39 fe 10 00 00 05 00 00 06 c7 d8 b5 b6 c1 a6");

  LocalServerHarness server;
  ASSERT_FALSE(MerchantRoundTripClick(server).empty());
  ZA_HumanObject* player = server.Server().GetUserHuman();
  ASSERT_NE(player, nullptr);
  const uint32_t money = player->GetMoney();
  ASSERT_GE(money, 40u);
  // The player carries the antidote already: the bought one joins it.
  auto carried = [player] {
    const uint8_t slot = player->FindItemSlot("해독제");
    const ZA_ItemObject* item = slot == ZA_LivingObject::kNoSlot ? nullptr : player->GetItem(slot);
    return item ? item->GetCount() : 0;
  };
  const int32_t before = carried();
  server.SendBytes(answer);
  server.Pump();
  EXPECT_EQ(MerchantRoundTripMenus(server), std::vector<std::string>{merchant_vectors::kSampleMerchantBought});
  EXPECT_EQ(player->GetMoney(), money - 40);
  const int32_t bought = carried();
  EXPECT_GT(bought, before);

  // One short of the price: the outcome says so and nothing is sold.
  server.Send("43 01 10 00 00 05");
  server.Pump(1000);
  server.TakeHexes();
  player->SetMoney(39);
  server.Pump();
  server.TakeHexes();
  server.SendBytes(answer);
  server.Pump();
  const std::vector<std::string> outcome = MerchantRoundTripMenus(server);
  ASSERT_EQ(outcome.size(), 1u);
  // "돈이 모자랍니다." from the merchant.
  EXPECT_NE(outcome[0].find("b5 b7 c0 cc 20 b8 f0 c0 da b6 f8 b4 cf b4 d9 2e"), std::string::npos);
  EXPECT_EQ(outcome[0].rfind("2f 00 fe 10 00 00 05", 0), 0u);
  EXPECT_EQ(player->GetMoney(), 39u);
  EXPECT_EQ(carried(), bought);
}

// A double click on a row buys as OK does, with the pointer still on the
// row and its description shown; the merchant's answer then takes the
// goods' place in the session, and the description goes with them.
TEST(MerchantRoundTrip, ARowsDescriptionLeavesWithTheGoodsWhenTheMerchantAnswers) {
  std::vector<uint8_t> goods, reply;
  {
    LocalServerHarness server;
    goods = MerchantRoundTripClick(server);
    // "해독제" by name, as the second row answers.
    server.Send("39 fe 10 00 00 05 00 00 06 c7 d8 b5 b6 c1 a6");
    server.Pump();
    for (const std::vector<uint8_t>& p : server.received.packets)
      if (!p.empty() && p[0] == 0x2F) reply = p;
  }
  ASSERT_FALSE(goods.empty());
  ASSERT_EQ(PacketCapture::ToHex(reply), merchant_vectors::kSampleMerchantBought);

  MerchantMenuStage client;
  merchant_menus::ClearAll();
  DialogWindowOpener::Install();
  client.Feed(goods);
  auto* d = dynamic_cast<ServerItemMenuDialog2*>(client.Shown());
  ASSERT_NE(d, nullptr);
  ItemListPane* list = d->ItemList();
  const auto [v, h] = MerchantRoundTripRowPoint(d, 1);
  client.h.MouseMove(v, h);
  client.h.RunFrame();
  ASSERT_EQ(DescPane::GetOwner(), list);
  for (int i = 0; i < 2; ++i) {
    client.h.MouseDown(v, h);
    client.h.MouseUp(v, h);
  }
  client.h.RunFrame();
  ASSERT_EQ(client.link.sent.size(), 1u);
  EXPECT_EQ(PacketCapture::ToHex(client.link.sent[0]), "39 fe 10 00 00 05 00 00 06 c7 d8 b5 b6 c1 a6");
  client.Feed(reply);
  EXPECT_NE(client.Shown(), d) << "the merchant's answer is shown";
  EXPECT_FALSE(d->IsInTree());
  EXPECT_FALSE(DescPane::GetInstance() && DescPane::GetInstance()->IsBoxShown())
      << "the row's description stays over the merchant's answer";
  DialogWindowOpener::Uninstall();
  DescPane::DestroyInstance();
}

// The question the recorded packet holds.
constexpr const char* kRoundTripRiddle =
    "\xBC\xF6\xBC\xF6\xB2\xB2\xB3\xA2\xB8\xA6 \xC7\xCF\xB3\xAA \xB3\xBB\xC1\xF6. \xBE\xC6\xC4\xA7\xBF\xA1\xB4\xC2 "
    "\xB3\xD7 \xB9\xDF, \xB3\xB7\xBF\xA1\xB4\xC2 \xB5\xCE \xB9\xDF, \xC0\xFA\xB3\xE1\xBF\xA1\xB4\xC2 \xBC\xBC "
    "\xB9\xDF\xB7\xCE \xB0\xC8\xB4\xC2 \xB0\xCD\xC0\xBA?";

// A started adventure whose server asks the recorded question in the
// sage's name (nothing in the adventure asks one): the packet it sent.
std::vector<uint8_t> MerchantRoundTripRiddle(LocalServerHarness& server) {
  server.StartNewGame();
  server.TakeHexes();
  const uint32_t sage = LocalServerHarness::IdOf(adventure_sample::kSage);
  const ZA_Object* speaker = server.Server().GetCurrentMap()
                                 ? server.Server().GetCurrentMap()->GetObjectList()->FindById(sage)
                                 : nullptr;
  ZA_MerchantMenus* menus = ZA_GetMerchantMenus();
  if (!speaker || !menus) return {};
  ZA_TextInputMerchantMenu& ask = menus->TextInput();
  ask.SetSpeaker(speaker);
  ask.SetTitle(kRoundTripRiddle);
  ask.SetPrompt(nullptr);
  menus->SetCurrent(&ask);
  ask.Send();
  std::vector<uint8_t> question;
  for (const std::vector<uint8_t>& p : server.received.packets)
    if (!p.empty() && p[0] == 0x2F) question = p;
  server.TakeHexes();
  return question;
}

// What the client sends for the question after the player acts on it:
// types text and presses the control (OK, return or close).
std::vector<std::vector<uint8_t>> MerchantRoundTripAnswer(const std::vector<uint8_t>& question, const char* typed,
                                                          int32_t control) {
  MerchantMenuStage client;
  merchant_menus::ClearAll();
  DialogWindowOpener::Install();
  WindowOpener::Current().OpenMerchant(question.data(), static_cast<uint32_t>(question.size()));
  client.h.RunFrame();
  auto* d = dynamic_cast<TextInputMenuDialog*>(MerchantRoundTripShown(client));
  EXPECT_NE(d, nullptr);
  if (d) {
    EXPECT_EQ(d->GetTitle(), kRoundTripRiddle);
    // Typed text right after the focus moved to the field is swallowed.
    client.h.RunPasses(1, 100);
    Event ev;
    ev.kind = kText;
    ev.SetText(typed, std::char_traits<char>::length(typed));
    ev.length = static_cast<int32_t>(std::char_traits<char>::length(typed));
    client.h.Events()->PostEvent(ev);
    client.h.RunFrame();
    Rect df, cf;
    d->GetFrame(&df);
    d->GetControl(control)->GetFrame(&cf);
    const int32_t v = df.top + (cf.top + cf.bottom) / 2, h = df.left + (cf.left + cf.right) / 2;
    client.h.MouseMove(v, h);
    client.h.MouseDown(v, h);
    client.h.MouseUp(v, h);
    client.h.RunFrame();
    EXPECT_EQ(MerchantRoundTripShown(client), nullptr) << "every button ends the question";
  }
  DialogWindowOpener::Uninstall();
  return client.link.sent;
}

TEST(MerchantRoundTrip, ATextQuestionIsShownAnsweredAndCalledCorrect) {
  std::vector<uint8_t> question;
  {
    LocalServerHarness server;
    question = MerchantRoundTripRiddle(server);
  }
  ASSERT_FALSE(question.empty());
  EXPECT_EQ(PacketCapture::ToHex(question), merchant_vectors::kRecordedRiddle);

  // "사람" typed, OK: the typed-text answer to menu id 0.
  const std::vector<std::vector<uint8_t>> ok =
      MerchantRoundTripAnswer(question, "\xBB\xE7\xB6\xF7", TextInputMenuDialog::kOkControl);
  ASSERT_EQ(ok.size(), 1u);
  EXPECT_EQ(PacketCapture::ToHex(ok[0]), "39 fe 10 00 00 06 00 00 04 bb e7 b6 f7");
  const std::vector<std::vector<uint8_t>> closed =
      MerchantRoundTripAnswer(question, "x", TextInputMenuDialog::kCloseControl);
  EXPECT_TRUE(closed.empty());
  const std::vector<std::vector<uint8_t>> back =
      MerchantRoundTripAnswer(question, "x", TextInputMenuDialog::kReturnControl);
  ASSERT_EQ(back.size(), 1u);

  LocalServerHarness server;
  ASSERT_FALSE(MerchantRoundTripRiddle(server).empty());
  server.SendBytes(ok[0]);
  server.Pump();
  EXPECT_EQ(server.TakeHexes(), std::vector<std::string>{merchant_vectors::kCorrectAnswer});
  // The return button clicks the sage again: he speaks, he asks nothing.
  server.SendBytes(back[0]);
  server.Pump(1000);
  EXPECT_TRUE(MerchantRoundTripMenus(server).empty());
  // A reply that names another menu id than the question's gets no word.
  server.Send(merchant_vectors::kReplyTypedTextWrongId);
  server.Pump();
  EXPECT_TRUE(server.TakeHexes().empty());
}

}  // namespace
