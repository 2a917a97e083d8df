// The bottom bar: the portrait and profile packet, its read-back, the
// texts, the buttons, the browser packet and the quit's one teardown.
#include "panels/BackPane.h"

#include <gtest/gtest.h>

#include <string>

#include "core/ClientPlayerName.h"
#include "core/Event.h"
#include "core/InputMan.h"
#include "panels/ChatInputPane.h"
#include "panels/GameMessagePane.h"
#include "panels/GameScreenPanes.h"
#include "panels/OrbPane.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/MainScreenLayout.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "panes/ToolTipPane.h"
#include "platform/CodePage.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/PacketWriter.h"
#include "support/PanelHarness.h"

namespace {

std::string BackJfif(size_t size) {
  // Fills with 0x11 and puts the ten header bytes in front, so for sizes of ten or more the file
  // is exactly size bytes long.
  std::string bytes(size, '\x11');
  const char head[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF";
  bytes.replace(0, 10, head, 10);
  return bytes;
}

// The 2,844-byte EPF form with a first frame of the given size.
std::string BackEpfForm(int16_t height, int16_t width) {
  std::string bytes(portrait::kEpfFormBytes, '\0');
  // Writes the low n bytes of v, least significant first, starting at offset at.
  auto le = [&bytes](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
  };
  // The pixel byte count goes at offset 8 and the pixels start at 12. Each pixel is i % 200 + 1,
  // so none is zero.
  le(8, portrait::kEpfPixelBytes, 4);
  for (size_t i = 12; i < 12 + portrait::kEpfPixelBytes; ++i) bytes[i] = static_cast<char>(i % 200 + 1);
  // The frame record: two zero 16-bit fields at 2812 and 2814, then height at 2816 and width at
  // 2818. So BackEpfForm(56, 48) is 56 high and 48 wide.
  le(2812, 0, 2);
  le(2814, 0, 2);
  le(2816, static_cast<uint16_t>(height), 2);
  le(2818, static_cast<uint16_t>(width), 2);
  return bytes;
}

std::string BackPacketHead(const std::vector<uint8_t>& packet, size_t n) {
  // Hex of at most n leading bytes, or fewer if the packet is shorter.
  return PanelHarness::Hex(packet.data(), std::min(n, packet.size()));
}

class BackPaneTest : public ::testing::Test {
 protected:
  BackPaneTest() {
    MainScreenLayout& L = MainLayout();
    // The rects the click tests aim at. The first and third values bound BackClick's v, the second
    // and fourth bound h: the town map rect 392..412 by 80..100 takes the click (400, 90).
    L.helpButtonRect = Rect{392, 56, 412, 76};
    L.townMapButtonRect = Rect{392, 80, 412, 100};
    L.hasGroupButton = true;
    L.groupButtonRect = Rect{416, 56, 432, 100};
    L.expandButtonRect = Rect{184, 600, 196, 632};
    L.portraitRect = Rect{392, 8, 432, 48};
    L.portraitPictureRect = Rect{395, 11, 429, 45};
    L.coordinatesRect = Rect{390, 110, 402, 200};
    L.userNameRect = Rect{440, 56, 452, 104};
    L.serverNameRect = Rect{456, 56, 468, 104};
    SetClientPlayerName("Hero");
  }
  ~BackPaneTest() override {
    // These are singletons that outlive the stage, so the screen record, the tip, the bar and the
    // player name are cleared before the next test.
    game_screen::Forget();
    ToolTipPane::DestroyInstance();
    BlackHole::DestroyPaneNow(BackPane::GetInstance());
    SetClientPlayerName(nullptr);
    ResetMainScreenLayout();
  }

  // The bar as the game screen's root, recorded first.
  BackPane* MakeBar() {
    auto* bar = new BackPane("Backgrnd.epf");
    bar->Attach(Rect{0, 0, 480, 640}, nullptr, stage.Panes().Root());
    bar->RegisterInput(nullptr, stage.Panes().Root());
    game_screen::Record(bar);
    pane_roles::Hooks roles;
    // The role hooks find the bar through its singleton. openMainMenu only counts calls, so the
    // quit test can check that the menu opened once.
    roles.backPane = []() -> Pane* { return BackPane::GetInstance(); };
    roles.bottomBar = roles.backPane;
    roles.openMainMenu = [this] { ++menusOpened; };
    pane_roles::SetHooks(std::move(roles));
    return bar;
  }

  PanelHarness stage;
  int menusOpened = 0;
};

TEST_F(BackPaneTest, PortraitPacketTakesOnlyCheckedFiles) {
  struct Case {
    const char* name;
    std::string file;
    std::string bytes;
    const char* head;  // opcode, rest length, picture length
    size_t size;
  };
  // The head is the opcode, a big-endian rest length and a picture length. The rest is 2 + picture
  // + 2 + text, so a 7999-byte JFIF gives 0x1F3F and 8003 = 0x1F43. A refused file gives rest 4,
  // picture 0 and a 7-byte packet: the 8000-byte JFIF, the 56-wide form and the 4-byte file are
  // all refused.
  const Case cases[] = {
      {"no files", "", "", "4F 00 04 00 00", 7},
      {"jfif 7999", "Hero.jpg", BackJfif(7999), "4F 1F 43 1F 3F", 7999 + 7},
      {"jfif 8000", "Hero.jpg", BackJfif(8000), "4F 00 04 00 00", 7},
      {"epf 48 x 56", "Hero.epf", BackEpfForm(56, 48), "4F 0B 20 0B 1C", 2844 + 7},
      {"epf 56 x 48", "Hero.epf", BackEpfForm(48, 56), "4F 00 04 00 00", 7},
      {"no extension first", "Hero", BackJfif(100), "4F 00 68 00 64", 107},
      {"first epf by name", "b.epf", BackEpfForm(56, 48), "4F 0B 20 0B 1C", 2844 + 7},
      {"short file", "Hero", "JFIF", "4F 00 04 00 00", 7},
  };
  for (const Case& c : cases) {
    // Each case gets its own harness, so one case's files never reach the next.
    PanelHarness local;
    if (!c.file.empty()) local.WriteAdventureFile(c.file, c.bytes);
    // Adds c.epf beside b.epf; the expected head shows that b.epf's form is the one sent.
    if (std::string(c.name) == "first epf by name") local.WriteAdventureFile("c.epf", BackJfif(50));
    const std::vector<uint8_t> packet = portrait::BuildPacket("Hero");
    EXPECT_EQ(BackPacketHead(packet, 5), c.head) << c.name;
    EXPECT_EQ(packet.size(), c.size) << c.name;
  }
}

TEST_F(BackPaneTest, ProfileStopsAt370BytesOnACharacterBoundary) {
  const int codePage = plat::ActiveCodePage();
  // Under code page 949, 0xB0 0xA1 is one two-byte character, and a cut at 370 bytes would split
  // it. The whole character is dropped, which leaves text length 369 (0x0171) and rest 373
  // (0x0175).
  plat::SetActiveCodePage(949);
  std::string text(369, 'p');
  text += "\xB0\xA1";  // bytes 369 and 370: the limit would split it
  stage.WriteAdventureFile("profile.txt", text);
  const std::vector<uint8_t> packet = portrait::BuildPacket("Hero");
  EXPECT_EQ(BackPacketHead(packet, 7), "4F 01 75 00 00 01 71");  // T = 369
  EXPECT_EQ(packet.size(), 7u + 369u);
  // Puts the code page back for later tests; a failed EXPECT does not return, so this line is
  // still reached.
  plat::SetActiveCodePage(codePage);
}

TEST_F(BackPaneTest, NameThatLeavesTheFolderReadsNothingOutside) {
  // Both files sit one level above the folder; the slash and backslash forms of the name must each
  // give the empty packet.
  stage.WriteAdventureFile("../secret.jpg", BackJfif(100));
  stage.WriteAdventureFile("../secret", BackJfif(100));
  EXPECT_EQ(BackPacketHead(portrait::BuildPacket("../secret"), 7), "4F 00 04 00 00 00 00");
  EXPECT_EQ(BackPacketHead(portrait::BuildPacket("..\\secret"), 7), "4F 00 04 00 00 00 00");
}

TEST_F(BackPaneTest, ReadBackTakesOnly48By56AndRefusesLyingLengths) {
  portrait::Picture picture;
  std::string text;
  const std::string good = BackEpfForm(56, 48);
  // The read skips the opcode byte, hence the +1 and -1, and caps the text at 370 bytes.
  const std::vector<uint8_t> taken = portrait::BuildPacket(std::vector<uint8_t>(good.begin(), good.end()), "hi");
  ASSERT_TRUE(portrait::ReadPortraitAndProfile(taken.data() + 1, taken.size() - 1, &picture, &text, 370));
  ASSERT_FALSE(picture.Empty());
  EXPECT_EQ(picture.Map().bounds, (Rect{0, 0, 56, 48}));
  EXPECT_EQ(text, "hi");
  const uint8_t* pixels = picture.Map().pBaseAddr;

  const std::string other = BackEpfForm(48, 56);
  const std::vector<uint8_t> kept = portrait::BuildPacket(std::vector<uint8_t>(other.begin(), other.end()), "");
  // A 48-high, 56-wide form is not taken, yet the call succeeds and the earlier picture stays, as
  // its unchanged pixel pointer shows. A null text pointer is accepted.
  EXPECT_TRUE(portrait::ReadPortraitAndProfile(kept.data() + 1, kept.size() - 1, &picture, nullptr, 0));
  EXPECT_EQ(picture.Map().pBaseAddr, pixels);

  // Lying lengths: a rest length beyond the data, a picture length beyond
  // the rest, lengths that do not add up.
  std::vector<uint8_t> lie = taken;
  // Raises the high byte of the rest length past the data.
  lie[1] = 0x7F;
  EXPECT_FALSE(portrait::ReadPortraitAndProfile(lie.data() + 1, lie.size() - 1, &picture, &text, 370));
  lie = taken;
  // Raises the high byte of the picture length past the rest.
  lie[3] = 0x7F;
  EXPECT_FALSE(portrait::ReadPortraitAndProfile(lie.data() + 1, lie.size() - 1, &picture, &text, 370));
  lie = taken;
  // The low byte of the text length field, which sits two bytes before "hi".
  lie[lie.size() - 3] = 9;  // text length 9 of 2 bytes
  EXPECT_FALSE(portrait::ReadPortraitAndProfile(lie.data() + 1, lie.size() - 1, &picture, &text, 370));
  // Each refused packet leaves both the picture and the text as they were.
  EXPECT_EQ(picture.Map().pBaseAddr, pixels);
  EXPECT_EQ(text, "hi");

  const uint8_t none[2] = {0, 0};
  // A zero rest length is accepted and clears both the picture and the text.
  EXPECT_TRUE(portrait::ReadPortraitAndProfile(none, 2, &picture, &text, 370));
  EXPECT_TRUE(picture.Empty());
  EXPECT_EQ(text, "");
}

TEST_F(BackPaneTest, BarTexts) {
  EXPECT_EQ(BackPane::ClockFrame(0), 9);
  EXPECT_EQ(BackPane::ClockFrame(3), 0);
  EXPECT_EQ(BackPane::ClockFrame(15), 0);
  // Point{5, 12} prints 12 first; each number is right-aligned in three columns, and 1234 takes
  // four.
  EXPECT_EQ(BackPane::CoordinatesText(Point{5, 12}), " 12,  5");
  EXPECT_EQ(BackPane::CoordinatesText(Point{1234, 7}), "  7,1234");
  EXPECT_EQ(BackPane::CounterText(0, 0), "      0 / 0");
  // The first argument prints after the slash. The second prints as 0 padded to seven columns when
  // zero, and as 21 for 7654321.
  EXPECT_EQ(BackPane::CounterText(123456, 7654321), "21 / 123456");
}

TEST_F(BackPaneTest, PortraitOpensAfter700MillisecondsAndIsShownToTheEquipmentWindow) {
  stage.WriteAdventureFile("Hero.epf", BackEpfForm(56, 48));
  stage.Windows().equipment = true;
  // With the equipment window open, building the bar hands it the profile at once. That is 2850
  // bytes: the 2851-byte packet less its opcode.
  BackPane* bar = MakeBar();
  EXPECT_FALSE(bar->Portrait().Empty());
  EXPECT_FALSE(bar->IsProfileApplied());
  EXPECT_EQ(stage.Windows().calls, (std::vector<std::string>{"profile " + std::to_string(2844 + 6)}));
  // At 600 ms the portrait is still closed; it opens at 700 ms.
  stage.Run(1, 500);
  stage.Run(1, 100);
  EXPECT_FALSE(bar->IsPortraitOpen());
  stage.Run(1, 100);
  EXPECT_TRUE(bar->IsPortraitOpen());
  EXPECT_EQ(bar->PortraitPhase(), 3);
  bar->SendProfile(false);
  // The second call changes nothing, so the window calls stay at two.
  bar->SendProfile(false);  // applied once
  EXPECT_EQ(stage.Windows().calls.size(), 2u);
  EXPECT_TRUE(stage.Sent().empty());
  // Nothing is sent until the 0x49 request arrives; the reply carries the 2844-byte form's head.
  stage.Feed({0x49});
  ASSERT_EQ(stage.Sent().size(), 1u);
  EXPECT_EQ(stage.Sent()[0].substr(0, 14), "4F 0B 20 0B 1C");
}

// A left press straight to the bar (the event manager would turn a quick
// second press into a double click).
void BackClick(BackPane* bar, int32_t v, int32_t h) {
  Event e;
  e.kind = kLeftDown;
  e.v = v;
  e.h = h;
  // The bar reports the press as handled.
  EXPECT_TRUE(bar->OnMouseEvent(e));
}

TEST_F(BackPaneTest, ButtonsActOncePer200MillisecondsAndShowTheirTips) {
  BackPane* bar = MakeBar();
  stage.Run(1);
  // (400, 60) lies in the help rect, so the tip belongs to the bar; at (300, 300) it does not.
  stage.Panes().MouseMove(400, 60);
  stage.Run(1);
  EXPECT_EQ(ToolTipPane::GetTipOwner(), bar);
  stage.Panes().MouseMove(300, 300);
  stage.Run(1);
  EXPECT_NE(ToolTipPane::GetTipOwner(), bar);
  stage.Windows().calls.clear();
  BackClick(bar, 400, 90);  // town map
  stage.Run(1, 100);
  // A second press 100 ms after the first is ignored and the button stays down. By 200 ms it has
  // come up, and the next press counts.
  BackClick(bar, 400, 90);
  EXPECT_EQ(stage.Windows().calls, (std::vector<std::string>{"townMap"}));
  EXPECT_TRUE(bar->IsPressed(BackPane::kTownMap));
  stage.Run(1, 100);
  EXPECT_FALSE(bar->IsPressed(BackPane::kTownMap));
  BackClick(bar, 400, 90);
  // The group rect spans 416..432 by 56..100 and the expand rect spans 184..196 by 600..632.
  BackClick(bar, 420, 60);   // group
  BackClick(bar, 190, 610);  // expand switch
  EXPECT_EQ(stage.Windows().calls, (std::vector<std::string>{"townMap", "townMap", "groupView", "expand"}));

  // Help without the equipment window only presses; with it and without
  // an information window, the offline alert over the map.
  BackClick(bar, 400, 60);
  EXPECT_TRUE(bar->IsPressed(BackPane::kHelp));
  // Still four calls: help added none.
  EXPECT_EQ(stage.Windows().calls.size(), 4u);
  stage.Run(1, 200);
  stage.Windows().equipment = true;
  // Once the equipment window is open, the help press ends in the "information" call.
  BackClick(bar, 400, 60);
  EXPECT_EQ(stage.Windows().calls.back(), "information");

  // The portrait cover toggles while the portrait is not moving.
  BackClick(bar, 400, 20);
  EXPECT_TRUE(bar->IsPortraitOpen());

  stage.Run(1, 200);
}

TEST_F(BackPaneTest, FlashBlinksForThreeSeconds) {
  BackPane* bar = MakeBar();
  bar->FlashButton(1);
  bar->FlashButton(7);
  // The flash starts lit and flips every 500 ms: off at 500, on at 1000, off at 3000 and still off
  // at 3500. Button 7 is flashed too but never checked.
  EXPECT_TRUE(bar->IsFlashOn(1));
  stage.Run(1, 500);
  EXPECT_FALSE(bar->IsFlashOn(1));
  stage.Run(1, 500);
  EXPECT_TRUE(bar->IsFlashOn(1));
  for (int i = 0; i < 4; ++i) stage.Run(1, 500);
  EXPECT_FALSE(bar->IsFlashOn(1));
  stage.Run(1, 500);
  EXPECT_FALSE(bar->IsFlashOn(1));
}

TEST_F(BackPaneTest, BrowserPacketHandsOnlyWebAddressesToTheAlert) {
  MakeBar();
  // Seven characters of scheme plus kAddressCap characters, so it is longer than the cap.
  const std::string overlong = "http://" + std::string(BackPane::kAddressCap, 'a');
  struct Case {
    uint8_t type;
    std::string address;
    std::string call;  // empty: refused
  };
  // Type 1 ends the call with 1 and type 2 with 0. A file scheme, a space, an overlong address and
  // type 4 all get no call.
  const Case cases[] = {
      {1, "http://example.org/a", "url http://example.org/a 1"},
      {2, "HTTPS://example.org/b", "url HTTPS://example.org/b 0"},
      {1, "file:///etc/passwd", ""},
      {2, "http://a b", ""},
      {1, overlong, ""},
      {4, "http://example.org/", ""},
  };
  for (const Case& c : cases) {
    stage.Windows().calls.clear();
    stage.Feed(
        PacketWriter(0x66).U8(c.type).U16(static_cast<uint32_t>(c.address.size())).Raw(c.address).U16(0).Bytes());
    EXPECT_EQ(stage.Windows().calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
        << c.address.substr(0, 40);
  }
  // Type 3 has a one-byte length and no trailing field. A bare "http" leaves the account-check
  // address empty; a full address is kept.
  stage.Feed(PacketWriter(0x66).U8(3).U8(4).Raw("http").Bytes());
  EXPECT_EQ(BackPane::AccountCheckAddress(), "");
  stage.Feed(PacketWriter(0x66).U8(3).U8(19).Raw("https://example.org").Bytes());
  EXPECT_EQ(BackPane::AccountCheckAddress(), "https://example.org");
}

TEST_F(BackPaneTest, RawPortraitRequestsAndBrowserRepliesActAsTheFedOnes) {
  BackPane* bar = MakeBar();
  const std::vector<uint8_t> request{0x49};
  const std::vector<uint8_t> browser =
      PacketWriter(0x66).U8(1).U16(20).Raw("http://example.org/a").U16(0).Bytes();
  // Each raw handler checks the opcode, so the wrong packet sends nothing and opens nothing.
  EXPECT_FALSE(bar->OnRawRequestPortrait(browser.data(), browser.size()));
  EXPECT_FALSE(bar->OnRawBrowser(request.data(), request.size()));
  EXPECT_TRUE(stage.Sent().empty());
  EXPECT_TRUE(stage.Windows().calls.empty() || stage.Windows().calls.back().rfind("url", 0) != 0);
  // The request is answered but the handler returns false, so other panes still see it.
  EXPECT_FALSE(bar->OnRawRequestPortrait(request.data(), request.size())) << "left to the other panes";
  ASSERT_EQ(stage.Sent().size(), 1u);
  EXPECT_EQ(stage.Sent()[0].substr(0, 2), "4F");
  stage.Windows().calls.clear();
  // The raw browser reply gives the same call as the fed packet.
  bar->OnRawBrowser(browser.data(), browser.size());
  EXPECT_EQ(stage.Windows().calls, std::vector<std::string>{"url http://example.org/a 1"});
}

TEST_F(BackPaneTest, QuitTearsTheGameScreenDownAtTheNextPass) {
  BackPane* bar = MakeBar();
  auto* notices = new GameMessagePane(bar, GameMessagePane::kGameFrame);
  game_screen::Record(notices);
  auto* orbs =
      new OrbPane(Rect{436, 480, 476, 520}, "orb001.epf", 0, 20, Rect{436, 560, 476, 600}, "orb002.epf", 0, 20);
  orbs->RegisterInput(nullptr, bar);
  bool orbPointer = true;
  game_screen::Record(orbs, [&orbPointer] { orbPointer = false; });
  // The fade timer is armed here, so the later Run(3, 2000) would fire it if the notices pane were
  // still alive.
  notices->AddText("bye", 1, 2, 3);  // its fade timer is armed
  LiveRef<InputHandler> alert(new AlertPane("open", notices, 15, AlertPane::kNoSecondButton, nullptr));
  ASSERT_TRUE(alert.Get());

  // A second byte of 0 sends nothing and schedules no teardown.
  stage.Feed({0x4C, 0});
  EXPECT_TRUE(stage.Sent().empty());
  EXPECT_FALSE(game_screen::IsTearDownScheduled());

  // A second byte of 1 sends 0B 00 at once, but the screen comes down only at the next Run pass.
  stage.Feed({0x4C, 1});
  EXPECT_EQ(stage.Sent(), (std::vector<std::string>{"0B 00"}));
  EXPECT_EQ(BackPane::GetInstance(), bar);  // not inside the handler
  stage.Run(1);
  // After the pass every recorded pane is gone, the orb's callback has cleared its flag, the alert
  // over the notices is destroyed, and the main menu has opened once.
  EXPECT_EQ(BackPane::GetInstance(), nullptr);
  EXPECT_EQ(GameMessagePane::GetInstance(), nullptr);
  EXPECT_EQ(OrbPane::GetInstance(), nullptr);
  EXPECT_FALSE(orbPointer);
  EXPECT_FALSE(alert.Get());
  EXPECT_TRUE(game_screen::Recorded().empty());
  EXPECT_EQ(menusOpened, 1);
  stage.Run(3, 2000);  // no timer reaches a pane that is gone
}

}  // namespace

namespace {

TEST(BackPaneSampleTest, SamplePortraitIsTakenWhole) {
  const std::vector<uint8_t> picture = gui_sample::PlayerPortrait();
  // The sample portrait passes the acceptance check and comes through build and read with its size
  // and profile text intact.
  ASSERT_TRUE(portrait::IsAcceptedPicture(picture.data(), picture.size()));
  const std::vector<uint8_t> packet = portrait::BuildPacket(picture, gui_sample::PlayerProfile());
  portrait::Picture shown;
  std::string text;
  ASSERT_TRUE(portrait::ReadPortraitAndProfile(packet.data() + 1, packet.size() - 1, &shown, &text, 370));
  EXPECT_EQ(shown.Map().bounds, (Rect{0, 0, 56, 48}));
  EXPECT_EQ(text, gui_sample::PlayerProfile());
}

TEST_F(BackPaneTest, InputLinesOpenAtTheQuitGoWithTheScreen) {
  BackPane* bar = MakeBar();
  ASSERT_TRUE(chat_lines::OpenChatLine(chat_lines::kSayColour, 0, "Hero: ", "hi", nullptr));
  ASSERT_TRUE(chat_lines::OpenWhisperLine("Ann"));
  // The LiveRefs show whether each recorded line is destroyed by the quit.
  std::vector<LiveRef<InputHandler>> lines;
  for (Pane* pane : game_screen::Recorded())
    if (pane != bar) lines.emplace_back(pane);
  ASSERT_EQ(lines.size(), 2u) << "both lines are recorded";
  ASSERT_NE(stage.Panes().Input()->GetTextEditPane(), nullptr);

  // The quit, then one pass to run the teardown.
  stage.Feed({0x4C, 1});
  stage.Run(1);
  for (const LiveRef<InputHandler>& line : lines) EXPECT_FALSE(line.Get());
  EXPECT_EQ(stage.Panes().Input()->GetTextEditPane(), nullptr) << "the keyboard lets go of the editor";
  EXPECT_TRUE(game_screen::Recorded().empty());
  // Later timers must find no line.
  stage.Run(2, 1000);
}

}  // namespace
