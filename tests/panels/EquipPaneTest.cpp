// The equipment window on the panel harness: its layout with and without
// the optional controls, its slot, profile and lock packets, what its
// controls and the player's key send, the toggle on the own figure, its
// place on the screen, its drawing, and the group flap it holds.
#include "panels/EquipPane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FontConverter.h"
#include "core/ClientPlayerName.h"
#include "core/EventMan.h"
#include "core/FastFile.h"
#include "core/Preference.h"
#include "display/FontImageLib.h"
#include "display/ImageLib.h"
#include "display/VideoSystem.h"
#include "panels/BackPane.h"
#include "panels/BtmButtonsPane.h"
#include "panels/GameButtonsPane.h"
#include "panels/InventoryPane.h"
#include "panels/GameScreenPanes.h"
#include "panels/GroupViewPane.h"
#include "panels/PanelRowsStage.h"
#include "panes/AlertPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "platform/Headless.h"
#include "support/formats/BmpWriter.h"
#include "support/formats/FigureSampleData.h"
#include "support/formats/FontFileWriter.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/PacketWriter.h"
#include "support/ScopedArchive.h"
#include "support/TestOutput.h"
#include "world/UserPane.h"

namespace {

// Everything the stage needs to vary: the layout text, whether the main screen has its own group
// button, and whether the window is built at once.
struct EquipStageOptions {
  std::string layout = gui_sample::EquipLayout();
  // The main screen's own group button: without it the window makes the
  // group flap.
  bool mainGroupButton = true;
  bool build = true;
};

// The layout text becomes the harness's lequip.txt entry, byte for byte.
PanelHarness::Options EquipHarnessOptions(const std::string& layout) {
  PanelHarness::Options options;
  options.map.harness.advgEntries.push_back({"lequip.txt", std::vector<uint8_t>(layout.begin(), layout.end())});
  return options;
}

// The stage installs its own Preference as the global one and sets the client name to "Hero". The
// tests read both later: the window's saved place and its drawn name.
struct EquipStage : PanelRowsStage {
  explicit EquipStage(EquipStageOptions o = {}) : PanelRowsStage(EquipHarnessOptions(o.layout)) {
    g_preference = &preference;
    SetClientPlayerName("Hero");
    MainLayout().hasGroupButton = o.mainGroupButton;
    if (o.build) Build();
  }
  // window may be null when a test has already destroyed it itself. Clearing g_preference matters
  // because the Preference it pointed at dies with the stage.
  ~EquipStage() {
    if (window) BlackHole::DestroyPaneNow(window);
    Harness().Bin()->Purge();
    game_screen::Forget();
    SetClientPlayerName(nullptr);
    g_preference = nullptr;
  }
  void Build() {
    window = new EquipPane;
    // Sends are cleared after building, so tests see only what later steps send.
    panels.ClearSent();
  }
  // The window shown, in front.
  void Show() {
    // The window is built hidden, so this toggle shows it. Sends are cleared after the run because
    // showing sends a 2D (see the toggle tests), and later expectations can then start empty.
    EquipPane::Toggle(false);
    Run(1);
    panels.ClearSent();
  }
  Rect Frame() const {
    Rect f;
    window->GetFrame(&f);
    return f;
  }
  // Mouse events straight to the window, in its own coordinates: on the
  // harness the map view stands in front of the game screen's panes.
  bool Mouse(int8_t kind, int32_t v, int32_t h) {
    Event e = PanelRowsStage::Mouse(kind, v, h);
    return window->OnMouseEvent(e);
  }
  // A click (press and release) at a point of the window.
  void Click(int32_t v, int32_t h) {
    Mouse(kLeftDown, v, h);
    Mouse(kLeftUp, v, h);
    Run(1);
  }
  // A drag by the title line, which is free of controls; the pointer moves
  // on the screen as well, where the dialog reads it.
  void Drag(int32_t dv, int32_t dh) {
    const Rect f = Frame();
    // The title line point 8,40 in window coordinates, which lies free of controls.
    const int32_t v = 8, h = 40;
    // The screen pointer is moved to the same spot first, so the press starts at a position the
    // dialog has already seen.
    Harness().MouseMove(f.top + v, f.left + h);
    Run(1);
    Mouse(kLeftDown, v, h);
    Harness().MouseMove(f.top + v + dv, f.left + h + dh);
    Run(1);
    Mouse(kMouseMove, v + dv, h + dh);
    Mouse(kLeftUp, v + dv, h + dh);
    Run(1);
  }
  std::string Text(int32_t control) const {
    auto* text = dynamic_cast<StaticTextControlPane*>(window->GetControl(control));
    return text ? text->Text() : "<none>";
  }
  const PixMap& GroupPicture() const {
    // The tests compare this image's pBaseAddr to tell which of the two picture pairs the group
    // button shows.
    return static_cast<ImageButtonControlPane*>(window->GetControl(EquipPane::kGroupButton))
        ->Image(ImageButtonControlPane::kNormal);
  }
  static std::string EditorText(TextEditPane* editor) {
    // Exactly GetTextLength bytes are copied, so no terminator in the editor's buffer is relied
    // on.
    return std::string(reinterpret_cast<const char*>(editor->GetTextPointer()),
                       static_cast<size_t>(editor->GetTextLength()));
  }
  // The window's own pixels after a frame.
  uint16_t Pixel(int32_t v, int32_t h) { return PaneHarness::PanePixel(window, v, h); }
  void Paint() {
    // A null rectangle invalidates the whole window, so the following frame redraws every pixel
    // the tests read.
    window->Invalidate(nullptr);
    Harness().RunFrame();
  }

  // This is the store the place tests read and write through kPreferenceRight and kPreferenceDown.
  Preference preference{"equip.prf"};
  EquipPane* window = nullptr;
};

std::vector<uint8_t> EquipSelfLook(const std::string& clanTitle, const std::string& title, const std::string& group,
                                   uint8_t groupSwitch, const std::string& className, const std::string& clanName,
                                   uint8_t nation = 2) {
  PacketWriter p(0x39);
  // After the group switch come the bytes 1, 7 and 9. The profile test reads them back as
  // ClassNumber, SecondProfileByte and ThirdProfileByte.
  p.U8(nation).Str8(clanTitle).Str8(title).Str8(group).U8(groupSwitch).U8(1).U8(7).U8(9);
  p.Str8(className).Str8(clanName);
  // Two deeds.
  p.U8(2).U8(1).U8(2).Str8("k1").Str8("First deed").U8(3).U8(4).Str8("k2").Str8("Second deed");
  return p.Bytes();
}

// A display font for the window's texts: the glyphs given, or the sample
// font's.
struct EquipTestFont {
  explicit EquipTestFont(const std::map<uint16_t, qvfmt::FontGlyph>& glyphs)
      : archive(GetNationalArchive(), {{"daz.lft", Lft(glyphs)}}) {
    lib = std::make_unique<FontImageLib>();
  }
  static std::vector<uint8_t> Lft(const std::map<uint16_t, qvfmt::FontGlyph>& glyphs) {
    std::vector<uint8_t> lft;
    // EXPECT rather than ASSERT, because this helper returns a value.
    EXPECT_TRUE(qvfmt::BuildFontFile(12, glyphs, lft));
    return lft;
  }
  // Every printable glyph fills its 6 x 12 cell.
  static std::map<uint16_t, qvfmt::FontGlyph> Blocks() {
    std::map<uint16_t, qvfmt::FontGlyph> glyphs;
    // Printable glyphs from '!' to 'z' get all 12 rows set to 0xFC00, which fills the 6×12 cell. A
    // space draws nothing.
    for (uint16_t c = '!'; c <= 'z'; ++c) glyphs[c] = {6, std::vector<uint16_t>(12, 0xFC00)};
    return glyphs;
  }
  qvtest::ScopedArchive archive;
  std::unique_ptr<FontImageLib> lib;
};

// ---------------------------------------------------------------- layout

TEST(EquipWindowLayout, OptionalControlsAndTheFlap) {
  struct Case {
    const char* name;
    bool familyButton;
    bool figure;
    bool mainGroupButton;
    int32_t controls;
  };
  const Case cases[] = {
      {"sample", false, true, true, 21},
      {"family button", true, true, true, 22},
      {"no figure, no emoticon, no group button", false, false, false, 21},
  };
  for (const Case& c : cases) {
    EquipStageOptions o;
    o.layout = gui_sample::EquipLayout(c.familyButton, c.figure);
    o.mainGroupButton = c.mainGroupButton;
    // Each case builds its own stage, because the layout is read when the window is made.
    EquipStage s(o);
    EquipPane* w = s.window;
    EXPECT_EQ(EquipPane::GetInstance(), w) << c.name;
    EXPECT_EQ(w->GetControlCount(), c.controls) << c.name;
    // Built hidden at its default place, registered and recorded.
    EXPECT_FALSE(w->IsShown()) << c.name;
    EXPECT_TRUE(w->IsRegisteredForInput()) << c.name;
    EXPECT_TRUE(game_screen::IsRecorded(w)) << c.name;
    // The default place is top 3, left 174, at the sample window's size.
    EXPECT_EQ(s.Frame(), (Rect{3, 174, 3 + gui_sample::kEquipWindow.Height(), 174 + gui_sample::kEquipWindow.Width()}))
        << c.name;
    EXPECT_EQ(w->GetDefaultControl(), EquipPane::kCloseButton) << c.name;
    EXPECT_EQ(w->GetCancelControl(), EquipPane::kCloseButton) << c.name;
    for (int32_t i = 0; i < EquipPane::kSlotCount; ++i) {
      EXPECT_FALSE(w->GetControl(i)->IsFocusable()) << c.name << " slot " << i;
      EXPECT_EQ(w->SlotRect(i), gui_sample::kEquipSlots[i]) << c.name << " slot " << i;
      EXPECT_EQ(w->SlotIcon(i), 0) << c.name;
    }
    // The loop assumes the text control numbers from kTitleText to kClanTitleText are consecutive.
    for (int32_t t = EquipPane::kTitleText; t <= EquipPane::kClanTitleText; ++t) EXPECT_EQ(s.Text(t), "") << c.name;
    EXPECT_EQ(s.GroupPicture().pBaseAddr != nullptr, true) << c.name;
    EXPECT_FALSE(w->AppearanceKnown()) << c.name;
    EXPECT_EQ(w->Nation(), 0) << c.name;
    EXPECT_EQ(w->HighestEmoticon(), c.figure ? gui_sample::kEquipHighestEmoticon : 0) << c.name;
    // The flap only without the main screen's group button, hidden, and
    // following the window.
    ASSERT_EQ(w->GroupView() != nullptr, !c.mainGroupButton) << c.name;
    if (GroupViewPane* flap = w->GroupView()) {
      EXPECT_FALSE(flap->IsShown()) << c.name;
      // The flap sits 6 below the window's top and 128 to the left of its left edge. The drag test
      // later checks that these offsets are kept.
      EXPECT_EQ(flap->GetPositionInParent(), (Point{3 + 6, 174 - 128})) << c.name;
    }
  }
}

// ---------------------------------------------------------------- packets

TEST(EquipWindowPackets, SlotsFillAndEmptyWithinTheirRange) {
  EquipStage s;
  struct Step {
    std::vector<uint8_t> packet;
    int32_t index;  // the slot looked at
    uint16_t icon;  // its icon afterwards
  };
  // The slot byte is one-based: 14 fills index 13 and 1 fills index 0. 0x38 with the same byte
  // empties that slot.
  const Step steps[] = {
      {PacketWriter(0x37).U8(14).U16(0x8005).Str8("Cloak").U8(0).U32(9).U32(9).Bytes(), 13, 0x8005},
      {PacketWriter(0x37).U8(1).U16(0x8002).Str8("Sword").U8(0).U32(1).U32(1).Bytes(), 0, 0x8002},
      {PacketWriter(0x38).U8(14).Bytes(), 13, 0},
      // Slots 0 and 15 name nothing: the others stay as they are.
      {PacketWriter(0x37).U8(0).U16(0x8009).Str8("X").U8(0).U32(0).U32(0).Bytes(), 0, 0x8002},
      {PacketWriter(0x37).U8(15).U16(0x8009).Str8("X").U8(0).U32(0).U32(0).Bytes(), 13, 0},
      {PacketWriter(0x38).U8(0).Bytes(), 0, 0x8002},
      {PacketWriter(0x38).U8(15).Bytes(), 0, 0x8002},
      // Cut short before its icon: ignored.
      {PacketWriter(0x37).U8(2).Bytes(), 1, 0},
  };
  for (const Step& step : steps) {
    // true means the equipment packets are consumed. The profile packet, by contrast, is passed
    // on.
    EXPECT_TRUE(s.Feed(step.packet)) << PanelHarness::Hex(step.packet.data(), step.packet.size());
    EXPECT_EQ(s.window->SlotIcon(step.index), step.icon) << PanelHarness::Hex(step.packet.data(), step.packet.size());
  }
  // Slots 2 to 12 are never named, so they must have stayed empty through every step, the bad ones
  // included.
  for (int32_t i = 2; i < 13; ++i) EXPECT_EQ(s.window->SlotIcon(i), 0) << i;
}

TEST(EquipWindowPackets, RawPayloadsFillEmptyAndProfileAsTheFedOnes) {
  EquipStageOptions o;
  o.mainGroupButton = false;
  EquipStage s(o);
  const std::vector<uint8_t> add = PacketWriter(0x37).U8(14).U16(0x8005).Str8("Cloak").U8(0).U32(9).U32(9);
  const std::vector<uint8_t> remove = PacketWriter(0x38).U8(14);
  const std::vector<uint8_t> look = EquipSelfLook("Captain", "Wanderer", "* Hero\n", 1, "Warrior", "Hawks");
  // Each entry refuses another packet's payload.
  EXPECT_FALSE(s.window->OnRawAddEquip(remove.data(), remove.size()));
  // A refused payload leaves the slot untouched.
  EXPECT_FALSE(s.window->OnRawSelfLook(add.data(), add.size()));
  EXPECT_EQ(s.window->SlotIcon(13), 0);
  EXPECT_TRUE(s.window->OnRawAddEquip(add.data(), add.size()));
  EXPECT_EQ(s.window->SlotIcon(13), 0x8005);
  EXPECT_FALSE(s.window->OnRawRemoveEquip(add.data(), add.size()));
  EXPECT_EQ(s.window->SlotIcon(13), 0x8005);
  EXPECT_TRUE(s.window->OnRawRemoveEquip(remove.data(), remove.size()));
  EXPECT_EQ(s.window->SlotIcon(13), 0);
  // The false return does not mean the payload was ignored: the class text and nation are still
  // filled in.
  EXPECT_FALSE(s.window->OnRawSelfLook(look.data(), look.size())) << "left to the other panes";
  EXPECT_EQ(s.Text(EquipPane::kClassText), "Warrior");
  EXPECT_EQ(s.window->Nation(), 2);
}

TEST(EquipWindowPackets, ProfileFillsTextsAndLeavesThePacketToOthers) {
  EquipStageOptions o;
  o.mainGroupButton = false;
  EquipStage s(o);
  EXPECT_FALSE(s.Feed(EquipSelfLook("Captain", "Wanderer", "* Hero\n  Mira\n", 1, "Warrior", "Hawks")));
  EXPECT_EQ(s.Text(EquipPane::kTitleText), "Wanderer");
  EXPECT_EQ(s.Text(EquipPane::kClassText), "Warrior");
  EXPECT_EQ(s.Text(EquipPane::kClanText), "Hawks");
  EXPECT_EQ(s.Text(EquipPane::kClanTitleText), "Captain");
  EXPECT_EQ(s.window->Nation(), 2);
  EXPECT_EQ(s.window->ClassNumber(), 1);
  EXPECT_EQ(s.window->SecondProfileByte(), 7);
  EXPECT_EQ(s.window->ThirdProfileByte(), 9);
  // The switch chooses the second pair of pictures; the group text goes to
  // the flap; the deeds to the information window's door.
  EXPECT_EQ(s.window->GroupSwitch(), 1);
  PixMap second;
  ImageLib::GetGuiImage("equipbtn.epf", 2, &second);
  EXPECT_EQ(s.GroupPicture().pBaseAddr, second.pBaseAddr);
  EXPECT_EQ(EquipStage::EditorText(s.window->GroupView()->Editor()), "* Hero\n  Mira\n");
  // The two deeds reach the information window as one "deeds 2" call.
  EXPECT_EQ(s.Windows().calls, (std::vector<std::string>{"deeds 2"}));

  // 255-byte texts: the title keeps all of them, the class, clan and clan
  // title names 127, cut before a double-byte character that would not fit.
  std::string wide(126, 'a');
  // The two-byte character occupies bytes 126 and 127. Keeping 127 bytes would split it, so the
  // three names stop at 126 a's.
  wide += "\xB0\xA1";
  wide += std::string(255 - wide.size(), 'b');
  const std::string title(255, 't');
  std::string group(200, 'g');
  EXPECT_FALSE(s.Feed(EquipSelfLook(wide, title, group, 0, wide, wide)));
  EXPECT_EQ(s.window->Title(), title);
  EXPECT_EQ(s.window->ClassName(), std::string(126, 'a'));
  EXPECT_EQ(s.window->ClanName(), std::string(126, 'a'));
  EXPECT_EQ(s.window->ClanTitle(), std::string(126, 'a'));
  // The 200-byte group text is kept whole, and a switch of 0 takes the first picture back.
  EXPECT_EQ(s.window->GroupText(), group);
  EXPECT_EQ(s.window->GroupSwitch(), 0);
  // An empty group text empties the flap.
  EXPECT_FALSE(s.Feed(EquipSelfLook("", "", "", 0, "", "", 0)));
  EXPECT_EQ(EquipStage::EditorText(s.window->GroupView()->Editor()), "");
  EXPECT_EQ(s.Text(EquipPane::kTitleText), "");
}

TEST(EquipWindowPackets, InputLockClosesAShownWindowAndItsFlap) {
  struct Case {
    bool shown;
    std::vector<uint8_t> packet;
    bool closes;
  };
  // A lock byte of 0 hides a shown window, with or without a trailing byte. A byte of 1 does not,
  // and a hidden window stays hidden.
  const Case cases[] = {
      {true, {0x51, 0x00}, true},
      {true, {0x51, 0x00, 0x00}, true},
      {true, {0x51, 0x01}, false},
      {false, {0x51, 0x00}, false},
  };
  for (const Case& c : cases) {
    const std::string name = PanelHarness::Hex(c.packet.data(), c.packet.size()) + (c.shown ? " shown" : " hidden");
    EquipStageOptions o;
    o.mainGroupButton = false;
    EquipStage s(o);
    if (c.shown) {
      s.Show();
      s.window->GroupView()->Open();
      // The run covers the whole fold time, so the flap is fully open before the lock arrives.
      s.Run(1, GroupViewPane::kFoldTime);
    }
    // The lock packet is never consumed here.
    EXPECT_FALSE(s.Feed(c.packet)) << name;
    EXPECT_EQ(s.window->IsShown(), c.shown && !c.closes) << name;
    EXPECT_EQ(s.window->GroupView()->IsShown(), c.shown && !c.closes) << name;
  }
}

TEST(EquipWindowPackets, InputLockReachesAnOpenAlertPastThePlayersPane) {
  EquipStage s;
  ASSERT_NE(s.panels.Player(), nullptr);
  s.panels.PlacePlayer(7, 10, 10, "Hero");
  s.Show();
  auto* alert = new AlertPane("Leave the game?", s.Root(), 6, 9, nullptr);
  // The LiveRef turns null once the alert pane is destroyed.
  LiveRef<Pane> alive(alert);
  s.Run(1);
  s.Feed({0x51, 0x00, 0x00});
  s.Run(1);
  // The player's pane still takes the lock.
  EXPECT_TRUE(s.Harness().Events()->IsInputLocked());
  EXPECT_FALSE(s.window->IsShown());
  EXPECT_EQ(alive.Get(), nullptr);
}

// ---------------------------------------------------------------- sends

TEST(EquipWindowSends, EverySlotAsksToTakeItsPieceOff) {
  EquipStage s;
  s.Feed(PacketWriter(0x37).U8(3).U16(0x8003).Str8("Shield").U8(0).U32(1).U32(1).Bytes());
  s.Show();
  std::vector<std::string> expected;
  // Every slot sends, whether it holds a piece or not. Only slot byte 3 was filled.
  for (int32_t i = 0; i < EquipPane::kSlotCount; ++i) {
    const Rect& r = gui_sample::kEquipSlots[i];
    s.Click(r.top + 5, r.left + 5);
    char hex[8];
    // The sent byte is the one-based slot number: index 0 sends "44 01" and index 13 sends "44
    // 0E".
    std::snprintf(hex, sizeof hex, "44 %02X", i + 1);
    expected.push_back(hex);
  }
  EXPECT_EQ(s.panels.Sent(), expected);
}

TEST(EquipWindowSends, WeaponAndShieldKeyOnlyWhileTheWindowExists) {
  // The window is not built yet, so the key must send nothing.
  EquipStage s({gui_sample::EquipLayout(), true, false});
  s.panels.PlacePlayer(7, 10, 10, "Hero");
  s.Harness().Key(96);
  s.Run(1);
  EXPECT_TRUE(s.panels.Sent().empty());
  s.Build();
  s.Harness().Key(96);
  s.Run(1);
  // Once the window exists, the same key asks for slot bytes 1 and 3 in that order.
  EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"44 01", "44 03"}));
}

TEST(EquipWindowSends, EquipmentPageRequestIsTheBareOpcode) {
  EquipStage s;
  s.window->SendPacket46();
  s.Run(1);
  EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"46"}));
}

TEST(EquipWindowSends, GroupButtonFlipsLocallyAndAsksTwice) {
  EquipStage s;
  auto* row = new BtmButtonsPane(s.Root());
  s.Show();
  const uint8_t* first = s.GroupPicture().pBaseAddr;
  const Rect& g = gui_sample::kEquipGroup;
  // Each click flips GroupSwitch and the picture locally. Four clicks' worth of sends are two
  // pairs, 2F then 2D.
  s.Click(g.top + 5, g.left + 5);
  EXPECT_EQ(s.window->GroupSwitch(), 1);
  EXPECT_NE(s.GroupPicture().pBaseAddr, first);
  s.Click(g.top + 5, g.left + 5);
  EXPECT_EQ(s.window->GroupSwitch(), 0);
  // The second click restores the first picture's buffer.
  EXPECT_EQ(s.GroupPicture().pBaseAddr, first);
  EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"2F", "2D", "2F", "2D"}));
  s.Throw(row);
}

TEST(EquipWindowSends, DeedsAndFamilyButtons) {
  // The third option is build, so the window exists with the family button in its layout.
  EquipStage s({gui_sample::EquipLayout(true, true), true, true});
  s.Show();
  // Without an information window: the online-only notice, each time.
  const Rect& d = gui_sample::kEquipDeeds;
  s.Click(d.top + 5, d.left + 5);
  s.Click(d.top + 5, d.left + 5);
  const std::string tree = s.Harness().DumpTree();
  size_t alerts = 0;
  // The search restarts one past each hit, so every AlertPane in the tree dump is counted once.
  for (size_t at = tree.find("AlertPane"); at != std::string::npos; at = tree.find("AlertPane", at + 1)) ++alerts;
  EXPECT_EQ(alerts, 2u);
  // Each deeds click asks for the information window and gets an alert when there is none.
  EXPECT_EQ(s.Windows().calls, (std::vector<std::string>{"information", "information"}));
  const Rect& f = gui_sample::kEquipFamily;
  s.Click(f.top + 5, f.left + 5);
  EXPECT_EQ(s.Windows().calls.back(), "familyList");
  EXPECT_TRUE(s.panels.Sent().empty());
}

// ---------------------------------------------------------------- toggle

TEST(EquipWindowToggle, OwnFigurePressAndDoubleClick) {
  EquipStage s;
  s.panels.PlacePlayer(7, 10, 10, "Hero");
  // The bar applies portrait and profile once, on the first press of the
  // own figure after it was built.
  auto* bar = new BackPane("Backgrnd.epf");
  bar->Attach(Rect{0, 0, 480, 640}, nullptr, s.Harness().Root());
  // The calls are cleared after the bar is attached, so only those made by the presses are
  // counted.
  s.Windows().calls.clear();
  UserPane* player = s.panels.Player();
  const Rect* b = player->BoundsRect();
  // The events use a point 10 above the bottom of the player's bounds, halfway across their width.
  Event move = PanelRowsStage::Mouse(kMouseMove, b->bottom - 10, b->Width() / 2);
  Event down = PanelRowsStage::Mouse(kLeftDown, b->bottom - 10, b->Width() / 2);
  Event twice = PanelRowsStage::Mouse(kLeftDoubleClick, b->bottom - 10, b->Width() / 2);
  // The base class handler is called directly, passing over the UserPane override.
  player->LivingObjectPane::OnMouseEvent(move);
  EXPECT_FALSE(player->OnMouseEvent(down));
  EXPECT_FALSE(player->OnMouseEvent(down));
  // Two presses give exactly two calls, so the second press applies nothing again.
  EXPECT_EQ(s.Windows().calls.size(), 2u);
  // rfind with position 0 tests whether the string starts with the prefix.
  EXPECT_EQ(s.Windows().calls[0].rfind("profile ", 0), 0u);
  EXPECT_EQ(s.Windows().calls[1].rfind("deeds profile ", 0), 0u);

  // Another pane in front of it first: showing brings the window to the top.
  auto* other = new RecordingPane("other");
  s.panels.Attach(other, Rect{0, 0, 10, 10});
  EXPECT_TRUE(player->LivingObjectPane::OnMouseEvent(twice));
  EXPECT_TRUE(s.window->IsShown());
  EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"2D"}));
  const std::string tree = s.Harness().DumpTree();
  // The window is listed after the other pane in the dump, which is taken as being in front of it.
  EXPECT_GT(tree.find("EquipPane"), tree.find("RecordingPane"));
  EXPECT_TRUE(player->LivingObjectPane::OnMouseEvent(twice));
  EXPECT_FALSE(s.window->IsShown());
  // Hiding through a second double-click sends nothing beyond the first 2D.
  EXPECT_EQ(s.panels.Sent().size(), 1u);
  s.panels.Throw(other);
  BlackHole::DestroyPaneNow(bar);
}

TEST(EquipWindowToggle, SecondInventoryRequestTogglesTheWindow) {
  EquipStage s;
  auto* bar = new BackPane("Backgrnd.epf");
  bar->Attach(Rect{0, 0, 480, 640}, nullptr, s.Harness().Root());
  GameButtonsPane* panel = s.panels.MakeSidePanel();
  s.panels.ClearSent();
  s.Windows().calls.clear();
  struct Step {
    const char* name;
    bool key;  // A, else ShowPanel(0, 0, 1)
    bool shown;
    std::vector<std::string> sent;
  };
  // While the inventory page is already up, 'a' toggles the window and sends 2D on each opening.
  // ShowPanel(0, 0, 1) never changes the window.
  const Step steps[] = {
      {"A shows the inventory", true, false, {}},
      {"A again opens the window", true, true, {"2D"}},
      {"the shops' request leaves it", false, true, {}},
      {"A hides it", true, false, {}},
      {"the shops' request never opens it", false, false, {}},
      {"A opens it again", true, true, {"2D"}},
  };
  for (const Step& step : steps) {
    if (step.key) {
      Event a = PanelRowsStage::Key('a');
      EXPECT_TRUE(panel->OnKeyEvent(a)) << step.name;
    } else {
      panel->ShowPanel(0, 0, 1);
    }
    s.Run(1);
    // Every step must leave the side panel on its inventory page.
    EXPECT_EQ(panel->CurrentPage(), static_cast<Pane*>(panel->Inventory())) << step.name;
    EXPECT_EQ(s.window->IsShown(), step.shown) << step.name;
    EXPECT_EQ(s.panels.Sent(), step.sent) << step.name;
    s.panels.ClearSent();
  }
  // The bar applied portrait and profile to the window the first time only.
  size_t profiles = 0;
  for (const std::string& call : s.Windows().calls) profiles += call.rfind("profile ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(profiles, 1u);
  // Hiding the inventory page hides the window.
  Event g = PanelRowsStage::Key('g');
  // The 'g' key leaves the inventory page, and that hides the window.
  panel->OnKeyEvent(g);
  EXPECT_FALSE(s.window->IsShown());
  BlackHole::DestroyPaneNow(bar);
}

// ---------------------------------------------------------------- place

TEST(EquipWindowPlace, DragsAreKeptAndStayOnTheScreen) {
  EquipStage s;
  s.Show();
  const int32_t w = gui_sample::kEquipWindow.Width(), h = gui_sample::kEquipWindow.Height();
  s.Drag(0, 30);
  EXPECT_EQ(s.Frame(), (Rect{3, 204, 3 + h, 204 + w}));
  // The preference stores the offset from the default place: a drag of 30 to the right gives right
  // 30 and down 0.
  EXPECT_EQ(s.preference.values[EquipPane::kPreferenceRight], 30);
  EXPECT_EQ(s.preference.values[EquipPane::kPreferenceDown], 0);
  // Past the right and bottom edges: the window stops at them.
  s.Drag(400, 1000);
  // Clamping keeps the whole window on the 640×480 screen. The stored offsets become 640 − w − 174
  // and 480 − h − 3.
  EXPECT_EQ(s.Frame(), (Rect{480 - h, 640 - w, 480, 640}));
  EXPECT_EQ(s.preference.values[EquipPane::kPreferenceRight], 640 - w - 174);
  EXPECT_EQ(s.preference.values[EquipPane::kPreferenceDown], 480 - h - 3);

  // The next window opens where this one was left, and a stored place off
  // the screen opens on it.
  struct Case {
    int32_t right, down;
    Rect frame;
  };
  const Case cases[] = {
      {30, 10, {13, 204, 13 + h, 204 + w}},
      {100000, 100000, {480 - h, 640 - w, 480, 640}},
      {-100000, -100000, {0, 0, h, w}},
      {INT32_MAX, INT32_MIN, {0, 640 - w, h, 640}},
  };
  for (const Case& c : cases) {
    // The old window is destroyed before the preferences change, because a new window reads them
    // when it is built.
    BlackHole::DestroyPaneNow(s.window);
    s.preference.values[EquipPane::kPreferenceRight] = c.right;
    s.preference.values[EquipPane::kPreferenceDown] = c.down;
    s.Build();
    EXPECT_EQ(s.Frame(), c.frame) << c.right << " " << c.down;
  }
}

// ---------------------------------------------------------------- drawing

TEST(EquipWindowDrawing, NameCentredAtSixPixelsAByte) {
  EquipStage s;
  EquipTestFont font(EquipTestFont::Blocks());
  s.Show();
  const Rect& r = gui_sample::kEquipName;
  // The empty name is painted first to give a baseline of the name box's pixels.
  SetClientPlayerName("");
  s.Paint();
  std::vector<uint16_t> empty;
  for (int32_t v = r.top; v < r.bottom; ++v)
    for (int32_t x = r.left; x < r.right; ++x) empty.push_back(s.Pixel(v, x));
  SetClientPlayerName("Mira");
  s.Paint();
  int32_t left = r.right, right = r.left - 1;
  size_t i = 0;
  for (int32_t v = r.top; v < r.bottom; ++v)
    for (int32_t x = r.left; x < r.right; ++x, ++i)
      if (s.Pixel(v, x) != empty[i]) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_LE(left, right);
  // "Mira" takes 24 pixels: from 12 left of the middle to 12 right of it.
  const int32_t middle = (r.left + r.right) / 2;
  EXPECT_GE(left, middle - 12);
  EXPECT_LE(right, middle + 11);
  // The middle of the inked span may be off the box's middle by at most 2 pixels.
  EXPECT_LE(std::abs((left + right + 1) / 2 - middle), 2);
}

TEST(EquipWindowDrawing, ItemIconsAndTheHalfSizeCase) {
  // The cape slot made 20 x 20: the 32 x 32 item icons and the 34 x 34
  // empty picture do not fit it.
  std::string layout = gui_sample::EquipLayout();
  const std::string capeRect = "<RECT> 250 48 286 84";
  ASSERT_NE(layout.find(capeRect), std::string::npos);
  // The cape slot changes from 36×36 to 20×20 but keeps its top-left corner, so the coordinates of
  // kEquipSlots[13] still apply.
  layout.replace(layout.find(capeRect), capeRect.size(), "<RECT> 250 48 270 68");
  EquipStageOptions o;
  o.layout = layout;
  EquipStage s(o);
  s.Show();
  const Rect& cape = gui_sample::kEquipSlots[13];
  s.Paint();
  const uint16_t capeInside = s.Pixel(cape.top + 8, cape.left + 8);
  const uint16_t capeOutside = s.Pixel(cape.top + 24, cape.left + 24);
  s.Feed(PacketWriter(0x37).U8(14).U16(0x8001).Str8("Cloak").U8(0).U32(1).U32(1).Bytes());
  s.Paint();
  EXPECT_NE(s.Pixel(cape.top + 8, cape.left + 8), capeInside);
  // The icon changes the pixel 8 in but not the one 24 in, which lies beyond the 20-pixel slot.
  EXPECT_EQ(s.Pixel(cape.top + 24, cape.left + 24), capeOutside);

  // An icon number from 1 to 0x8000 draws item icon 0 (what 0x8001 draws),
  // at full size in a slot it fits.
  const Rect& weapon = gui_sample::kEquipSlots[0];
  s.Paint();
  const uint16_t emptyCorner = s.Pixel(weapon.top + 28, weapon.left + 16);
  struct Case {
    uint16_t icon;
    size_t sameAs;  // index of the case that draws the same picture
  };
  // 0x0005 and 0x8000 must draw what 0x8001 draws, while 0x8004 must draw something else.
  const Case cases[] = {{0x8001, 0}, {0x0005, 0}, {0x8000, 0}, {0x8004, 3}};
  std::vector<uint16_t> seen;
  for (const Case& c : cases) {
    s.Feed(PacketWriter(0x37).U8(1).U16(c.icon).Str8("Sword").U8(0).U32(1).U32(1).Bytes());
    s.Paint();
    seen.push_back(s.Pixel(weapon.top + 16, weapon.left + 16));
    EXPECT_EQ(seen.back(), seen[c.sameAs]) << c.icon;
    // Row 28 differs from the empty picture for every icon, which marks the icon as drawn at full
    // size.
    EXPECT_NE(s.Pixel(weapon.top + 28, weapon.left + 16), emptyCorner) << c.icon;
  }
  EXPECT_NE(seen[0], seen[3]);
}

TEST(EquipWindowDrawing, ComposedWithFigureFlagEmoticonAndFlap) {
  EquipStageOptions o;
  o.mainGroupButton = false;
  EquipStage s(o);
  EquipTestFont font(fontconv::SampleGlyphs(fontconv::kLatinFontPath, "", nullptr));
  HumanImageLib figures;
  qvtest::ScopedArchive khan(GetKhanArchive(), figure_sample::Entries("khan.dat"));
  s.panels.PlacePlayer(7, 10, 10, "Hero");
  s.panels.Player()->SetEmoticon(3);
  s.Feed(EquipSelfLook("Captain", "Wanderer", "* Hero\n  Mira\n", 1, "Warrior", "Hawks", 3));
  for (uint8_t slot : {1, 2, 4, 14})
    s.Feed(PacketWriter(0x37).U8(slot).U16(static_cast<uint16_t>(0x8001 + slot * 3)).Str8("Piece").U8(0).U32(1).U32(1).Bytes());
  s.Show();
  const Rect& fig = gui_sample::kEquipFigure;
  s.Paint();
  // This pixel is read before the look is known, as the baseline for the figure area.
  const uint16_t bare = s.Pixel(fig.top + figure_sample::kSoleRow - 20, fig.left + 55);
  // No figure until the map view tells the player's look.
  EXPECT_FALSE(s.window->AppearanceKnown());
  s.window->SetAppearance(figure_sample::PlayerLook().words);
  EXPECT_TRUE(s.window->AppearanceKnown());
  s.Paint();
  int32_t changed = 0;
  for (int32_t v = fig.top; v < fig.bottom; ++v)
    for (int32_t h = fig.left; h < fig.right; ++h)
      if (s.Pixel(v, h) != bare) ++changed;
  // Setting the look must change more than 200 of the figure area's pixels against that baseline.
  EXPECT_GT(changed, 200);
  s.window->GroupView()->Open();
  s.Run(1, GroupViewPane::kFoldTime);
  s.Harness().RunFrame();
  const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
  ASSERT_EQ(front.size(), 640u * 480u);
  // A pixel format of 2 is written as Rgb555, any other as Rgb565, so the written file matches the
  // front buffer's pixels.
  const auto format = VideoSystem::GetPixelFormat() == 2 ? qvfmt::Bmp16Format::Rgb555 : qvfmt::Bmp16Format::Rgb565;
  EXPECT_TRUE(qvtest::WriteTestOutput("equipment-window.bmp", qvfmt::BuildBmp16(640, 480, front, format)));
}

// ---------------------------------------------------------------- flap

TEST(EquipGroupFlap, OpensThroughTheFoldedPicture) {
  EquipStageOptions o;
  o.mainGroupButton = false;
  EquipStage s(o);
  GroupViewPane* flap = s.window->GroupView();
  // Left of the folded picture: only the open flap covers it.
  const int32_t v = 150, h = 20;
  flap->Open();
  EXPECT_TRUE(flap->IsShown());
  s.Harness().RunFrame();
  EXPECT_TRUE(flap->IsFolding());
  EXPECT_FALSE(flap->Editor()->IsShown());
  // During the fold, the editor stays hidden and the left point is still 0, while a point near the
  // right edge is already drawn.
  EXPECT_EQ(PaneHarness::PanePixel(flap, v, h), 0);
  EXPECT_NE(PaneHarness::PanePixel(flap, v, GroupViewPane::kWidth - 10), 0);
  s.Run(1, GroupViewPane::kFoldTime);
  s.Harness().RunFrame();
  EXPECT_FALSE(flap->IsFolding());
  EXPECT_TRUE(flap->Editor()->IsShown());
  EXPECT_NE(PaneHarness::PanePixel(flap, v, h), 0);

  // Closing folds it again and then hides it; closing while it opens ends
  // hidden too.
  flap->Close();
  s.Harness().RunFrame();
  // Closing first folds while the flap stays shown, and only after the fold time does it hide.
  EXPECT_TRUE(flap->IsShown());
  EXPECT_FALSE(flap->Editor()->IsShown());
  s.Run(1, GroupViewPane::kFoldTime);
  EXPECT_FALSE(flap->IsShown());
  flap->Open();
  // Closing 50 into the opening fold must still end hidden, with no fold left running.
  s.Run(1, 50);
  flap->Close();
  s.Run(1, GroupViewPane::kFoldTime);
  EXPECT_FALSE(flap->IsShown());
  EXPECT_FALSE(flap->IsFolding());
}

TEST(EquipGroupFlap, TextIsReplacedWhole) {
  EquipStageOptions o;
  o.mainGroupButton = false;
  EquipStage s(o);
  GroupViewPane* flap = s.window->GroupView();
  flap->SetText("* Hero\n  Mira\n  Tobin\n");
  flap->SetText("* Hero\n");
  // Each SetText replaces the editor's whole text rather than appending to it.
  EXPECT_EQ(EquipStage::EditorText(flap->Editor()), "* Hero\n");
  flap->SetText("");
  EXPECT_EQ(EquipStage::EditorText(flap->Editor()), "");
}

TEST(EquipGroupFlap, FollowsTheWindowAndLeavesWithItsTimerPending) {
  EquipStageOptions o;
  o.mainGroupButton = false;
  EquipStage s(o);
  s.Show();
  GroupViewPane* flap = s.window->GroupView();
  s.Drag(20, 30);
  // After a drag of 20 down and 30 right, the flap keeps its offsets of 6 below the window's top
  // and 128 to the left of its left edge.
  EXPECT_EQ(flap->GetPositionInParent(), (Point{3 + 20 + 6, 174 + 30 - 128}));
  LiveRef<Pane> alive(flap);
  // Opening starts the fold timer, which is still pending when the window is destroyed.
  flap->Open();
  BlackHole::DestroyPaneNow(s.window);
  // window is cleared so the stage's destructor does not destroy the window a second time.
  s.window = nullptr;
  // Destroying the window also destroys its flap.
  EXPECT_EQ(alive.Get(), nullptr);
  // The fold timer would have fired now.
  s.Run(2, GroupViewPane::kFoldTime);
  EXPECT_EQ(EquipPane::GetInstance(), nullptr);
}

}  // namespace
