// The main menu: selection by mouse and keys, the version text, the
// keep-alive, the four entries and QUIT's two ways out; the terms dialog.
#include "core/Random.h"
#include "panes/ScrollableControlPane.h"
#include "panes/ScrollablePane.h"
#include "panes/TextEditPane.h"
#include "platform/Headless.h"
#include "screens/RegionalProfile.h"
#include "screens/StartScreensFixture.h"

namespace {

// Drives the main menu pane and its terms dialog through the headless harness. Input comes from
// keys, mouse moves and clicks, timed passes and direct calls on the menu. Results are read from
// the packets the link sent, the panes left open, hooks the tests install and the URLs the
// platform recorded. Open clears the packets sent while opening, so each test counts only its own.
// Tests that change the edition, the home page, the hooks or the random source set them per case,
// and several put them back at the end.
class MainMenuTest : public StartScreensFixture {
 protected:
  MainMenuPane* Open() {
    MainMenuPane* pane = OpenMainMenu();
    link.sent.clear();
    return pane;
  }
  // Counts the sent packets that are exactly the single byte 0x71.
  int KeepAlives() const {
    int n = 0;
    for (const auto& p : link.sent) n += p == std::vector<uint8_t>{0x71};
    return n;
  }
  void Press(const Rect& r) {
    // Harness calls take the row first, then the column; one pixel inside the corner lands on the
    // button.
    harness->MouseMove(r.top + 1, r.left + 1);
    harness->MouseDown(r.top + 1, r.left + 1);
    harness->MouseUp(r.top + 1, r.left + 1);
  }
};

TEST_F(MainMenuTest, ArrowKeysWrapAndThePointerOffTheButtonsSelectsNone) {
  MainMenuPane* pane = Open();
  struct Case {
    int8_t from;
    uint8_t key;
    int8_t to;
  };
  // Up and Left step back, while Down and Right step forward, wrapping over the four buttons. From
  // no selection (-1), Left gives the last button and Down the first.
  const Case cases[] = {{-1, MainMenuPane::kArrowLeft, 3}, {0, MainMenuPane::kArrowUp, 3},
                        {2, MainMenuPane::kArrowLeft, 1},  {3, MainMenuPane::kArrowRight, 0},
                        {-1, MainMenuPane::kArrowDown, 0}, {1, MainMenuPane::kArrowDown, 2}};
  for (const Case& c : cases) {
    pane->Menu()->selection = c.from;
    harness->Key(c.key);
    EXPECT_EQ(pane->Menu()->selection, c.to) << int(c.from) << " key " << int(c.key);
  }
  harness->MouseMove(gui_sample::kMenuButtons[1].top + 1, gui_sample::kMenuButtons[1].left + 1);
  EXPECT_EQ(pane->Menu()->selection, 1);
  // Moving off every button clears the selection, and a click there sends nothing and keeps the
  // menu open.
  harness->MouseMove(10, 10);
  EXPECT_EQ(pane->Menu()->selection, -1);
  harness->MouseDown(10, 10);
  harness->MouseUp(10, 10);
  EXPECT_TRUE(link.sent.empty());
  EXPECT_EQ(MainMenuPane::GetInstance(), pane);
}

TEST_F(MainMenuTest, InputIsIgnoredWhileTheServerIsAwaited) {
  MainMenuPane* pane = Open();
  // While a server reply is awaited, keys, hovering and clicks neither select nor send.
  pane->SetAwaitingServer(1);
  harness->Key(MainMenuPane::kArrowDown);
  harness->MouseMove(gui_sample::kMenuButtons[3].top + 1, gui_sample::kMenuButtons[3].left + 1);
  Press(gui_sample::kMenuButtons[3]);
  EXPECT_EQ(pane->Menu()->selection, -1);
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(MainMenuTest, VersionTextHasTwoDecimals) {
  // The version number counts hundredths: 560 gives 5.60, and 7 is padded to 0.07.
  EXPECT_EQ(MainMenuPane::VersionText(560), "Version 5.60");
  EXPECT_EQ(MainMenuPane::VersionText(1205), "Version 12.05");
  EXPECT_EQ(MainMenuPane::VersionText(7), "Version 0.07");
}

TEST_F(MainMenuTest, TheMenuDrawsItsPicturesAndTheExtraOneWhenTheArchiveHasOne) {
  MainMenuPane* pane = Open();
  EXPECT_TRUE(pane->HasExtraBackground());
  EXPECT_EQ(MainMenuPane::BackgroundCount(), 1);
  harness->RunFrame();
  // The START button's face differs from the sky beside it.
  const Rect b = gui_sample::kMenuButtons[0];
  // The point 20 pixels left of the button stands for the sky beside it.
  EXPECT_NE(PaneHarness::PanePixel(pane, b.top + 2, b.left + 2), PaneHarness::PanePixel(pane, b.top + 2, b.left - 20));
  BlackHole::DestroyPaneNow(pane);
  // The background scan is kept, so it is forgotten and the pictures dropped before reopening
  // shows no extra background.
  MainMenuPane::ForgetBackgroundScan();
  DropSetoaPictures();
  EXPECT_FALSE(Open()->HasExtraBackground());
}

TEST_F(MainMenuTest, OneKeepAlivePerPeriodOfActivityAndNoneInSingleByteEditions) {
  struct Case {
    int32_t edition;
    int expected[3];  // after 65 s of activity, after a quiet minute, after the next key
  };
  // Edition 0 shows 2 packets after 65 seconds of a key every 5 seconds, 3 after a quiet minute
  // and 4 after the next key; editions 1 and 15 send none.
  for (const Case& c : {Case{0, {2, 3, 4}}, Case{1, {0, 0, 0}}, Case{15, {0, 0, 0}}}) {
    SetEditionCode(c.edition);
    MainMenuPane* pane = Open();
    for (int s = 5; s <= 65; s += 5) {
      harness->RunPasses(1, 5000);
      harness->Key(MainMenuPane::kArrowDown);
    }
    EXPECT_EQ(KeepAlives(), c.expected[0]) << c.edition;
    for (int s = 0; s < 60; s += 5) harness->RunPasses(1, 5000);
    EXPECT_EQ(KeepAlives(), c.expected[1]) << c.edition;
    harness->Key(MainMenuPane::kArrowDown);
    EXPECT_EQ(KeepAlives(), c.expected[2]) << c.edition;
    // The menu is destroyed per case so the next edition opens a fresh one.
    BlackHole::DestroyPaneNow(pane);
  }
}

TEST_F(MainMenuTest, ContinueLoadsTheSaveOrSaysThereIsNone) {
  MainMenuPane* pane = Open();
  pane->Menu()->selection = MainMenu::kContinue;
  // Key 13 (Enter) on CONTINUE, with no load hook yet, shows one alert.
  harness->Key(13);
  EXPECT_EQ(CountPanes("AlertPane"), 1);

  std::string loaded;
  int built = 0;
  start_screens::Hooks hooks = start_screens::GetHooks();
  hooks.loadSave = [&loaded](const char* path) {
    loaded = path;
    return start_screens::SaveLoad::kLoaded;
  };
  hooks.buildGameScreen = [&built](MainMenu&) { ++built; };
  start_screens::SetHooks(hooks);
  pane->Menu()->selection = MainMenu::kContinue;
  pane->Menu()->OnButton();
  // The hook gets the save's path as the menu builds it, with a backslash.
  EXPECT_EQ(loaded, "adventure\\save.dat");
  EXPECT_EQ(built, 0);
  // The game screen is built on the next pass, not inside OnButton; the earlier alert is still the
  // only one.
  harness->RunPasses(1);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(CountPanes("AlertPane"), 1);
}

TEST_F(MainMenuTest, StartReachesCharacterCreationOnlyWhenItExists) {
  MainMenuPane* pane = Open();
  pane->Menu()->selection = MainMenu::kStart;
  pane->Menu()->OnButton();
  // With no create-user hook set, START opens nothing.
  EXPECT_EQ(pane->Menu()->creationDialog, nullptr);
  int opened = 0;
  start_screens::Hooks hooks = start_screens::GetHooks();
  hooks.openCreateUser = [&opened](MainMenu&) -> Pane* {
    ++opened;
    return nullptr;
  };
  start_screens::SetHooks(hooks);
  pane->Menu()->OnButton();
  EXPECT_EQ(opened, 1);
}

TEST_F(MainMenuTest, QuitReturnsToTheTerminalOrEndsTheProgram) {
  struct Case {
    uint8_t network;
    uint8_t returnFlag;
    bool terminal;
  };
  // Only network 1 with return flag 0 ends the program, counting a quit and keeping drawing
  // suspended; the other three pairs open the terminal.
  for (const Case& c : {Case{0, 0, true}, Case{0, 1, true}, Case{1, 1, true}, Case{1, 0, false}}) {
    config->networkFlag = c.network;
    config->returnFlag = c.returnFlag;
    quits = 0;
    MainMenuPane* pane = Open();
    pane->Menu()->selection = MainMenu::kQuit;
    harness->Key(13);
    ASSERT_FALSE(link.sent.empty());
    // In every case, 0x0B is the first packet sent on quit.
    EXPECT_EQ(link.sent[0], std::vector<uint8_t>{0x0B});
    EXPECT_EQ(MainMenuPane::GetInstance(), nullptr);
    EXPECT_EQ(TerminalPane::GetInstance() != nullptr, c.terminal) << int(c.network) << int(c.returnFlag);
    EXPECT_EQ(quits, c.terminal ? 0 : 1);
    EXPECT_EQ(harness->Root()->IsDrawingSuspended(), !c.terminal);
    // The cursor, the terminal and a pass are reset so the next case starts from the same root
    // state.
    harness->Root()->SetCursorSuppressed(false);
    BlackHole::DestroyPaneNow(TerminalPane::GetInstance());
    harness->RunPasses(1);
  }
}

TEST_F(MainMenuTest, HomePageOpensTheEditionsAddress) {
  struct Case {
    int32_t edition;
    std::string japanPage;
    std::string url;
  };
  const EditionSettings& s = GetEditionSettings();
  // Editions 0 and 14 use the Korean page, 1 the English page and 15 the Singapore page. Edition
  // 13 opens the download page unless JapanHomePage names a page of its own.
  const Case cases[] = {{0, "", s.koreanHomePage},        {14, "", s.koreanHomePage},
                        {1, "", s.englishHomePage},       {15, "", s.singaporeHomePage},
                        {13, "", s.japaneseDownloadPage}, {13, "https://partner.example/", "https://partner.example/"}};
  MainMenuPane* pane = Open();
  for (const Case& c : cases) {
    SetEditionCode(c.edition);
    JapanHomePage = c.japanPage;
    plat::ClearHeadlessOpenedUrls();
    pane->Menu()->selection = MainMenu::kHomePage;
    pane->Menu()->OnButton();
    EXPECT_EQ(plat::HeadlessOpenedUrls(), std::vector<std::string>{c.url}) << c.edition;
  }
  // JapanHomePage is global, so it is cleared for the tests that follow.
  JapanHomePage.clear();
}

TEST_F(MainMenuTest, TheTermsDialogClosesOnEnterAndQuitsOnEscape) {
  MainMenuPane* pane = Open();
  new AgreementDialogPane("Terms\nof use", pane);
  ASSERT_NE(AgreementDialogPane::GetInstance(), nullptr);
  // Enter closes the dialog, sends nothing and keeps the menu.
  harness->Key(13);
  EXPECT_EQ(AgreementDialogPane::GetInstance(), nullptr);
  EXPECT_TRUE(link.sent.empty());
  EXPECT_EQ(MainMenuPane::GetInstance(), pane);
  harness->RunPasses(1);

  new AgreementDialogPane("", pane);
  // Escape (0x1B) closes the dialog, sends 0x0B and leaves the menu for the terminal.
  harness->Key(0x1B);
  EXPECT_EQ(AgreementDialogPane::GetInstance(), nullptr);
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0], std::vector<uint8_t>{0x0B});
  EXPECT_EQ(MainMenuPane::GetInstance(), nullptr);
  EXPECT_NE(TerminalPane::GetInstance(), nullptr);
}

TEST_F(MainMenuTest, TheTermsDialogSitsBelowRightOfItsLayoutFrameAndPagesByItsEditorsHeight) {
  MainMenuPane* pane = Open();
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
  auto* dialog = new AgreementDialogPane(text.c_str(), pane);
  // The layout's frame {0, 0, 420, 450} moved 30 down and 95 right.
  Rect frame;
  dialog->GetFrame(&frame);
  // The rect is top, left, bottom, right: 0+30, 0+95, 420+30 and 450+95.
  EXPECT_EQ(frame, (Rect{30, 95, 450, 545}));
  // The editor shows the text control's 330 pixels, rows of 12: pages of
  // 26 rows, and 101 lines (the last one empty) scroll over 74 rows.
  TextEditPane* editor = dialog->Editor();
  EXPECT_EQ(editor->GetPageStep(ScrollablePane::kVertical), 26);
  auto* scroller = dynamic_cast<ScrollableControlPane*>(dialog->GetControl(AgreementDialogPane::kText));
  ASSERT_NE(scroller, nullptr);
  EXPECT_EQ(scroller->GetScrollPosition(ScrollablePane::kVertical), 0);
  EXPECT_EQ(scroller->GetScrollRange(ScrollablePane::kVertical), 74);
}

TEST_F(MainMenuTest, TheStoryAndCreditsOpenThroughTheirOwnHooks) {
  std::vector<std::string> opened;
  // Starting from a fresh Hooks value rather than GetHooks, only these two hooks are installed.
  start_screens::Hooks hooks;
  hooks.openBackgroundStory = [&]() -> Pane* {
    opened.push_back("story");
    return nullptr;
  };
  hooks.openStaffCredits = [&]() -> Pane* {
    opened.push_back("staff");
    return nullptr;
  };
  start_screens::SetHooks(std::move(hooks));
  MainMenuPane* pane = Open();
  pane->Menu()->ShowBackgroundStory();
  pane->Menu()->ShowStaff();
  EXPECT_EQ(opened, (std::vector<std::string>{"story", "staff"}));
  start_screens::ResetHooks();
  pane->Menu()->ShowStaff();  // no hook: nothing opens
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(MainMenuTest, ARandomBackgroundLoadsAnyPickAndNothingWithoutPictures) {
  struct Fixed : RandomSource {
    int32_t Next() override { return value; }
    int32_t value = 0;
  } fixed;
  RandomSource* old = SetRandomSource(&fixed);
  // The values 0, 5, -1 and kRandomMax each load a picture, so negative and top values still map
  // to a valid pick.
  for (int32_t value : {0, 5, -1, kRandomMax}) {
    fixed.value = value;
    PixMap picture;
    MainMenuPane::LoadRandomBackground(&picture);
    EXPECT_NE(picture.pBaseAddr, nullptr) << value;
  }
  // With the scan forgotten and the pictures dropped, no picture loads and the count is 0.
  MainMenuPane::ForgetBackgroundScan();
  DropSetoaPictures();
  PixMap none;
  MainMenuPane::LoadRandomBackground(&none);
  EXPECT_EQ(none.pBaseAddr, nullptr);
  EXPECT_EQ(MainMenuPane::BackgroundCount(), 0);
  // The earlier source is restored for the tests that follow.
  SetRandomSource(old);
}

}  // namespace
