// Character creation: the name table and its build-time bitset against the
// system's converter, the controls with a scripted random source, the
// animation, the mirrored angles on 10-frame part files, OK's checks and the
// start of the adventure, and the online exchange's answers.
#include <cstring>
#include <memory>

#include "Adventure/LocalServer.h"
#include "core/ClientPlayerName.h"
#include "core/Random.h"
#include "display/ImageLib.h"
#include "panes/ScreenDimmer.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "platform/CodePage.h"
#include "screens/CreateUserDialogPane.h"
#include "screens/HangulName.h"
#include "screens/StartScreensFixture.h"
#include "support/formats/FigureSampleData.h"
#include "support/ScopedArchive.h"
#include "support/ScriptedRandom.h"
#include "world/BlindPane.h"

namespace {

// The figure parts are in place before the harness's palette manager reads
// their palettes.
struct CreateUserKhanArchive {
  qvtest::ScopedArchive khan{GetKhanArchive(), figure_sample::Entries("khan.dat")};
};

// Base classes are built in the order they are listed, so putting CreateUserKhanArchive first is
// what places the khan.dat figure parts before StartScreensFixture and its palette manager exist,
// and destroys them only after the fixture is gone.
class CreateUserDialogTest : public CreateUserKhanArchive, public StartScreensFixture {
 protected:
  // The scripted source is installed before any test opens a menu or dialog, so every draw they
  // make comes from the pushed values; the human image library is created after the fixture's own
  // set-up.
  void SetUp() override {
    StartScreensFixture::SetUp();
    SetRandomSource(&random);
    humans = std::make_unique<HumanImageLib>();
  }
  // The dialog and the blind pane are destroyed before the fixture tears down the pane tree; the
  // random source is cleared last so no later test draws from this fixture's script.
  void TearDown() override {
    BlackHole::DestroyPaneNow(CreateUserDialogPane::GetInstance());
    BlackHole::DestroyPaneNow(BlindPane::GetInstance());
    StartScreensFixture::TearDown();
    server.reset();
    humans.reset();
    SetRandomSource(nullptr);
  }

  // A dialog over a fresh menu; the random source first answers sex, hair.
  CreateUserDialogPane* Open(int32_t sexDraw = 0, int32_t hairDraw = 0) {
    random.Push(0);  // the menu's extra picture
    menu = OpenMainMenu();
    // The pushes must match the order of draws: the menu takes the first value, then the dialog
    // takes sex and then hair, so Open(1, 17) gives a woman with hair 17 % 17 + 1 = 1.
    random.Push(sexDraw);
    random.Push(hairDraw);
    CreateUserDialogPane* dialog = CreateUserDialogPane::Open(menu);
    // Cleared so that SentHex in a test shows only what the dialog sends after it has opened.
    link.sent.clear();
    return dialog;
  }
  void Click(const Rect& r) {
    // Apart from the last click, so that no two make a double click.
    harness->RunPasses(1, 1000);
    // Positions are given row first, then column, two pixels inside the control's top-left corner,
    // so the press lands on the control and not on its edge.
    harness->MouseMove(r.top + 2, r.left + 2);
    harness->MouseDown(r.top + 2, r.left + 2);
    harness->MouseUp(r.top + 2, r.left + 2);
  }
  void TypeName(CreateUserDialogPane* dialog, const char* name) {
    TextEditControlPane* field = dialog->NameField();
    field->ClearText();
    field->Editor()->InsertText(name);
    // UpdateControls is called after the text changes so that OK's enabled state follows the
    // field, which OkIsDisabledWhileTheNameIsEmpty relies on.
    dialog->UpdateControls();
  }
  std::vector<std::string> AlertTexts() const {
    std::vector<Pane*> alerts;
    CollectAlerts(harness->Tree(), alerts);
    std::vector<std::string> texts;
    // The cast assumes CollectAlerts gathers only AlertPane instances.
    for (Pane* p : alerts) texts.push_back(static_cast<AlertPane*>(p)->Text());
    return texts;
  }
  // The preview's pixels as the dialog shows them, one frame drawn.
  std::vector<uint16_t> Preview(CreateUserDialogPane* dialog) {
    // The whole dialog is invalidated and one frame is drawn, so the pixels that are read belong
    // to the current sex, hair, colour and angle. They are stored row by row, giving the index v *
    // width + h that mirrorsOf uses.
    dialog->Invalidate(nullptr);
    harness->RunFrame();
    const Rect r = dialog->PreviewRect();
    std::vector<uint16_t> pixels;
    for (int v = 0; v < CreateUserDialogPane::kPreviewHeight; ++v)
      for (int h = 0; h < CreateUserDialogPane::kPreviewWidth; ++h)
        pixels.push_back(PaneHarness::PanePixel(dialog, r.top + v, r.left + h));
    return pixels;
  }
  // Runs the fade and everything it leads to.
  void RunFade() { harness->RunPasses(40, 50); }

  ScriptedRandom random;
  std::unique_ptr<HumanImageLib> humans;
  std::unique_ptr<LocalServer> server;
  MainMenuPane* menu = nullptr;
};

// The high byte comes first, so 0xB0A1 becomes the two bytes B0 A1, the order a name is stored in
// the Korean code page.
std::string CreateUserCode(uint32_t code) {
  return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

TEST(CreateUserNameTable, NamesOfCompleteHangulOnly) {
  plat::SetActiveCodePage(plat::kCodePageKorean);
  struct Case {
    std::string name;
    bool accepted;
  };
  const Case cases[] = {
      {CreateUserCode(0xA4A1), false},                           // a basic consonant
      {CreateUserCode(0xA4BF), false},                           // a basic vowel
      {CreateUserCode(0xB0A1) + CreateUserCode(0xA4A1), false},  // ... anywhere in the name
      {CreateUserCode(0xA241), false},                           // one of the six extension codes left out
      {CreateUserCode(0xB0A1) + "\xB0", false},                  // odd length
      {"\xB0", false},                                           // one byte
      {CreateUserCode(0xB0A1) + " A", false},                    // a space
      {"  ", false},
      {"ab", false},  // Latin
      {"", false},
      {CreateUserCode(0xA4A2), true},  // a double consonant
      {CreateUserCode(0xA4C0), true},  // a compound vowel
      {CreateUserCode(0x8141), true},  // an extension syllable
      {CreateUserCode(0xB0A1), true},  // one syllable
      {CreateUserCode(0xB0A1) + CreateUserCode(0xB3AA) + CreateUserCode(0xC8FE), true},
      {CreateUserCode(0xA1A1), false},  // a symbol row
  };
  // The size is printed rather than the name, because the names are raw code-page bytes.
  for (const Case& c : cases)
    EXPECT_EQ(hangul_name::IsAcceptedName(c.name.data(), c.name.size()), c.accepted) << c.name.size() << " bytes";
}

TEST(CreateUserNameTable, TheBitsetIsWhatTheSystemConverterSays) {
  int mismatches = 0, accepted = 0;
  for (uint32_t code = hangul_name::kFirstCode; code <= hangul_name::kLastCode; ++code) {
    const std::string utf8 = plat::ToUtf8(CreateUserCode(code), plat::kCodePageKorean);
    uint32_t cp = 0;
    // Only a three-byte UTF-8 form with a 1110xxxx lead byte is decoded: four bits from the first
    // byte and six from each of the others; for example EA B0 80 gives 0xA << 12 | 0x30 << 6 | 0 =
    // 0xAC00. Any other result leaves cp at 0, which is outside both accepted ranges.
    if (utf8.size() == 3 && (static_cast<uint8_t>(utf8[0]) & 0xF0) == 0xE0)
      cp = (static_cast<uint8_t>(utf8[0]) & 0x0Fu) << 12 | (static_cast<uint8_t>(utf8[1]) & 0x3Fu) << 6 |
           (static_cast<uint8_t>(utf8[2]) & 0x3Fu);
    bool expected = cp >= 0xAC00 && cp <= 0xD7A3;
    // Six codes are refused even when they convert to a syllable.
    for (uint32_t out : {0xA241u, 0xA341u, 0xA441u, 0xA741u, 0xAA41u, 0xAB41u}) expected = expected && code != out;
    // This assignment replaces, rather than narrows, the earlier result: a code in the A4A1 to
    // A4D3 row counts only when it converts to a jamo in 0x3131 to 0x3163.
    if (code >= 0xA4A1 && code <= 0xA4D3) expected = cp >= 0x3131 && cp <= 0x3163;
    // Every mismatch is counted, but only the first five are reported, to keep the output short.
    if (hangul_name::IsTableCode(code) != expected && ++mismatches <= 5) ADD_FAILURE() << std::hex << code;
    accepted += expected;
  }
  EXPECT_EQ(mismatches, 0);
  // 11172 syllables minus the six refused codes plus 51 jamo gives 11217 accepted codes.
  EXPECT_EQ(accepted, 11172 - 6 + 51);
  // These are the codes just below and just above the range the loop walks.
  EXPECT_FALSE(hangul_name::IsTableCode(0x8140));
  EXPECT_FALSE(hangul_name::IsTableCode(0xC8FF));
}

TEST_F(CreateUserDialogTest, ControlsFollowTheTableWithTheScriptedRandomSource) {
  // Female (1 & 1), hair 17 % 17 + 1.
  CreateUserDialogPane* dialog = Open(1, 17);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Sex(), 1);
  EXPECT_EQ(dialog->Hair(), 1);
  EXPECT_EQ(dialog->Colour(), 0);
  EXPECT_EQ(dialog->Angle(), 1);
  struct Case {
    Rect control;
    std::vector<int32_t> draws;
    uint16_t sex;
    int16_t hair, colour;
    int8_t angle;
  };
  const Rect* b = gui_sample::kCreateButtons;
  const Case cases[] = {
      {b[2], {}, 1, 17, 0, 1},                              // HairLeft from 1: the woman's 17
      {gui_sample::kCreateMale, {17, 5}, 0, 18, 5, 1},      // Male: hair 17 % 18 + 1, colour 5
      {b[3], {}, 0, 1, 5, 1},                               // HairRight above 18
      {b[2], {}, 0, 18, 5, 1},                              // HairLeft from 1: the man's 18
      {gui_sample::kCreateFemale, {32, 13}, 1, 16, 13, 1},  // Female at 18: 32 % 17 + 1
      {b[5], {}, 1, 16, 0, 1},                              // ColorRight from 13
      {b[4], {}, 1, 16, 13, 1},                             // ColorLeft from 0
      {b[0], {}, 1, 16, 13, 2},                             // AngleLeft: + 1
      {b[0], {}, 1, 16, 13, 3},
      {b[0], {}, 1, 16, 13, 0},  // from 3 to 0
      {b[1], {}, 1, 16, 13, 3},  // AngleRight from 0 to 3
  };
  // The step index in each failure message shows which click in the sequence went wrong.
  int step = 0;
  for (const Case& c : cases) {
    for (int32_t d : c.draws) random.Push(d);
    Click(c.control);
    EXPECT_EQ(dialog->Sex(), c.sex) << step;
    EXPECT_EQ(dialog->Hair(), c.hair) << step;
    EXPECT_EQ(dialog->Colour(), c.colour) << step;
    EXPECT_EQ(dialog->Angle(), c.angle) << step;
    ++step;
  }
  // Nothing must be left over: each sex button uses exactly two draws, for hair and colour, and no
  // other control draws at all.
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(CreateUserDialogTest, OkIsDisabledWhileTheNameIsEmpty) {
  CreateUserDialogPane* dialog = Open();
  ControlPane* ok = dialog->GetControl(CreateUserDialogPane::kOk);
  EXPECT_FALSE(ok->IsEnabled());
  TypeName(dialog, CreateUserCode(0xB0A1).c_str());
  EXPECT_TRUE(ok->IsEnabled());
  TypeName(dialog, "");
  EXPECT_FALSE(ok->IsEnabled());
  // Focus stays in the name field after its text is cleared.
  EXPECT_EQ(dialog->GetFocusControl(), CreateUserDialogPane::kName);
}

TEST_F(CreateUserDialogTest, TheFigureMovesAfter200AndThenEvery300Milliseconds) {
  CreateUserDialogPane* dialog = Open();
  const int16_t expected[] = {0, 1, 1, 2, 2, 3, 4, 0};
  // The steps add up: 199 ms still shows frame 0, and 200 ms turns it to 1. After that the frame
  // changes every 300 ms, and it wraps from 4 back to 0.
  const uint32_t steps[] = {199, 1, 299, 1, 299, 300, 300, 300};
  for (int i = 0; i < 8; ++i) {
    harness->RunPasses(1, steps[i]);
    EXPECT_EQ(dialog->Frame(), expected[i]) << i;
  }
}

TEST_F(CreateUserDialogTest, MirroredAnglesShowTheOtherFacingsPictureMirrored) {
  int32_t direction = 0;
  bool mirrored = false;
  const int8_t angles[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int8_t a = 0; a < 4; ++a) {
    // Angles 0 and 1 use facings 0 and 1 as drawn; angle 2 shows facing 1 mirrored, and angle 3
    // shows facing 0 mirrored.
    CreateUserDialogPane::AngleImage(a, &direction, &mirrored);
    EXPECT_EQ(direction, angles[a][0]);
    EXPECT_EQ(mirrored, angles[a][1] != 0);
  }
  CreateUserDialogPane* dialog = Open(0, 0);
  // The animation timer is stopped so that all four shots show the same frame and only the angle
  // differs.
  harness->Dispatcher()->KillPaneTimers(dialog, CreateUserDialogPane::kAnimationTimer);
  const Rect* b = gui_sample::kCreateButtons;
  std::vector<std::vector<uint16_t>> shots;
  // The dialog opens at angle 1, and each AngleLeft click adds one, so the shots are taken at
  // angles 1, 2, 3 and 0.
  for (int a = 0; a < 4; ++a) {
    ASSERT_EQ(dialog->Angle(), (1 + a) % 4);
    shots.push_back(Preview(dialog));  // angles 1, 2, 3, 0
    Click(b[0]);
  }
  const int w = CreateUserDialogPane::kPreviewWidth, h = CreateUserDialogPane::kPreviewHeight;
  // Returns -1 if any pixel differs from its counterpart on the other side of the row. Otherwise
  // it returns the number of pixels that differ from the top-left pixel, so a count above 200
  // proves a figure was drawn, not just empty background mirrored onto itself.
  const auto mirrorsOf = [&](const std::vector<uint16_t>& plain, const std::vector<uint16_t>& flipped) {
    int figure = 0;
    for (int v = 0; v < h; ++v)
      for (int x = 0; x < w; ++x) {
        if (plain[v * w + x] != flipped[v * w + (w - 1 - x)]) return -1;
        figure += plain[v * w + x] != plain[0];
      }
    return figure;
  };
  EXPECT_GT(mirrorsOf(shots[0], shots[1]), 200);  // angle 2 mirrors angle 1
  EXPECT_GT(mirrorsOf(shots[3], shots[2]), 200);  // angle 3 mirrors angle 0
  EXPECT_NE(shots[0], shots[3]);                  // and the two facings differ
}

TEST_F(CreateUserDialogTest, HairStyleAndColourChangeThePicture) {
  CreateUserDialogPane* dialog = Open(0, 0);
  harness->Dispatcher()->KillPaneTimers(dialog, CreateUserDialogPane::kAnimationTimer);
  std::vector<std::vector<uint16_t>> shots{Preview(dialog)};
  // Starting from the first style, each HairRight click reaches the next male style, and each must
  // change the picture.
  for (int i = 0; i < CreateUserDialogPane::kMaleHairStyles - 1; ++i) {
    Click(gui_sample::kCreateButtons[3]);
    shots.push_back(Preview(dialog));
    EXPECT_NE(shots[shots.size() - 2], shots.back()) << "hair " << dialog->Hair();
  }
  Click(gui_sample::kCreateButtons[5]);
  EXPECT_NE(shots.back(), Preview(dialog)) << "colour";
}

TEST_F(CreateUserDialogTest, OkRefusesBadAndReservedNamesAndStaysOpen) {
  // A server is present, so OK gets as far as checking the name, and the checks produce the
  // alerts.
  server = std::make_unique<LocalServer>();
  CreateUserDialogPane* dialog = Open();
  const std::string ia = "이아";  // a reserved name
  const struct {
    std::string name;
    const char* alert;
  } cases[] = {
      {CreateUserCode(0xB0A1) + "A", "이름은 완전한 한글로만 입력해주셔야 하며, 띄어쓰기는 허용되지 않습니다."},
      {CreateUserCode(0xA4A1), "이름은 완전한 한글로만 입력해주셔야 하며, 띄어쓰기는 허용되지 않습니다."},
      {ia, "해당 이름은 허용되지 않습니다. 다른 이름을 입력해 주세요."},
  };
  for (const auto& c : cases) {
    TypeName(dialog, c.name.c_str());
    Click(gui_sample::kCreateButtons[6]);
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{c.alert});
    DestroyAlerts(harness->Tree());
    // A refused name leaves the dialog open and starts no fade.
    EXPECT_EQ(CreateUserDialogPane::GetInstance(), dialog);
    EXPECT_EQ(BlindPane::GetInstance(), nullptr);
  }
  // Without the server OK does nothing at all.
  server.reset();
  TypeName(dialog, CreateUserCode(0xB0A1).c_str());
  Click(gui_sample::kCreateButtons[6]);
  EXPECT_TRUE(AlertTexts().empty());
  EXPECT_EQ(BlindPane::GetInstance(), nullptr);
}

TEST_F(CreateUserDialogTest, OkHandsTheCharacterToTheServerAndBuildsTheGameScreenAfterTheFade) {
  server = std::make_unique<LocalServer>();
  int builds = 0;
  start_screens::Hooks hooks = start_screens::GetHooks();
  // The hook counts how often the game screen is built and checks that it receives the menu's own
  // MainMenu.
  hooks.buildGameScreen = [&](MainMenu& m) {
    EXPECT_EQ(&m, menu->Menu());
    ++builds;
  };
  start_screens::SetHooks(hooks);
  CreateUserDialogPane* dialog = Open(1, 4);  // a woman, hair 5
  const std::string name = CreateUserCode(0xB0A1) + CreateUserCode(0xB3AA);
  TypeName(dialog, name.c_str());
  Click(gui_sample::kCreateButtons[6]);
  // The blind pane appears at once, but the game screen is built only when the fade has run.
  ASSERT_NE(BlindPane::GetInstance(), nullptr);
  EXPECT_EQ(builds, 0);
  RunFade();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(CreateUserDialogPane::GetInstance(), nullptr);
  EXPECT_STREQ(ClientPlayerName(), name.c_str());
  EXPECT_EQ(server->GetStartLabel(), "START");
  // The screen stays black after the fade.
  EXPECT_EQ(BlindPane::GetInstance()->GetLevel(), BlindPane::kBlackLevel);
}

TEST_F(CreateUserDialogTest, WithoutAMenuToBuildFromTheScreenLightensAgainUnderAnAlert) {
  server = std::make_unique<LocalServer>();
  CreateUserDialogPane* dialog = Open();
  TypeName(dialog, CreateUserCode(0xB0A1).c_str());
  Click(gui_sample::kCreateButtons[6]);
  // No game screen builder is installed: the menu cannot become a game.
  RunFade();
  EXPECT_EQ(CreateUserDialogPane::GetInstance(), nullptr);
  EXPECT_EQ(BlindPane::GetInstance(), nullptr);
  // With no builder installed, the fade ends in this alert, the blind pane is removed, and the
  // dialog closes while the main menu stays.
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{"게임 화면을 열 수 없습니다."});
  EXPECT_EQ(MainMenuPane::GetInstance(), menu);
}

TEST_F(CreateUserDialogTest, CancelClosesTheDialogAndTheMenuForgetsIt) {
  CreateUserDialogPane* dialog = Open();
  // The test sets the menu's link to the dialog itself, so that Cancel clearing it can be seen.
  menu->Menu()->creationDialog = dialog;
  Click(gui_sample::kCreateButtons[7]);
  // A frame is run so that the closing finishes before the checks; the preview canvas is released
  // as well.
  harness->RunFrame();
  EXPECT_EQ(CreateUserDialogPane::GetInstance(), nullptr);
  EXPECT_EQ(menu->Menu()->creationDialog, nullptr);
  EXPECT_EQ(CreateUserDialogPane::PreviewCanvas(), nullptr);
}

class CreateUserExchangeTest : public CreateUserDialogTest {
 protected:
  bool Answer(CreateUserDialogPane* dialog, const std::vector<uint8_t>& bytes) {
    // The bytes are copied because the event carries a non-const pointer to them.
    std::vector<uint8_t> copy = bytes;
    Event e;
    e.buffer = copy.data();
    e.length = static_cast<int32_t>(copy.size());
    return dialog->HandlePacket(e);
  }
  CreateUserDialogPane* Requested() {
    // With hair draw 2, the man's hair is 2 % 18 + 1 = 3, which is the first byte of the look
    // request checked later.
    CreateUserDialogPane* dialog = Open(0, 2);
    TypeName(dialog, CreateUserCode(0xB0A1).c_str());
    // Without a server OK only takes the name.
    dialog->CheckNameAndStart();
    dialog->OnTimer(CreateUserDialogPane::kCreateTimer, 0, 0);
    return dialog;
  }
};

TEST_F(CreateUserExchangeTest, TheCreateRequestAndTheLookFollowingItsSuccess) {
  CreateUserDialogPane* dialog = Requested();
  // The request carries the name's two bytes, b0 a1, right after a byte equal to their count.
  EXPECT_EQ(SentHex(), std::vector<std::string>{"02 02 b0 a1 00 00"});
  EXPECT_NE(dialog->WaitPane(), nullptr);
  EXPECT_EQ(dialog->RequestState(), CreateUserDialogPane::kAwaitingCreate);
  // A packet starting 0x30 is taken while the create answer is awaited, but the 05 00 packet that
  // follows is left for other handlers.
  EXPECT_TRUE(Answer(dialog, {0x30}));
  EXPECT_FALSE(Answer(dialog, {0x05, 0x00}));
  // A success answer moves the dialog to sending the look.
  EXPECT_TRUE(Answer(dialog, {0x01, 0x00}));
  EXPECT_EQ(SentHex().back(), "04 03 01 00");  // hair 3, male, colour 0
  EXPECT_EQ(dialog->RequestState(), CreateUserDialogPane::kAwaitingLook);
  // An answer without words for it still ends the wait.
  EXPECT_TRUE(Answer(dialog, {0x02, 0x07}));
  EXPECT_EQ(dialog->RequestState(), CreateUserDialogPane::kIdle);
  EXPECT_EQ(dialog->WaitPane(), nullptr);
  // Once the dialog is idle, the same success answer is no longer taken.
  EXPECT_FALSE(Answer(dialog, {0x01, 0x00}));
}

TEST_F(CreateUserExchangeTest, ErrorAnswersShowTheServersTextReadWithinThePacket) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool handled;
    std::string alert;
    bool cleared;
  };
  // A text length larger than the bytes that remain is cut to what the packet holds, so 0x05 with
  // only three bytes shows "cut".
  const Case cases[] = {
      {{0x01, 0x03, 0x02, 'n', 'o'}, true, "no", true},
      {{0x02, 0x04, 0x05, 'c', 'u', 't'}, true, "cut", true},  // a length past the end
      {{0x01, 0x05, 0xFF}, true, "", false},
      {{0x01, 0x0B}, true, "", false},         // no text at all
      {{0x01, 0x02, 0x00}, false, "", false},  // for the menu
      {{0x01}, false, "", false},              // no result byte
  };
  for (const Case& c : cases) {
    CreateUserDialogPane* dialog = Requested();
    EXPECT_EQ(Answer(dialog, c.bytes), c.handled) << Hex(c.bytes);
    EXPECT_EQ(dialog->RequestState(), CreateUserDialogPane::kIdle) << Hex(c.bytes);
    EXPECT_EQ(dialog->WaitPane(), nullptr) << Hex(c.bytes);
    EXPECT_EQ(dialog->NameField()->IsEmpty(), c.cleared) << Hex(c.bytes);
    if (c.handled) {
      EXPECT_EQ(AlertTexts(), std::vector<std::string>{c.alert}) << Hex(c.bytes);
    }
    // Each case opens a fresh menu and dialog, so the last ones are destroyed and the bin purged
    // before the next case starts.
    DestroyAlerts(harness->Tree());
    BlackHole::DestroyPaneNow(dialog);
    BlackHole::DestroyPaneNow(MainMenuPane::GetInstance());
    harness->Bin()->Purge();
  }
}

}  // namespace
