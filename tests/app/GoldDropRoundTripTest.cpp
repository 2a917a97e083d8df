// The gold drop between the client's dialog and the in-process server: the
// dialog's request for the player's own cell makes a pile there and takes
// the gold from the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "core/KeyboardMan.h"
#include "panels/GoldDialogPane.h"
#include "panes/GUI.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"
#include "support/PanelHarness.h"

namespace {

std::vector<uint8_t> GoldDropRequest(uint16_t x, uint16_t y, const char* typed) {
  PanelHarness client;
  GUI gui;
  KeyboardMan keyboard;
  auto* dialog = new DropGoldDialogPane(y, x);
  auto* edit = dynamic_cast<TextEditControlPane*>(dialog->GetControl(GoldDialogPane::kText));
  if (!edit) return {};
  edit->Editor()->InsertText(typed);
  dialog->ActivateDefaultControl();
  client.Run(1);
  const std::vector<std::vector<uint8_t>> sent = client.Map().Sent(0x24);
  return sent.size() == 1 ? sent[0] : std::vector<uint8_t>{};
}

TEST(GoldDropRoundTrip, TheDialogsRequestMakesAPileOnTheServer) {
  // The client's side first: each side owns the dispatcher while it runs.
  const adventure_sample::Cell at = adventure_sample::kPlayerStart;
  const std::vector<uint8_t> request = GoldDropRequest(at.x, at.y, "250");
  ASSERT_EQ(request.size(), 9u);

  LocalServerHarness server;
  server.StartNewGame();
  ZA_HumanObject* human = server.Server().GetUserHuman();
  ASSERT_NE(human, nullptr);
  ASSERT_EQ(human->GetX(), at.x);
  ASSERT_EQ(human->GetY(), at.y);
  const uint32_t before = human->GetMoney();
  ASSERT_GE(before, 250u);
  server.TakeHexes();
  server.SendBytes(request);
  server.Pump(100);
  EXPECT_EQ(human->GetMoney(), before - 250);
  EXPECT_FALSE(server.TakeHexes().empty());
}

}  // namespace
