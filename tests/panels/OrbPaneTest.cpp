// The orbs' frames from the status packet and the read-outs' texts.
#include "panels/OrbPane.h"

#include <gtest/gtest.h>

#include "panes/BlackHole.h"
#include "panes/MainScreenLayout.h"
#include "support/formats/PacketWriter.h"
#include "support/PanelHarness.h"

namespace {

// Each row gives the current and maximum values, the frame count N and the frame the orb should
// show. The frame is N minus the floor of N times current over maximum. For 50 of 200 with N 20,
// that is 20 - 5 = 15. For 1 of 3 it is 20 - floor(6.67) = 14. A zero maximum, a current above the
// maximum, or a negative N all give frame 0.
TEST(OrbFrameTest, FrameTable) {
  struct Case {
    uint32_t c, m;
    int32_t n;
    int16_t frame;
  };
  const Case cases[] = {
      {50, 200, 20, 15},
      {1, 3, 20, 14},
      {7, 0, 20, 0},
      {250, 200, 20, 0},
      {0, 200, 20, 20},
      {200, 200, 20, 0},
      {0xFFFFFFFFu, 0xFFFFFFFFu, 20, 0},
      {0x7FFFFFFFu, 0xFFFFFFFFu, 20, 11},  // 20 - 9.99..: the product does not wrap
      {5, 10, -3, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OrbImagePane::FrameFor(c.c, c.m, c.n), c.frame) << c.c << "/" << c.m << " N " << c.n;
}

TEST(OrbReadoutTest, TextKeepsItsLastCharactersThatFit) {
  // A width of 30 keeps five characters, so 123456 loses its leading digit. The most negative
  // int32 prints as -2147483648 and keeps only its last five characters.
  EXPECT_EQ(HPMPIndicatorPane::TextFor(123456, 30), "23456");
  EXPECT_EQ(HPMPIndicatorPane::TextFor(42, 30), "42");
  EXPECT_EQ(HPMPIndicatorPane::TextFor(-5, 30), "-5");
  EXPECT_EQ(HPMPIndicatorPane::TextFor(static_cast<int32_t>(0x80000000u), 30), "83648");
}

// A status packet: flags, part A (32 bytes) and part B (8 bytes) as asked.
std::vector<uint8_t> OrbStatus(bool partA, uint32_t maxHp, uint32_t maxMp, bool partB, uint32_t hp, uint32_t mp) {
  // The packet has opcode 0x08 and a flags byte. Flag 0x20 announces part A and flag 0x10
  // announces part B.
  PacketWriter w(0x08);
  w.U8(static_cast<uint8_t>((partA ? 0x20 : 0) | (partB ? 0x10 : 0)));
  if (partA) {
    // Part A adds up to 5 + 8 + 5 + 2 + 12 = 32 bytes, with the two maxima at bytes 5 to 12 of the
    // part.
    w.U8(1).U8(0).U8(0).U8(0).U8(0).U32(maxHp).U32(maxMp);
    for (int i = 0; i < 5; ++i) w.U8(1);
    w.U8(0).U8(0).U32(0).U32(0).U32(0);
  }
  if (partB) w.U32(hp).U32(mp);
  return w.Bytes();
}

TEST(OrbPaneTest, StatusPartsMoveTheOrbsAndReadouts) {
  PanelHarness stage;
  MainScreenLayout& layout = MainLayout();
  // The MP text rect starts at -1, so no MP read-out is built, as the null check below shows.
  layout.hpTextRect = Rect{464, 480, 476, 520};
  layout.mpTextRect = Rect{-1, 0, 0, 0};
  auto* orbs =
      new OrbPane(Rect{436, 480, 476, 520}, "orb001.epf", 0, 20, Rect{436, 560, 476, 600}, "orb002.epf", 0, 20);
  orbs->RegisterInput(nullptr, stage.GameScreen());
  ASSERT_NE(HPMPIndicatorPane::HpReadout(), nullptr);
  EXPECT_EQ(HPMPIndicatorPane::MpReadout(), nullptr);

  stage.Feed(OrbStatus(false, 0, 0, true, 50, 10));  // no maxima yet: full orbs
  EXPECT_EQ(orbs->HpOrb()->GetFrameShown(), 0);
  EXPECT_EQ(HPMPIndicatorPane::HpReadout()->GetValue(), 50);
  // This packet carries only maxima, so the orbs use the HP 50 and MP 10 kept from the packet
  // before. HP gives 20 - 5 = 15 and MP gives 20 - floor(6.67) = 14.
  stage.Feed(OrbStatus(true, 200, 30, false, 0, 0));
  EXPECT_EQ(orbs->HpOrb()->GetFrameShown(), 15);
  EXPECT_EQ(orbs->MpOrb()->GetFrameShown(), 14);
  // A frame beyond the count of 20 given to the constructor shows as frame 20.
  orbs->HpOrb()->SetFrame(99);
  EXPECT_EQ(orbs->HpOrb()->GetFrameShown(), 20);
  stage.Run(1);

  // The pane is unregistered before it is destroyed. Destroying it must clear both its own
  // instance and the HP read-out's.
  orbs->UnregisterInput();
  BlackHole::DestroyPaneNow(orbs);
  EXPECT_EQ(OrbPane::GetInstance(), nullptr);
  EXPECT_EQ(HPMPIndicatorPane::HpReadout(), nullptr);
  stage.Run(1);
  ResetMainScreenLayout();
}

TEST(OrbPaneTest, RawStatusPayloadsMoveTheOrbsAndTheReadoutAsTheFedOnes) {
  PanelHarness stage;
  MainScreenLayout& layout = MainLayout();
  layout.hpTextRect = Rect{464, 480, 476, 520};
  layout.mpTextRect = Rect{-1, 0, 0, 0};
  auto* orbs =
      new OrbPane(Rect{436, 480, 476, 520}, "orb001.epf", 0, 20, Rect{436, 560, 476, 600}, "orb002.epf", 0, 20);
  HPMPIndicatorPane* readout = HPMPIndicatorPane::HpReadout();
  ASSERT_NE(readout, nullptr);
  const std::vector<uint8_t> health = OrbStatus(false, 0, 0, true, 50, 10);
  const std::vector<uint8_t> maxima = OrbStatus(true, 200, 30, false, 0, 0);
  // Opcode 0x09 is not a status packet. Neither pane may take the value 70 from it, and neither
  // reports it handled.
  const std::vector<uint8_t> other = PacketWriter(0x09).U8(0x10).U32(70).U32(1);
  EXPECT_FALSE(readout->OnRawStatus(other.data(), other.size()));
  EXPECT_FALSE(orbs->OnRawStatus(other.data(), other.size()));
  EXPECT_NE(readout->GetValue(), 70);
  EXPECT_FALSE(readout->OnRawStatus(health.data(), health.size())) << "every pane sees the packet";
  EXPECT_EQ(readout->GetValue(), 50);
  // Fed straight to the pane in this order, the two payloads give the same frames as the fed
  // packets above.
  orbs->OnRawStatus(health.data(), health.size());
  orbs->OnRawStatus(maxima.data(), maxima.size());
  EXPECT_EQ(orbs->HpOrb()->GetFrameShown(), 15);
  EXPECT_EQ(orbs->MpOrb()->GetFrameShown(), 14);
  BlackHole::DestroyPaneNow(orbs);
  stage.Run(1);
  ResetMainScreenLayout();
}

}  // namespace
