// The three answers to a server transfer agree: the main menu's, the log-in
// dialog's and the map view's each hand the token on in client packet 0x10
// exactly once, whether the link is the network one or not and whether the
// move reached a server or not; on the network link the token leaves after
// the move.
#include <functional>
#include <string>
#include <vector>

#include "packet/RawPacket.h"
#include "packet/STransferServer.h"
#include "screens/LoginDialogPane.h"
#include "screens/MainMenuRepliesFixture.h"
#include "world/MapGrid.h"
#include "world/MapPane.h"
#include "world/ObjectPanePools.h"

namespace {

class TransferTokenStage : public MainMenuRepliesFixture {
 protected:
  void SetUp() override {
    MainMenuRepliesFixture::SetUp();
    MapPane::SetLinkSettingsSource([this] {
      MapPane::LinkSettings settings;
      settings.networkLink = config->connectionPort == Config::kNetworkPort;
      settings.serverAddress = "16777343";
      settings.serverPort = 2001;
      return settings;
    });
    view = new MapPane(32, 32, 24, 24);
  }
  void TearDown() override {
    BlackHole::DestroyPaneNow(view);
    DeleteObjectPanePools();
    MapGrid::FreeProgressImages();
    MapPane::SetLinkSettingsSource(nullptr);
    for (Pane* p : Panes<DialogPane>()) BlackHole::DestroyPaneNow(p);
    harness->RunPasses(1);
    MainMenuRepliesFixture::TearDown();
  }

  MapPane* view = nullptr;
};

TEST_F(TransferTokenStage, EveryHandlerSendsTheTokenOnceWhateverTheMoveGives) {
  const std::vector<uint8_t> reply = PacketWriter(0x03).U32(0x0100007F).U16(2611).Str8("TOK");
  struct Handler {
    const char* name;
    std::function<void()> run;
  };
  const Handler handlers[] = {
      {"main menu", [&] { Feed(reply); }},
      {"log-in dialog",
       [&] {
         menu->Menu()->OpenLogin();
         std::vector<LoginDialogPane*> open = Panes<LoginDialogPane>();
         ASSERT_EQ(open.size(), 1u);
         EXPECT_TRUE(open[0]->OnRawTransfer(reply.data(), reply.size()));
       }},
      {"map view",
       [&] {
         STransferServer transfer;
         ASSERT_TRUE(ReadRawPacket(transfer, reply.data(), reply.size()));
         EXPECT_TRUE(view->OnTransferServer(transfer));
       }},
  };
  struct Move {
    const char* name;
    int8_t port;
    std::vector<bool> answers;  // the link's answer after each move
  };
  const Move moves[] = {
      {"network, arrived", Config::kNetworkPort, {true}},
      {"network, nowhere", Config::kNetworkPort, {false, false}},
      {"serial port", 2, {}},
  };
  for (const Handler& handler : handlers) {
    for (const Move& move : moves) {
      SCOPED_TRACE(std::string(handler.name) + ", " + move.name);
      config->connectionPort = move.port;
      link.sent.clear();
      link.transfers.clear();
      link.transferAnswers = move.answers;
      std::vector<size_t> movesBeforeToken;
      link.onSend = [&] {
        if (!link.sent.empty() && link.sent.back()[0] == 0x10) movesBeforeToken.push_back(link.transfers.size());
      };
      handler.run();
      link.onSend = nullptr;
      harness->RunPasses(1);
      EXPECT_EQ(SentHex(), std::vector<std::string>{"10 54 4f 4b"});
      ASSERT_EQ(movesBeforeToken.size(), 1u);
      if (move.port == Config::kNetworkPort) {
        ASSERT_FALSE(link.transfers.empty());
        EXPECT_EQ(link.transfers[0], (std::pair<uint32_t, uint16_t>{0x0100007F, 2611}));
        EXPECT_EQ(movesBeforeToken[0], link.transfers.size()) << "the token leaves after every move";
      } else {
        EXPECT_TRUE(link.transfers.empty());
      }
    }
  }
}

}  // namespace
