// The NPC text menu between the local server and the client's dialogs, as
// the application wires them: the server writes the sample speaker's
// two-option menu, the installed window opener shows it, a click answers,
// and the server's menu reacts to the answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_MerchantMenus.h"
#include "Adventure/ZA_TextMerchantMenu.h"
#include "app/DialogWindowOpener.h"
#include "dialogs/TextMenuDialogEx.h"
#include "support/GuiSampleData.h"
#include "support/LocalServerHarness.h"
#include "support/MerchantMenuStage.h"
#include "support/PacketCapture.h"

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

}  // namespace
