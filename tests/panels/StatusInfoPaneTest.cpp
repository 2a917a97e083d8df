// The status pages: values from the status packet and their formats, the
// level points and the blinking buttons, spending a point, and the hour.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/FastFile.h"
#include "display/FontImageLib.h"
#include "panels/SidePanelDoor.h"
#include "panels/StatusInfoPane.h"
#include "panes/GUI.h"
#include "panes/MainScreenLayout.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/FontFileWriter.h"
#include "support/formats/PacketWriter.h"
#include "support/PanelHarness.h"

namespace {

// Read as {top, left, bottom, right}, the page is 380 tall and 160 wide at screen column 480.
// Screen clicks add that left edge.
constexpr Rect kStatusPageFrame{0, 480, 380, 640};

// The defaults give every field a distinct value, so each shown text points back to exactly one
// source field.
struct StatusPart {
  uint8_t level = 1, ability = 2;
  uint32_t maxHp = 100, maxMp = 50;
  uint8_t attributes[5] = {11, 12, 13, 14, 15};
  uint8_t flag = 0, points = 0;
  uint32_t hp = 90, mp = 40;
  uint32_t counters[6] = {1000, 2000, 300, 400, 5, 6000};
  uint8_t attack = 1, defence = 2, resistance = 3, settings = 0;
  uint8_t combat[3] = {4, 5, 6};
};

// Builds packet 0x08 as a flags byte followed by the sections for bits 0x20, 0x10, 0x08 and 0x04,
// in that order, each written only when its bit is set. 0x3C sets all four. Zero bytes pad section
// 0x20 (three before, twelve after) and section 0x04 (six before).
std::vector<uint8_t> StatusPacket(uint8_t flags, const StatusPart& p) {
  PacketWriter w(0x08);
  w.U8(flags);
  if (flags & 0x20) {
    w.U8(0).U8(0).U8(0).U8(p.level).U8(p.ability).U32(p.maxHp).U32(p.maxMp);
    for (uint8_t a : p.attributes) w.U8(a);
    w.U8(p.flag).U8(p.points).U32(0).U32(0).U32(0);
  }
  if (flags & 0x10) w.U32(p.hp).U32(p.mp);
  if (flags & 0x08)
    for (uint32_t c : p.counters) w.U32(c);
  if (flags & 0x04) {
    for (int i = 0; i < 6; ++i) w.U8(0);
    w.U8(p.attack).U8(p.defence).U8(p.resistance).U8(p.settings);
    for (uint8_t c : p.combat) w.U8(c);
  }
  return w.Bytes();
}

// Both panes share one frame. The description hook records every text the page asks to show into
// `shown`.
struct StatusPageStage {
  StatusPageStage() {
    gui = new GUI;
    LoadStatusLayout();
    page = new StatusInfoPane;
    extra = new ExtraStatusInfoPane;
    h.Attach(extra, kStatusPageFrame);
    h.Attach(page, kStatusPageFrame);
    side_panel_door::Hooks hooks;
    hooks.showDescription = [this](const std::string& text) { shown.push_back(text); };
    side_panel_door::Set(std::move(hooks));
  }
  ~StatusPageStage() {
    // The static hooks are cleared before the panes go, because test lambdas capture locals that
    // die with the test. One Run step follows the throws, before the layout is reset and the GUI
    // deleted.
    StatusInfoPane::SetClockRedraw(nullptr);
    StatusInfoPane::SetSettingsByteSink(nullptr);
    h.Throw(page);
    h.Throw(extra);
    h.Run(1);
    ResetMainScreenLayout();
    delete gui;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (int i = 0; i < StatusInfoPane::kTextCount; ++i) out.push_back(page->GetText(i));
    return out;
  }
  // Sends the event straight to the page, not through the dispatcher, so v (row) and h (column)
  // are page-relative.
  bool Mouse(EventKind kind, int32_t v, int32_t h_) {
    Event e;
    e.kind = kind;
    e.v = v;
    e.h = h_;
    return page->OnMouseEvent(e);
  }
  // The centre of button k, relative to the page.
  Point ButtonCentre(int k) const {
    const Rect& r = page->GetButtonRect(k);
    // Point is {v, h}, so the vertical midpoint comes first. A rect with top 10 and bottom 20
    // gives v 15.
    return Point{(r.top + r.bottom) / 2, (r.left + r.right) / 2};
  }

  PanelHarness h;
  GUI* gui = nullptr;
  StatusInfoPane* page = nullptr;
  ExtraStatusInfoPane* extra = nullptr;
  std::vector<std::string> shown;
};

}  // namespace

TEST(StatusInfoPane, ShowsTheFieldsOfTheParts) {
  StatusPageStage s;
  // Before any packet, all 17 fields read "0".
  EXPECT_EQ(s.Texts(), std::vector<std::string>(17, "0"));
  s.h.Feed(StatusPacket(0x3C, StatusPart{}));
  // Fields 0–4 are the attributes. Fields 5–8 are hp, maxHp, mp and maxMp. Fields 9–16 are
  // counters[0], counters[2], counters[5], counters[4], level, counters[1], ability and
  // counters[3].
  const std::vector<std::string> full{"11",   "12",  "13",   "14", "15", "90",   "100", "40", "50",
                                      "1000", "300", "6000", "5",  "1",  "2000", "2",   "400"};
  EXPECT_EQ(s.Texts(), full);
  EXPECT_EQ(s.extra->GetText(0), "Fire");
  EXPECT_EQ(s.extra->GetText(1), "Water");
  // Resistance 3 is shown times ten as "30%". Field 3 shows combat[0].
  EXPECT_EQ(s.extra->GetText(2), "30%");
  EXPECT_EQ(s.extra->GetText(3), "4");

  // Flags 0x10 carry only the hit and mana points.
  StatusPart health;
  health.hp = 7;
  health.mp = 8;
  // Attribute 0 changes, but flags 0x10 leave out section 0x20, so field 0 keeps "11".
  health.attributes[0] = 99;
  s.h.Feed(StatusPacket(0x10, health));
  std::vector<std::string> expected = full;
  expected[5] = "7";
  expected[7] = "8";
  EXPECT_EQ(s.Texts(), expected);
  EXPECT_EQ(s.extra->GetText(0), "Fire");
}

TEST(StatusInfoPane, FormatsFollowTheFields) {
  StatusPageStage s;
  uint8_t settings = 0;
  StatusInfoPane::SetSettingsByteSink([&](uint8_t b) { settings = b; });
  StatusPart p;
  p.maxHp = 4294967295u;
  p.counters[4] = 0xFFFFFFFFu;  // GP
  p.combat[0] = 0xFE;
  p.combat[2] = 0x80;
  p.resistance = 7;
  p.attack = 10;
  p.defence = 9;
  p.settings = 0x5A;
  p.attributes[4] = 255;
  s.h.Feed(StatusPacket(0x3C, p));
  // maxHp prints as an unsigned 32-bit value. The GP counter at field 12 prints signed, so
  // 0xFFFFFFFF shows as -1. Attribute 255 stays unsigned.
  EXPECT_EQ(s.page->GetText(6), "4294967295");
  EXPECT_EQ(s.page->GetText(12), "-1");
  EXPECT_EQ(s.page->GetText(4), "255");
  EXPECT_EQ(s.extra->GetText(0), "?");
  EXPECT_EQ(s.extra->GetText(1), "Undead");
  EXPECT_EQ(s.extra->GetText(2), "70%");
  // combat[0] 0xFE and combat[2] 0x80 print as signed bytes, -2 and -128.
  EXPECT_EQ(s.extra->GetText(3), "-2");
  EXPECT_EQ(s.extra->GetText(5), "-128");
  // The settings byte from section 0x04 goes unchanged to the registered sink.
  EXPECT_EQ(settings, 0x5A);
}

TEST(StatusInfoPane, PointsBlinkUntilTheyAreSpent) {
  StatusPageStage s;
  StatusPart p;
  p.flag = 1;
  p.points = 3;
  s.h.Feed(StatusPacket(0x20, p));
  // With points set, the phase starts at 0 and flips on each Run(1, 500) step.
  EXPECT_EQ(s.page->GetBlinkPhase(), 0);
  s.h.Run(1, 500);
  EXPECT_EQ(s.page->GetBlinkPhase(), 1);
  s.h.Run(1, 500);
  EXPECT_EQ(s.page->GetBlinkPhase(), 0);
  s.h.Run(1, 500);
  EXPECT_EQ(s.page->GetBlinkPhase(), 1);

  // A level-point packet without points stops at once, and is consumed.
  s.h.Feed(PacketWriter(0x3D).U8(1).U8(0).Bytes());
  // A 0x3D packet with 0 points clears the count. The phase then freezes at its current value 1
  // over three more steps.
  EXPECT_EQ(s.page->GetLevelUpPoints(), 0);
  s.h.Run(3, 500);
  EXPECT_EQ(s.page->GetBlinkPhase(), 1);

  // Points again; a status packet with points 0 stops after the next tick,
  // and the set flag still shows the buttons.
  s.h.Feed(PacketWriter(0x3D).U8(1).U8(2).Bytes());
  s.h.Run(1, 500);
  // New points resume the flipping from 1 to 0. A status packet with 0 points allows one more flip
  // to 1 and then freezes. The flag byte from section 0x20 keeps GetLevelUpFlag at 1.
  EXPECT_EQ(s.page->GetBlinkPhase(), 0);
  p.points = 0;
  s.h.Feed(StatusPacket(0x20, p));
  s.h.Run(1, 500);
  EXPECT_EQ(s.page->GetBlinkPhase(), 1);
  s.h.Run(3, 500);
  EXPECT_EQ(s.page->GetBlinkPhase(), 1);
  EXPECT_EQ(s.page->GetLevelUpFlag(), 1);
}

TEST(StatusInfoPane, AButtonSendsItsStatCodeWhenReleasedOnItself) {
  StatusPageStage s;
  s.h.Feed(PacketWriter(0x3D).U8(1).U8(3).Bytes());
  const Point b1 = s.ButtonCentre(1), b2 = s.ButtonCentre(2);
  // Pressing a button records it. Releasing over a different button returns false, resets the
  // pressed index to -1 and sends nothing.
  EXPECT_TRUE(s.Mouse(kLeftDown, b1.v, b1.h));
  EXPECT_EQ(s.page->GetPressedButton(), 1);
  EXPECT_FALSE(s.Mouse(kLeftUp, b2.v, b2.h));
  EXPECT_EQ(s.page->GetPressedButton(), -1);
  EXPECT_TRUE(s.h.Sent().empty());

  // Through the dispatcher, at screen positions, once a frame placed the
  // page on the screen.
  s.h.Panes().RunFrame();
  // The page's top is 0, so only the column needs the frame's left offset to become a screen
  // position.
  s.h.Panes().MouseDown(b1.v, b1.h + kStatusPageFrame.left);
  s.h.Run(1);
  EXPECT_EQ(s.page->GetPressedButton(), 1);
  s.h.Panes().MouseUp(b1.v, b1.h + kStatusPageFrame.left);
  s.h.Run(1);
  EXPECT_EQ(s.h.Sent(), std::vector<std::string>{"47 04"});

  // A press outside every button is left to others.
  EXPECT_FALSE(s.Mouse(kLeftDown, 2, 2));
  EXPECT_EQ(s.page->GetPressedButton(), -1);

  // Each button's code.
  s.h.ClearSent();
  // By button index 0 to 4 the codes are 01, 04, 08, 10 and 02, which is not in index order.
  for (int k = 0; k < 5; ++k) {
    const Point c = s.ButtonCentre(k);
    s.Mouse(kLeftDown, c.v, c.h);
    s.Mouse(kLeftUp, c.v, c.h);
  }
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{"47 01", "47 04", "47 08", "47 10", "47 02"}));
}

TEST(StatusInfoPane, HoverShowsThePointsLeft) {
  StatusPageStage s;
  s.Mouse(kMouseMove, 10, 10);
  EXPECT_TRUE(s.shown.empty());
  s.h.Feed(PacketWriter(0x3D).U8(1).U8(3).Bytes());
  // With points present, a hover inside the page passes the count to the description hook, yet
  // returns false.
  EXPECT_FALSE(s.Mouse(kMouseMove, 10, 10));
  EXPECT_EQ(s.shown, std::vector<std::string>{"Level Up Point : 3"});
  // A move the panel sees with the pointer outside it shows nothing.
  Rect frame;
  s.page->GetFrame(&frame);
  // Each point is one step outside an edge. Rows -1 and height, and columns -1 and width, all
  // miss, so the bounds are half-open.
  for (Point p : {Point{-1, 10}, Point{10, -1}, Point{frame.Height(), 10}, Point{10, frame.Width()}})
    EXPECT_FALSE(s.Mouse(kMouseMove, p.v, p.h)) << p.v << " " << p.h;
  EXPECT_EQ(s.shown.size(), 1u);
}

TEST(StatusInfoPane, TheHourPacketRedrawsTheClock) {
  StatusPageStage s;
  int redraws = 0;
  StatusInfoPane::SetClockRedraw([&] { ++redraws; });
  EXPECT_EQ(StatusInfoPane::CurrentHour(), 0);
  // Packet 0x20 carries a single u8 hour. It calls the redraw hook once and sets the static
  // CurrentHour.
  s.h.Feed(PacketWriter(0x20).U8(17).Bytes());
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(StatusInfoPane::CurrentHour(), 17);
}

TEST(StatusInfoPane, RawPayloadsOfTheThreePacketsActAsTheFedOnes) {
  StatusPageStage s;
  StatusInfoPane::SetClockRedraw(nullptr);
  const std::vector<uint8_t> status = StatusPacket(0x3C, StatusPart{});
  const std::vector<uint8_t> points = PacketWriter(0x3D).U8(1).U8(3);
  const std::vector<uint8_t> hour = PacketWriter(0x20).U8(17);
  // Each entry leaves another packet's payload alone.
  s.page->OnRawStatus(points.data(), points.size());
  s.page->OnRawLevelPoint(hour.data(), hour.size());
  s.page->OnRawChangeHour(status.data(), status.size());
  s.extra->OnRawStatus(hour.data(), hour.size());
  EXPECT_EQ(s.Texts(), std::vector<std::string>(17, "0"));
  EXPECT_EQ(StatusInfoPane::CurrentHour(), 0);
  EXPECT_EQ(s.extra->GetText(0), "0");

  s.page->OnRawStatus(status.data(), status.size());
  s.extra->OnRawStatus(status.data(), status.size());
  EXPECT_EQ(s.Texts()[0], "11");
  EXPECT_EQ(s.Texts()[16], "400");
  EXPECT_EQ(s.extra->GetText(0), "Fire");
  s.page->OnRawChangeHour(hour.data(), hour.size());
  EXPECT_EQ(StatusInfoPane::CurrentHour(), 17);
  s.page->OnRawLevelPoint(points.data(), points.size());
  EXPECT_FALSE(s.Mouse(kMouseMove, 10, 10));
  EXPECT_EQ(s.shown, std::vector<std::string>{"Level Up Point : 3"});
}

TEST(StatusInfoPane, OneOfEachAtATime) {
  StatusPageStage s;
  // GetInstance returns the live pane. Once the page is thrown and one step runs, it returns
  // nullptr and the hour reads 0.
  EXPECT_EQ(StatusInfoPane::GetInstance(), s.page);
  EXPECT_EQ(ExtraStatusInfoPane::GetInstance(), s.extra);
  s.h.Throw(s.page);
  s.h.Run(1);
  s.page = nullptr;
  EXPECT_EQ(StatusInfoPane::GetInstance(), nullptr);
  EXPECT_EQ(StatusInfoPane::CurrentHour(), 0);
  // A fresh page is attached so the stage destructor still has one to throw.
  s.page = new StatusInfoPane;
  s.h.Attach(s.page, kStatusPageFrame);
}

TEST(StatusInfoPane, DrawsTheValuesAndTheBlinkingButtons) {
  StatusPageStage s;
  // A font whose every printable glyph fills its cell.
  std::map<uint16_t, qvfmt::FontGlyph> glyphs;
  // Each glyph is 6 wide, with twelve rows of 0xFC00 (the top six bits set), so any text drawn
  // changes the field's pixels.
  for (uint16_t c = '!'; c <= 'z'; ++c) glyphs[c] = {6, std::vector<uint16_t>(12, 0xFC00)};
  std::vector<uint8_t> lft, fontArchive;
  ASSERT_TRUE(qvfmt::BuildFontFile(12, glyphs, lft));
  ASSERT_TRUE(qvfmt::BuildArchive({{"daz.lft", lft}}, qvfmt::ArchiveLayout::Plain, fontArchive));
  ASSERT_EQ(GetNationalArchive()->OpenMemory(fontArchive.data(), fontArchive.size()), 1);
  auto font = std::make_unique<FontImageLib>();
  s.page->Invalidate(nullptr);
  s.extra->Invalidate(nullptr);
  // Folds the pixels row by row with a factor of 31, so a change to any one pixel changes the
  // total in practice.
  auto sum = [&](Pane* pane, const Rect& r) {
    uint64_t total = 0;
    for (int32_t v = r.top; v < r.bottom; ++v)
      for (int32_t h = r.left; h < r.right; ++h) total = total * 31 + PaneHarness::PanePixel(pane, v, h);
    return total;
  };
  const Rect field = MainLayout().statusFieldRects[0];
  const Rect button = s.page->GetButtonRect(0);
  s.h.Panes().RunFrame();
  // Baselines are the field showing "0" and the button area before any points.
  const uint64_t zero = sum(s.page, field), hidden = sum(s.page, button);
  StatusPart p;
  p.flag = 1;
  p.points = 2;
  s.h.Feed(StatusPacket(0x20, p));
  s.h.Panes().RunFrame();
  // Attribute 11 redraws the field, and the points draw the button in phase 0. The next tick and a
  // press on button 0 each change the button area again.
  const uint64_t eleven = sum(s.page, field), phase0 = sum(s.page, button);
  EXPECT_NE(eleven, zero);
  EXPECT_NE(phase0, hidden);
  s.h.Run(1, 500);
  s.h.Panes().RunFrame();
  EXPECT_NE(sum(s.page, button), phase0);
  const Point c = s.ButtonCentre(0);
  s.Mouse(kLeftDown, c.v, c.h);
  s.h.Panes().RunFrame();
  const uint64_t pressed = sum(s.page, button);
  EXPECT_NE(pressed, phase0);

  const Rect extraField = MainLayout().extraStatusFieldRects[0];
  // The extra field is measured before the 0x04 section arrives and again after the feed and a
  // redraw.
  const uint64_t none = sum(s.extra, extraField);
  s.h.Feed(StatusPacket(0x04, p));
  s.extra->Invalidate(nullptr);
  s.h.Panes().RunFrame();
  EXPECT_NE(sum(s.extra, extraField), none);
  // The font is released before the archive it was read from is closed.
  font.reset();
  GetNationalArchive()->Close();
}
