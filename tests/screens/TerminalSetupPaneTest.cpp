// The terminal's set-up dialog: its controls, applying the choices and the
// pressed look of the chosen dial entry.
#include <cstring>

#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "panes/TextLinePane.h"
#include "platform/File.h"
#include "platform/CodePage.h"
#include "screens/StartScreensFixture.h"
#include "screens/TerminalSetupPane.h"

namespace {

// Fixture whose hooks let the terminal's Setup button open the real set-up dialog.
class TerminalSetupTest : public StartScreensFixture {
 protected:
  // SetHooks replaces the hooks as a whole, so the quit counter is set again here.
  void SetUp() override {
    StartScreensFixture::SetUp();
    start_screens::Hooks hooks;
    hooks.quit = [this] { ++quits; };
    hooks.openTerminalSetup = [](TerminalPane& owner) { TerminalSetupPane::Open(owner); };
    start_screens::SetHooks(std::move(hooks));
  }
  void TearDown() override {
    // One pass first, so binned panes are deleted before the fixture goes.
    harness->RunPasses(1);
    StartScreensFixture::TearDown();
  }
  // A terminal on a modem line, its own start-up calls forgotten.
  TerminalPane* OpenTerminal() {
    // Unlike the terminal tests' helper, `link.sent` is left as it is.
    auto* term = new TerminalPane;
    link.calls.clear();
    link.wire.clear();
    return term;
  }
  // The dialog the terminal's Setup button opens.
  TerminalSetupPane* OpenSetup() {
    // Clicks the Setup rectangle and runs one pass before searching the tree.
    const Rect r = gui_sample::kTerminalSetup;
    harness->MouseMove(r.top + 2, r.left + 2);
    harness->MouseDown(r.top + 2, r.left + 2);
    harness->MouseUp(r.top + 2, r.left + 2);
    harness->RunPasses(1);
    TerminalSetupPane* found = nullptr;
    FindSetup(harness->Tree(), &found);
    return found;
  }
  // Walks the tree depth first, skipping dead and removed nodes. A destroyed dialog is never
  // returned, and `*out` keeps the last match or stays untouched.
  static void FindSetup(const HierList* list, TerminalSetupPane** out) {
    for (int32_t i = 0; i < list->GetCount(); ++i) {
      const HierList::Entry* e = list->EntryAt(i);
      const PaneNode* node = Screen::NodeOf(e);
      if (!Screen::IsNodeAlive(node) || node->removed) continue;
      if (auto* d = dynamic_cast<TerminalSetupPane*>(node->pane)) *out = d;
      if (e->child) FindSetup(e->child, out);
    }
  }
  static std::string Static(TerminalSetupPane* d, int32_t index) {
    // `dynamic_cast` yields null for a control of another type, so the index must name a static
    // text.
    return dynamic_cast<StaticTextControlPane*>(d->GetControl(index))->Text();
  }
  static std::string Field(TerminalSetupPane* d, int32_t index) {
    // A zeroed buffer with a 100-byte read always ends in a NUL.
    char text[128] = {};
    dynamic_cast<TextEditControlPane*>(d->GetControl(index))->GetText(text, 100);
    return text;
  }
  std::string Saved() const {
    std::vector<uint8_t> bytes;
    // Reads Adv.cfg whole, or reports "<missing>" when it cannot be read.
    if (!plat::ReadWholeFile(harness->Folder() + "/Adv.cfg", bytes)) return "<missing>";
    return std::string(bytes.begin(), bytes.end());
  }
  static void Press(TerminalSetupPane* d, int32_t index) { d->OnControlEvent(index, 7); }
};

// Fields 14 and 15 hold dial entry 2, while `selectedDial` 1 only sets the chosen entry. Text
// fields come in pairs: 8–9, 11–12, 14–15 and 17–18.
TEST_F(TerminalSetupTest, TheSetupButtonOpensTheDialogWithTheSavedChoices) {
  config->connectionPort = 2;
  config->lineSpeed = 19200;
  config->selectedDial = 1;
  std::strcpy(config->dialNames[2], "Home");
  std::strcpy(config->dialNumbers[2], "555-0100");
  OpenTerminal();
  TerminalSetupPane* d = OpenSetup();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetTitle(), "Terminal Setup");
  EXPECT_EQ(d->GetControlCount(), TerminalSetupPane::kControlCount);
  Rect f;
  d->GetFrame(&f);
  // A frame 260 rows high and 360 columns wide.
  EXPECT_EQ(f, (Rect{110, 140, 370, 500}));  // centred
  EXPECT_EQ(Static(d, TerminalSetupPane::kPortText), " MODEM COM2");
  EXPECT_EQ(Static(d, TerminalSetupPane::kSpeedText), "      19200");
  EXPECT_EQ(Field(d, 14), "Home");
  EXPECT_EQ(Field(d, 15), "555-0100");
  EXPECT_EQ(d->EntryChoice(), 1);
  // Only the eight text fields take the focus.
  EXPECT_EQ(d->GetFocusControl(), 8);
  std::vector<int32_t> order;
  for (int i = 0; i < 8; ++i) {
    harness->Key(DialogPane::kKeyTab);
    harness->RunPasses(1);
    order.push_back(d->GetFocusControl());
  }
  // Tab visits only the eight fields and wraps from 18 back to 8. Controls 10, 13 and 16 are
  // skipped.
  EXPECT_EQ(order, (std::vector<int32_t>{9, 11, 12, 14, 15, 17, 18, 8}));
}

TEST_F(TerminalSetupTest, PortSpeedLanAndModem) {
  OpenTerminal();
  struct Step {
    int8_t savedPort;
    uint32_t savedSpeed;
    std::vector<int32_t> presses;
    const char* portText;
    const char* speedText;
    uint32_t speed;
  };
  // Control 3 cycles COM2 to 3, 4, then back to 1 and 2. Control 5 moves 19200 to 28800 and wraps
  // 57600 to 9600. The unlisted 12345 stays as it is.
  const Step steps[] = {
      {2, 19200, {3}, " MODEM COM3", "      19200", 19200},
      {2, 19200, {3, 3}, " MODEM COM4", "      19200", 19200},
      {2, 19200, {3, 3, 3}, " MODEM COM1", "      19200", 19200},
      {2, 19200, {3, 3, 3, 3}, " MODEM COM2", "      19200", 19200},
      {1, 19200, {5}, " MODEM COM1", "      28800", 28800},
      {1, 57600, {5}, " MODEM COM1", "       9600", 9600},
      {1, 12345, {5}, " MODEM COM1", "      12345", 12345},
      // Lan, then Speed: the speed still moves, its text stays dashed.
      {1, 9600, {1, 5}, " PPP or LAN", "------------", 14400},
      // Port does nothing on the network.
      {5, 9600, {3}, " PPP or LAN", "------------", 9600},
      // Modem from the network: COM1 at the saved speed.
      {5, 38400, {5, 2}, " MODEM COM1", "      38400", 38400},
      // The direct-network edition's port (bit 7 set) counts as network.
      {static_cast<int8_t>(0x85), 9600, {}, " PPP or LAN", "------------", 9600},
      {static_cast<int8_t>(0x85), 9600, {2}, " MODEM COM1", "       9600", 9600},
  };
  int n = 0;
  for (const Step& s : steps) {
    config->connectionPort = s.savedPort;
    config->lineSpeed = s.savedSpeed;
    // Opened directly on the live terminal, without the button.
    TerminalSetupPane* d = TerminalSetupPane::Open(*TerminalPane::GetInstance());
    ASSERT_NE(d, nullptr);
    for (int32_t p : s.presses) Press(d, p);
    EXPECT_EQ(Static(d, TerminalSetupPane::kPortText), s.portText) << n;
    EXPECT_EQ(Static(d, TerminalSetupPane::kSpeedText), s.speedText) << n;
    EXPECT_EQ(d->SpeedChoice(), s.speed) << n;
    BlackHole::DestroyPaneNow(d);
    ++n;
  }
}

TEST_F(TerminalSetupTest, EscapeAppliesSavesAndReopensTheLineAfterTheDialogHasGone) {
  config->connectionPort = 5;
  OpenTerminal();
  TerminalSetupPane* d = OpenSetup();
  ASSERT_NE(d, nullptr);
  // Modem, then Port, gives COM2. Button 13 picks entry index 2, and field 8 is entry 0's name.
  Press(d, TerminalSetupPane::kModem);
  Press(d, TerminalSetupPane::kPort);
  Press(d, TerminalSetupPane::kSpeed);
  Press(d, 13);  // entry 3
  auto* name1 = dynamic_cast<TextEditControlPane*>(d->GetControl(8));
  name1->ClearText();
  name1->Editor()->InsertText("71");
  link.calls.clear();
  harness->Key(DialogPane::kKeyEscape);
  harness->RunPasses(1);
  // Applied from the terminal's zero-delay timer: the dialog left first.
  EXPECT_EQ(CountPanes("TerminalSetupPane"), 0);
  // The settings are applied only on the passes after the dialog leaves.
  harness->RunPasses(2);
  EXPECT_EQ(config->connectionPort, 2);
  EXPECT_EQ(config->lineSpeed, 9600u);
  EXPECT_EQ(config->selectedDial, 2);
  EXPECT_STREQ(config->dialNames[0], "71");
  // The line reopens on the new port, then a hang-up command goes out.
  EXPECT_EQ(link.calls, (std::vector<std::string>{"open 2 9600", "text ATH\n\r"}));
  EXPECT_EQ(TerminalPane::GetInstance()->Line(TerminalPane::kPortLine)->GetString(), "MODEM COM2");
  const std::string saved = Saved();
  EXPECT_NE(saved.find("Port: 2\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Speed: 9600\r\n"), std::string::npos) << saved;
  // The file stores the dial one-based: `selectedDial` 2 is saved as "Tel: 3".
  EXPECT_NE(saved.find("Tel: 3\r\n"), std::string::npos) << saved;

  // Lan: saved, nothing sent on the line.
  d = OpenSetup();
  ASSERT_NE(d, nullptr);
  link.calls.clear();
  Press(d, TerminalSetupPane::kLan);
  harness->Key(DialogPane::kKeyEnter);
  harness->RunPasses(3);
  EXPECT_EQ(config->connectionPort, 5);
  // Network settings are saved but open nothing on the line.
  EXPECT_TRUE(link.calls.empty());
  EXPECT_NE(Saved().find("Port: 5\r\n"), std::string::npos);
}

TEST_F(TerminalSetupTest, DialTextsAreCutTo63BytesOnACharacterBoundary) {
  const int oldCodePage = plat::ActiveCodePage();
  plat::SetActiveCodePage(plat::kCodePageKorean);
  // Without a terminator, the name is still read as at most 63 bytes.
  std::memset(config->dialNames[0], 'n', sizeof config->dialNames[0]);  // unterminated
  std::string wide(62, 'w');
  wide += "\xb0\xa1";  // a double-byte character across the 63rd byte
  std::memcpy(config->dialNumbers[0], wide.c_str(), wide.size() + 1);
  OpenTerminal();
  TerminalSetupPane* d = OpenSetup();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Field(d, 8), std::string(63, 'n'));
  // The double-byte character that crosses byte 63 is dropped whole, leaving 62 bytes.
  EXPECT_EQ(Field(d, 9), std::string(62, 'w'));
  // OK writes the cut texts back into the configuration.
  Press(d, TerminalSetupPane::kOk);
  harness->RunPasses(2);
  EXPECT_EQ(std::string(config->dialNames[0]), std::string(63, 'n'));
  EXPECT_EQ(std::string(config->dialNumbers[0]), std::string(62, 'w'));
  plat::SetActiveCodePage(oldCodePage);
}

TEST_F(TerminalSetupTest, RefreshingTheEntryTextsKeepsEachTextInItsFieldCutTo63Bytes) {
  const int oldCodePage = plat::ActiveCodePage();
  plat::SetActiveCodePage(plat::kCodePageKorean);
  OpenTerminal();
  TerminalSetupPane* d = OpenSetup();
  ASSERT_NE(d, nullptr);
  const std::string last = std::string(61, 'w') + "\xb0\xa1";  // a double-byte character ends byte 63
  struct Case {
    int32_t control;
    std::string typed;
    std::string kept;
  };
  // Each field keeps its own text after the refresh. 70 `x` become 63. 61 `w` plus one double-byte
  // character ends exactly at byte 63, so it is kept.
  const Case cases[] = {
      {8, "home", "home"},          {9, "0123", "0123"},
      {11, std::string(70, 'x'), std::string(63, 'x')}, {12, last, last},
      {14, "", ""},                 {15, "555", "555"},
      {17, "\xb0\xa1 office", "\xb0\xa1 office"}, {18, "9", "9"},
  };
  for (const Case& c : cases) {
    auto* field = dynamic_cast<TextEditControlPane*>(d->GetControl(c.control));
    field->ClearText();
    field->Editor()->InsertText(c.typed.c_str());
  }
  d->RefreshEntryTexts();
  for (const Case& c : cases) EXPECT_EQ(Field(d, c.control), c.kept) << c.control;
  plat::SetActiveCodePage(oldCodePage);
}

TEST_F(TerminalSetupTest, ThePressedEntryMovesAtTheNextRedraw) {
  config->selectedDial = 0;
  OpenTerminal();
  TerminalSetupPane* d = OpenSetup();
  ASSERT_NE(d, nullptr);
  harness->RunFrame();
  const Rect tel1 = gui_sample::kTerminalSetupTel;
  // The second dial caption is the first moved down one row.
  const Rect tel2{tel1.top + gui_sample::kTerminalSetupRow, tel1.left, tel1.bottom + gui_sample::kTerminalSetupRow,
                  tel1.right};
  // Inside the caption's face, clear of its text.
  auto probe = [&](const Rect& r) { return PaneHarness::PanePixel(d, r.top + 3, r.left + 3); };
  // Entry 0 starts with the pressed look and entry 1 with the normal look.
  const uint16_t pressed1 = probe(tel1), normal2 = probe(tel2);
  // Button 10 picks entry 1. Both captions change only after the next frame.
  Press(d, 10);
  harness->RunFrame();
  EXPECT_EQ(d->EntryChoice(), 1);
  EXPECT_NE(probe(tel1), pressed1);
  EXPECT_NE(probe(tel2), normal2);
}

TEST_F(TerminalSetupTest, OnTheLocalLinkTheReopenedLineHandsOverToTheMenu) {
  config->connectionPort = 1;
  OpenTerminal();
  TerminalSetupPane* d = OpenSetup();
  ASSERT_NE(d, nullptr);
  // When the line reopens, the link delivers the greeting. Applying the settings therefore hands
  // over to the menu from inside the reopen.
  link.onOpenPort = [this] { Deliver(std::string("\x1bS ", 3)); };
  harness->Key(DialogPane::kKeyEnter);
  harness->RunPasses(3);
  EXPECT_NE(MainMenuPane::GetInstance(), nullptr);
  EXPECT_EQ(TerminalPane::GetInstance(), nullptr);
  EXPECT_EQ(CountPanes("TerminalSetupPane"), 0);
}

}  // namespace
