// The bottom button row: the mail blink from status packets, the group
// switch from the profile, the group and screenshot buttons, the tips.
#include "panels/BtmButtonsPane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/PanelRowsStage.h"
#include "panes/ToolTipPane.h"
#include "support/formats/PacketWriter.h"
#include "world/GameMessage.h"

namespace {

struct BottomRowStage : PanelRowsStage {
  BottomRowStage() {
    SetGameMessageSink([this](const char* text, uint8_t, uint8_t, uint8_t) { snapshotLines.push_back(text); });
    row = new BtmButtonsPane(Root());
  }
  ~BottomRowStage() {
    SetGameMessageSink(nullptr);
    ToolTipPane::DestroyInstance();
    Throw(row);
  }
  // A status packet with the extra group (whose sixth byte carries the mail
  // nibble) and the notice bit, or with the health group only.
  static std::vector<uint8_t> StatusBytes(uint8_t flags, uint8_t mailByte = 0x10) {
    PacketWriter p(0x08);
    p.U8(flags);
    if (flags & 0x20) p.Fill(32, 0);
    if (flags & 0x10) p.Fill(8, 0);
    if (flags & 0x08) p.Fill(24, 0);
    if (flags & 0x04) p.Fill(5, 0).U8(mailByte).Fill(7, 0);
    return p.Bytes();
  }
  static std::vector<uint8_t> SelfLookBytes(uint8_t groupFlag) {
    return PacketWriter(0x39).U8(1).Str8("").Str8("").Str8("").U8(groupFlag).U8(0).U8(0).U8(0).Str8("Warrior").Str8("").U8(
        0);
  }
  bool Status(uint8_t flags, uint8_t mailByte = 0x10) { return Feed(StatusBytes(flags, mailByte)); }
  bool SelfLook(uint8_t groupFlag) { return Feed(SelfLookBytes(groupFlag)); }
  bool Send(int8_t kind, int32_t v, int32_t h, uint8_t modifiers = 0) {
    Event e = Mouse(kind, v, h, modifiers);
    return row->OnMouseEvent(e);
  }
  BtmButtonsPane* row = nullptr;
  std::vector<std::string> snapshotLines;
};

TEST(BottomRow, AsksForTheProfileAndSitsOnItsButtons) {
  BottomRowStage s;
  EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"2D"}));
  Rect frame;
  s.row->GetFrame(&frame);
  // From the mail button's top left to the snapshot button's bottom right.
  EXPECT_EQ(frame, (Rect{460, 272, 476, 366}));
  EXPECT_EQ(s.row->GroupMode(), 1);
  EXPECT_EQ(BtmButtonsPane::GetInstance(), s.row);
}

TEST(BottomRow, MailNoticeFollowsTheStatusFlags) {
  const struct {
    uint8_t flags;
    uint8_t mailByte;
    bool on;
  } kCases[] = {
      {0x05, 0x10, true},  {0x05, 0xF0, true},  {0x05, 0x0F, false}, {0x04, 0x10, false},
      {0x01, 0x10, false}, {0x10, 0x10, false}, {0x3D, 0x20, true},
  };
  for (const auto& c : kCases) {
    BottomRowStage s;
    EXPECT_FALSE(s.Status(c.flags, c.mailByte));  // the other panels read it too
    EXPECT_EQ(s.row->IsMailNoticeOn(), c.on) << int{c.flags} << " " << int{c.mailByte};
  }
  BottomRowStage s;
  s.Status(0x05);
  ASSERT_TRUE(s.row->IsMailNoticeOn());
  s.Status(0x10);  // health and mana only: off
  EXPECT_FALSE(s.row->IsMailNoticeOn());
}

// The raw status payload finds its mail byte by skipping 32, 8, 24 and 5
// bytes for the groups 0x20, 0x10, 0x08 and 0x04, and needs only the flag
// 0x01: where the parsed packet asks for the 0x04 group as well, the two
// disagree, and the raw rule holds for the raw payload.
TEST(BottomRow, RawStatusPayloadsFindTheMailByteByTheirOwnRule) {
  const auto payload = [](uint8_t flags, size_t mailAt, size_t size) {
    std::vector<uint8_t> bytes(size, 0);
    bytes[0] = 0x08;
    bytes[1] = flags;
    if (mailAt < size) bytes[mailAt] = 0x20;
    return bytes;
  };
  const struct {
    uint8_t flags;
    size_t mailAt, size;
    bool raw, parsed;
  } kCases[] = {
      {0x01, 2, 3, true, false},     // no 0x04 group: the byte after the flags
      {0x11, 10, 11, true, false},   // behind the health group
      {0x29, 58, 59, true, false},   // behind the base and counter groups
      {0x05, 7, 15, true, true},     // the sixth byte of the 0x04 group
      {0x3D, 71, 79, true, true},    // every group: 32 + 8 + 24 + 5 after the flags
      {0x3D, 70, 79, false, false},  // one byte early is not the mail byte
      {0x04, 7, 15, false, false},   // the notice flag is required
      {0x10, 10, 10, false, false},  // health only
  };
  for (const auto& c : kCases) {
    const std::vector<uint8_t> bytes = payload(c.flags, c.mailAt, c.size);
    BottomRowStage raw;
    EXPECT_TRUE(raw.row->OnRawStatus(bytes.data(), bytes.size()));
    EXPECT_EQ(raw.row->IsMailNoticeOn(), c.raw) << int{c.flags} << " at " << c.mailAt;
    BottomRowStage parsed;
    parsed.Feed(bytes);
    EXPECT_EQ(parsed.row->IsMailNoticeOn(), c.parsed) << int{c.flags} << " at " << c.mailAt;
  }

  // Refused, nothing changed: another opcode, and payloads that end before
  // the byte they need.
  BottomRowStage s;
  const std::vector<uint8_t> mail = payload(0x01, 2, 3);
  ASSERT_TRUE(s.row->OnRawStatus(mail.data(), mail.size()));
  ASSERT_TRUE(s.row->IsMailNoticeOn());
  const std::vector<uint8_t> look = BottomRowStage::SelfLookBytes(0);
  const std::vector<uint8_t> refused[] = {look, payload(0x01, 9, 2), payload(0x3D, 71, 71), {0x08}, {}};
  for (const std::vector<uint8_t>& bytes : refused) {
    EXPECT_FALSE(s.row->OnRawStatus(bytes.data(), bytes.size())) << bytes.size();
    EXPECT_TRUE(s.row->IsMailNoticeOn()) << bytes.size();
  }
  EXPECT_FALSE(s.row->OnRawStatus(nullptr, 4));
  // Without the notice flag the flags byte alone switches it off.
  const std::vector<uint8_t> off = {0x08, 0x10};
  EXPECT_TRUE(s.row->OnRawStatus(off.data(), off.size()));
  EXPECT_FALSE(s.row->IsMailNoticeOn());
}

TEST(BottomRow, RawSelfLookPayloadsActAsTheParsedOnes) {
  BottomRowStage s;
  const std::vector<uint8_t> mail = BottomRowStage::StatusBytes(0x05);
  const std::vector<uint8_t> look = BottomRowStage::SelfLookBytes(0);
  s.row->OnRawSelfLook(mail.data(), mail.size());
  EXPECT_EQ(s.row->GroupMode(), 1);
  s.row->OnRawSelfLook(look.data(), look.size());
  EXPECT_EQ(s.row->GroupMode(), 0);
  const std::vector<uint8_t> on = BottomRowStage::SelfLookBytes(1);
  s.row->OnRawSelfLook(on.data(), on.size());
  EXPECT_EQ(s.row->GroupMode(), 1);
}

TEST(BottomRow, MailOffAndOnWithinTheBlinkRunsOneChain) {
  BottomRowStage s;
  s.Status(0x05);
  s.Run(1, 100);
  s.Status(0x10);
  s.Run(1, 100);
  s.Status(0x05);  // t = 200: the first chain would fire at 500
  s.Run(1, 300);
  EXPECT_FALSE(s.row->IsBlinkOn());
  s.Run(1, 200);  // 700
  EXPECT_TRUE(s.row->IsBlinkOn());
  s.Run(1, 500);
  EXPECT_FALSE(s.row->IsBlinkOn());
  s.Run(1, 500);
  EXPECT_TRUE(s.row->IsBlinkOn());
  // Off: the chain ends at its next step with the outline cleared.
  s.Status(0x10);
  s.Run(1, 500);
  EXPECT_FALSE(s.row->IsBlinkOn());
  s.Run(3, 500);
  EXPECT_FALSE(s.row->IsBlinkOn());
}

TEST(BottomRow, GroupPressSendsTheSwitchThenTheProfileRequest) {
  BottomRowStage s;
  EXPECT_TRUE(s.Send(kLeftDown, 5, 40));
  EXPECT_TRUE(s.row->IsPressed(BtmButtonsPane::kGroupButton));
  EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"2D", "2F", "2D"}));
  // The profile's switch chooses the picture and releases the button.
  EXPECT_FALSE(s.SelfLook(0));
  EXPECT_EQ(s.row->GroupMode(), 0);
  EXPECT_FALSE(s.row->IsPressed(BtmButtonsPane::kGroupButton));
  s.SelfLook(7);
  EXPECT_EQ(s.row->GroupMode(), 1);
}

TEST(BottomRow, ScreenshotStaysPressedFor200Ms) {
  BottomRowStage s;
  EXPECT_TRUE(s.Send(kLeftDown, 5, 70));
  EXPECT_TRUE(s.row->IsPressed(BtmButtonsPane::kShotButton));
  // Still pressed 150 ms on; up at the 200 ms.
  s.Run(1, 150);
  EXPECT_TRUE(s.row->IsPressed(BtmButtonsPane::kShotButton));
  s.Run(1, 50);
  EXPECT_FALSE(s.row->IsPressed(BtmButtonsPane::kShotButton));
  // The map view took the snapshot and said how it went.
  EXPECT_FALSE(s.snapshotLines.empty());
}

TEST(BottomRow, MailAnswersWithANoticeAlsoOnF7) {
  BottomRowStage s;
  EXPECT_TRUE(s.Send(kLeftDown, 5, 5));
  EXPECT_FALSE(s.row->IsPressed(BtmButtonsPane::kMailButton));
  EXPECT_TRUE(s.TreeHas("AlertPane"));
  GetPanelHooks().chatMode = [] { return true; };
  Event f7 = PanelRowsStage::Key(BtmButtonsPane::kKeyF7);
  EXPECT_TRUE(s.row->OnKeyEvent(f7));
  Event m = PanelRowsStage::Key('m');
  EXPECT_FALSE(s.row->OnKeyEvent(m));
}

TEST(BottomRow, TipsFollowThePointerButNotADrag) {
  BottomRowStage s;
  EXPECT_TRUE(s.Send(kMouseMove, 5, 40));
  EXPECT_EQ(s.row->PointedButton(), BtmButtonsPane::kGroupButton);
  EXPECT_EQ(ToolTipPane::GetTipOwner(), s.row);
  // With the left button held the tip stays as it was.
  EXPECT_TRUE(s.Send(kMouseMove, 5, 70, kModLeftButton));
  EXPECT_EQ(s.row->PointedButton(), BtmButtonsPane::kGroupButton);
  EXPECT_TRUE(s.Send(kMouseMove, 5, 31));  // the gap
  EXPECT_EQ(s.row->PointedButton(), -1);
  EXPECT_NE(ToolTipPane::GetTipOwner(), s.row);
  EXPECT_FALSE(s.Send(kMouseMove, 30, 40));
}

}  // namespace
