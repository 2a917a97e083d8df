// The bar, the orbs and the notice lines on the sample data: composed once
// (written for review) and taken down through the one teardown.
#include <gtest/gtest.h>

#include "core/ClientPlayerName.h"
#include "display/VideoSystem.h"
#include "panels/BackPane.h"
#include "panels/GameMessagePane.h"
#include "panels/GameScreenPanes.h"
#include "panels/OrbPane.h"
#include "panes/GUI.h"
#include "panes/MainScreenLayout.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "platform/Headless.h"
#include "support/formats/BmpWriter.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/PacketWriter.h"
#include "support/PanelHarness.h"
#include "support/TestOutput.h"

namespace {

// The bar, the notice lines and the orbs are built under the root and each is recorded with
// game_screen. A single fed message later has to remove all three. One frame is written out as a
// bitmap.
TEST(GameScreenSampleTest, BarOrbsAndNoticesComposeAndTearDown) {
  PanelHarness stage;
  GUI* gui = new GUI;
  // The layout is reset and then loaded, so MainLayout below holds the orb rects, images and
  // frames.
  ResetMainScreenLayout();
  LoadMainScreenLayout();
  SetClientPlayerName("Hero");
  {
    // The portrait and profile files are written before the bar is built; the assert at the end of
    // this block checks that the bar found the portrait.
    const std::vector<uint8_t> picture = gui_sample::PlayerPortrait();
    stage.WriteAdventureFile("portrait.epf", std::string(picture.begin(), picture.end()));
    stage.WriteAdventureFile("profile.txt", gui_sample::PlayerProfile());
  }
  auto* bar = new BackPane("Backgrnd.epf");
  bar->Attach(Rect{0, 0, 480, 640}, nullptr, stage.Panes().Root());
  bar->RegisterInput(nullptr, stage.Panes().Root());
  game_screen::Record(bar);
  // Counts calls to the openMainMenu hook; teardown must call it exactly once.
  int menus = 0;
  pane_roles::Hooks roles;
  // Both the back pane and bottom bar roles resolve to the live BackPane instance at each call,
  // not to a pointer captured now.
  roles.backPane = []() -> Pane* { return BackPane::GetInstance(); };
  roles.bottomBar = roles.backPane;
  roles.openMainMenu = [&menus] { ++menus; };
  pane_roles::SetHooks(std::move(roles));
  auto* notices = new GameMessagePane(bar, GameMessagePane::kGameFrame);
  game_screen::Record(notices);
  const MainScreenLayout& L = MainLayout();
  auto* orbs = new OrbPane(L.hpOrbRect, L.hpOrbImageName.c_str(), L.hpOrbFrames[0], L.hpOrbFrames[1], L.mpOrbRect,
                           L.mpOrbImageName.c_str(), L.mpOrbFrames[0], L.mpOrbFrames[1]);
  orbs->RegisterInput(nullptr, bar);
  game_screen::Record(orbs);
  ASSERT_FALSE(bar->Portrait().Empty());

  // Part A (maxima 200 and 50), then part B (hit points 50, mana 40).
  PacketWriter status(0x08);
  status.U8(0x30).U8(1).U8(0).U8(0).U8(0).U8(0).U32(200).U32(50);
  for (int i = 0; i < 7; ++i) status.U8(1);
  status.U32(0).U32(0).U32(0).U32(50).U32(40);
  stage.Feed(status.Bytes());
  EXPECT_EQ(orbs->HpOrb()->GetFrameShown(), 15);
  EXPECT_EQ(orbs->MpOrb()->GetFrameShown(), 4);
  bar->SetCoordinates(Point{12, 34});
  notices->AddText("The album took your picture.\n", 255, 255, 127);
  notices->AddText("One picture an hour.", 127, 255, 127);
  // Seven runs of 100 ms, 700 ms in all, after which the portrait is open.
  for (int i = 0; i < 7; ++i) stage.Run(1, 100);
  EXPECT_TRUE(bar->IsPortraitOpen());
  // Drawing one frame fills the headless front buffer, one 16-bit value for each of the 640 × 480
  // pixels.
  stage.Panes().RunFrame();
  const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
  ASSERT_EQ(front.size(), 640u * 480u);
  // A pixel format of 2 writes the bitmap as Rgb555, and any other value as Rgb565.
  const auto format = VideoSystem::GetPixelFormat() == 2 ? qvfmt::Bmp16Format::Rgb555 : qvfmt::Bmp16Format::Rgb565;
  EXPECT_TRUE(qvtest::WriteTestOutput("game-screen-bar.bmp", qvfmt::BuildBmp16(640, 480, front, format)));

  // This message, once run, removes all three recorded panes and calls the main menu hook once.
  stage.Feed({0x4C, 1});
  stage.Run(1);
  EXPECT_EQ(BackPane::GetInstance(), nullptr);
  EXPECT_EQ(OrbPane::GetInstance(), nullptr);
  EXPECT_EQ(GameMessagePane::GetInstance(), nullptr);
  EXPECT_EQ(menus, 1);
  stage.Run(2, 3000);
  // The global player name and layout set at the start are reset so that later tests start without
  // them.
  SetClientPlayerName(nullptr);
  ResetMainScreenLayout();
  delete gui;
}

}  // namespace
