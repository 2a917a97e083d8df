// The start terminal: its byte state machine, the hand-over to the main
// menu, dialing and the status lines.
#include <random>

#include "core/Event.h"
#include "core/Language.h"
#include "panes/TextEditPane.h"
#include "panes/TextLinePane.h"
#include "platform/CodePage.h"
#include "screens/StartScreensFixture.h"

namespace {

// Fixture for the start terminal. Its tests read three logs on the fixture's link: `calls` holds
// the named calls, `wire` holds the bytes written back, and `sent` holds the packets.
class TerminalTest : public StartScreensFixture {
 protected:
  // Builds a terminal, then clears all three link logs, so each check sees only traffic after
  // construction. The pane is not deleted here: later it is handed to BlackHole, or it goes away
  // by itself at a hand-over.
  TerminalPane* Open() {
    auto* term = new TerminalPane;
    link.calls.clear();
    link.wire.clear();
    link.sent.clear();
    return term;
  }
  static std::string TextOf(TerminalPane* term) { return term->Text()->GetString(); }
  // Moves, presses and releases two pixels inside the rectangle's corner. The move comes first
  // because the buttons light on hover, and only a release over the lit button acts.
  void Click(const Rect& r) {
    harness->MouseMove(r.top + 2, r.left + 2);
    harness->MouseDown(r.top + 2, r.left + 2);
    harness->MouseUp(r.top + 2, r.left + 2);
  }
  // `rfind` with start position 0 can only match at the front, so this counts the calls that begin
  // with "open ". Each such call is one attempt to open the line.
  int Opens() const {
    int n = 0;
    for (const auto& c : link.calls) n += c.rfind("open ", 0) == 0;
    return n;
  }
};

// Each case delivers its pieces in order. The terminal must stay unhanded before every piece, and
// must have handed over after the last. In "trailing bytes", the `xyz` and a second escape after
// the greeting add nothing to the text.
TEST_F(TerminalTest, TheGreetingHandsOverWholeOrSplitAndDropsWhatFollows) {
  struct Case {
    const char* name;
    std::vector<std::string> deliveries;
  };
  const Case cases[] = {
      {"whole", {std::string("\x1bS ", 3)}},
      {"split", {std::string("\x1bS", 2), " "}},
      {"trailing bytes",
       {std::string("\x1bS xyz\x1b"
                    "C!")}},
  };
  for (const Case& c : cases) {
    TerminalPane* term = Open();
    for (size_t i = 0; i < c.deliveries.size(); ++i) {
      // Checked before each delivery, so the first half of a split greeting must not hand over on
      // its own.
      EXPECT_FALSE(term->HasHandedOver()) << c.name;
      Deliver(c.deliveries[i]);
    }
    ASSERT_TRUE(term->HasHandedOver()) << c.name;
    EXPECT_EQ(TextOf(term), "Server Connected Mode\n") << c.name;
    EXPECT_EQ(TerminalPane::GetInstance(), nullptr) << c.name;
    ASSERT_NE(MainMenuPane::GetInstance(), nullptr) << c.name;
    // The service name, then the version of the sample set (570, 0x023A).
    EXPECT_EQ(SentHex(), (std::vector<std::string>{"74 6f 76 65 6b", "00 02 3a 4c 4b"})) << c.name;
    // Server mode goes on and raw mode goes off, in that order and nothing else.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"server on", "raw off"})) << c.name;
    // The announcement opens over the menu.
    EXPECT_NE(AgreementDialogPane::GetInstance(), nullptr) << c.name;
    // Besides the cleared instance pointer, no TerminalPane may remain anywhere in the pane tree.
    EXPECT_EQ(CountPanes("TerminalPane"), 0) << c.name;
    // Both panes are destroyed and one pass empties the bin, so the next case starts with no
    // instances left.
    BlackHole::DestroyPaneNow(AgreementDialogPane::GetInstance());
    BlackHole::DestroyPaneNow(MainMenuPane::GetInstance());
    harness->RunPasses(1);
  }
}

TEST_F(TerminalTest, AGreetingInsideTheResetHandsOverDuringConstruction) {
  // Makes the greeting arrive inside the reset that the constructor performs. The terminal
  // therefore hands over before `new` returns. With `networkFlag` set, the network start must then
  // be skipped.
  GreetOnReset();
  config->networkFlag = 1;
  auto* term = new TerminalPane;
  EXPECT_TRUE(term->HasHandedOver());
  EXPECT_EQ(TerminalPane::GetInstance(), nullptr);
  EXPECT_NE(MainMenuPane::GetInstance(), nullptr);
  // Nothing of the network path ran on the terminal that had gone.
  EXPECT_EQ(TextOf(term), "Server Connected Mode\n");
  // The pane now belongs to the bin. After this pass `term` points at freed memory.
  harness->RunPasses(1);  // the bin deletes it
}

// The network link answers from later main-loop passes: the terminal shows
// its lines as the answers come, and a terminal gone by then hears nothing.
TEST_F(TerminalTest, TheNetworkPathGoesOnFromTheLinksLaterAnswers) {
  // Disconnected link with held answers: construction prints only the waiting line and opens
  // nothing.
  config->networkFlag = 1;
  link.connected = false;
  link.deferAnswers = true;
  auto* term = new TerminalPane;
  const std::string waiting = TextOf(term);
  EXPECT_NE(waiting.find("Waiting reply from server...\n"), std::string::npos);
  EXPECT_EQ(Opens(), 0);
  // The first answer is a failed connect. It prints the retry line and makes exactly one open.
  link.GiveAnswers();
  EXPECT_EQ(TextOf(term), waiting + "Can't connect retry... \n");
  EXPECT_EQ(Opens(), 1);
  // The second failure prints the final line. No further request is left waiting.
  link.GiveAnswers();
  EXPECT_EQ(TextOf(term), waiting + "Can't connect retry... \nConnection Failed...\n");
  EXPECT_TRUE(link.heldAnswers.empty());

  // A fresh terminal leaves one answer held. Destroying it before that answer arrives must leave
  // the callback harmless: no new open, and no freed memory touched.
  BlackHole::DestroyPaneNow(term);
  term = new TerminalPane;
  ASSERT_EQ(link.heldAnswers.size(), 1u);
  BlackHole::DestroyPaneNow(term);
  link.GiveAnswers();  // ASan watches
  EXPECT_EQ(Opens(), 1) << "no second try for a terminal that has gone";
  // Answers go back to immediate before the last pass, so nothing stays held at teardown.
  link.deferAnswers = false;
  harness->RunPasses(1);
}

// Compares the exact reply bytes and the visible text for each input. A DO for option 0x18 gets a
// 13-byte reply naming "dumb". A DO for 0x01 or 0x00 gets the 0xFC refusal with the same option
// byte. ESC with `[` or `(` also swallows one more byte: "\x1b[23;49H" keeps "3;49H". ESC with any
// other byte swallows only that byte. Tab, line feed and bell are dropped, while a carriage return
// stays.
TEST_F(TerminalTest, TelnetAndEscapeSequencesAnswerExactlyAndShowOnlyText) {
  struct Case {
    std::string in;
    std::string wire;
    std::string text;
  };
  const Case cases[] = {
      {std::string("\xff\xfd\x18", 3),
       std::string("\xff\xfb\x18\xff\xfa\x18\x00"
                   "dumb\xff\xf0",
                   13),
       ""},
      {std::string("\xff\xfd\x01", 3), std::string("\xff\xfc\x01", 3), ""},
      {std::string("\xff\xfd\x00", 3), std::string("\xff\xfc\x00", 3), ""},
      // After IAC and anything but DO the next byte is text again.
      {std::string("\xff\xfb\x01"
                   "A",
                   4),
       "",
       "\x01"
       "A"},
      {"\x1b(Bx", "", "x"},
      {"\x1b[23;49H", "", "3;49H"},
      {"\x1bZok", "", "ok"},
      {"a\tb\nc\x07"
       "d",
       "", "abcd"},
      {"line\r\nnext", "", "line\rnext"},
      // Sequences cut off by the end of the data wait for the next bytes.
      {"\x1b", "", ""},
      {"\xff", "", ""},
      {std::string("\xff\xfd", 2), "", ""},
  };
  for (const Case& c : cases) {
    TerminalPane* term = Open();
    Deliver(c.in);
    // PrintToString makes a failing input's control bytes readable.
    EXPECT_EQ(link.wire, c.wire) << testing::PrintToString(c.in);
    EXPECT_EQ(TextOf(term), c.text) << testing::PrintToString(c.in);
    BlackHole::DestroyPaneNow(term);
  }
}

TEST_F(TerminalTest, BackspaceTakesAWholeDoubleByteCharacter) {
  // With the Korean code page, 0xB0 0xA1 is one character. The backspace removes both bytes,
  // giving "ab" rather than "ab\xb0".
  plat::SetActiveCodePage(plat::kCodePageKorean);
  TerminalPane* term = Open();
  Deliver("ab\xb0\xa1");
  Deliver("\x08");
  EXPECT_EQ(TextOf(term), "ab");
}

// The same cue as the sequence test answers only after a dial. The click opens port 3 at 57600 and
// dials entry 2. The first cue then gets `freeWord` plus "\n\r", and the second gets nothing more.
TEST_F(TerminalTest, TheAutomaticLogInAnswersTheCueOnceAfterADial) {
  std::snprintf(config->freeWord, sizeof config->freeWord, "%s", "secret");
  config->connectionPort = 3;
  config->selectedDial = 2;
  std::snprintf(config->dialNumbers[2], sizeof config->dialNumbers[2], "%s", "01430");
  TerminalPane* term = Open();
  Deliver("\x1b[23;49H");  // not armed yet
  EXPECT_EQ(link.wire, "");
  Click(TerminalPane::GetLooks().connectRect);
  EXPECT_EQ(link.calls, (std::vector<std::string>{"open 3 57600", "text ATDT", "text 01430", "text \n\r"}));
  EXPECT_TRUE(term->IsAutoLoginArmed());
  // Clears the wire so the check below sees only what the cue produces.
  link.wire.clear();
  Deliver("\x1b[23;49H");
  EXPECT_EQ(link.wire, "secret\n\r");
  Deliver("\x1b[23;49H");
  EXPECT_EQ(link.wire, "secret\n\r");
}

TEST_F(TerminalTest, VersionFileDecidesTheReportedVersion) {
  // `big` is 18 bytes of fields plus 1982 filler, 2000 in all, with the numbers at the front.
  // `late` puts 1030 blanks before the numbers, so they lie past what the terminal reads.
  const std::string big = "dt : 575\npg : 570\n" + std::string(1982, 'x');
  const std::string late = std::string(1030, ' ') + "dt : 590\npg : 570\n";
  struct Case {
    const char* name;
    std::string file;  // "-" for none
    const char* packet;
    int32_t reported;
  };
  // The packet carries the dt value only when pg matches the program. 580 is 0x0244, giving "00 02
  // 44", and 575 is 0x023F. "other program" sends zeros yet still reports 580. Missing, unreadable
  // and too-large values fall back to 570.
  const Case cases[] = {
      {"newer data", "dt : 580\npg : 570\n", "00 02 44 4c 4b", 580},
      {"other program", "dt : 580\npg : 560\n", "00 00 00 4c 4b", 580},
      {"missing", "-", "00 02 3a 4c 4b", 570},
      {"2,000 bytes", big, "00 02 3f 4c 4b", 575},
      {"numbers past the read", late, "00 02 3a 4c 4b", 570},
      {"no text", "hello", "00 02 3a 4c 4b", 570},
      {"too large", "dt : 99999999\npg : 570\n", "00 02 3a 4c 4b", 570},
  };
  for (const Case& c : cases) {
    // The third argument marks the entry as absent when the file is "-".
    SetAdvEntry("Version.nfo", c.file, c.file == "-");
    Open();
    Deliver(std::string("\x1bS ", 3));
    // `sent[0]` is the service name and `sent[1]` is the version packet.
    ASSERT_EQ(link.sent.size(), 2u) << c.name;
    EXPECT_EQ(Hex(link.sent[1]), c.packet) << c.name;
    EXPECT_EQ(ReportedVersion, c.reported) << c.name;
    EXPECT_EQ(ProgramVersion, 570) << c.name;
    BlackHole::DestroyPaneNow(AgreementDialogPane::GetInstance());
    BlackHole::DestroyPaneNow(MainMenuPane::GetInstance());
    harness->RunPasses(1);
  }
}

TEST_F(TerminalTest, TheAnnouncementLosesItsCarriageReturnsButNotATrailByte) {
  plat::SetActiveCodePage(plat::kCodePageKorean);
  // The 12 input bytes become 10: each CR LF pair loses its CR. The final 0x0D is the trail byte
  // of 0xB0, so it stays.
  SetAdvEntry("announce.txt", std::string("one\r\ntwo\r\n\xb0\x0d", 12));
  Open();
  Deliver(std::string("\x1bS ", 3));
  ASSERT_NE(AgreementDialogPane::GetInstance(), nullptr);
  EXPECT_EQ(AgreementDialogPane::GetInstance()->Editor()->GetString(), std::string("one\ntwo\n\xb0\x0d", 10));

  BlackHole::DestroyPaneNow(AgreementDialogPane::GetInstance());
  BlackHole::DestroyPaneNow(MainMenuPane::GetInstance());
  // Without announce.txt, no dialog opens and the menu stands alone.
  SetAdvEntry("announce.txt", "", true);
  Open();
  Deliver(std::string("\x1bS ", 3));
  EXPECT_EQ(AgreementDialogPane::GetInstance(), nullptr);
  EXPECT_NE(MainMenuPane::GetInstance(), nullptr);
}

TEST_F(TerminalTest, ConnectDialsOnlyOnAReleaseOverIt) {
  // Pressing on Connect and then dragging off turns the light off. A release elsewhere dials
  // nothing and leaves no button pressed or lit.
  TerminalPane* term = Open();
  const Rect r = TerminalPane::GetLooks().connectRect;
  harness->MouseMove(r.top + 2, r.left + 2);
  EXPECT_TRUE(term->IsConnectLit());
  harness->MouseDown(r.top + 2, r.left + 2);
  harness->MouseMove(300, 300);
  EXPECT_FALSE(term->IsConnectLit());
  harness->MouseUp(300, 300);
  EXPECT_EQ(Opens(), 0);
  EXPECT_FALSE(term->IsSetupPressed() || term->IsConnectLit() || term->IsExitLit());
}

TEST_F(TerminalTest, NetworkConnectsWithinThreeSecondsAreIgnoredEvenNearClockZero) {
  struct Case {
    uint32_t gap;
    int opens;
  };
  for (const Case& c : {Case{1000, 1}, Case{3500, 2}}) {
    // The clock starts at 0 and the last connect starts at `0u - 3000u`. Unsigned subtraction
    // makes the first click's gap exactly 3000, so it dials. A second click 1000 ms later is
    // ignored (one open); 3500 ms later it dials again (two opens).
    plat::UseFakeClock(0);
    TerminalPane* term = Open();
    EXPECT_EQ(term->LastConnectTime(), 0u - 3000u);
    Click(TerminalPane::GetLooks().connectRect);
    plat::AdvanceFakeClock(c.gap);
    Click(TerminalPane::GetLooks().connectRect);
    EXPECT_EQ(Opens(), c.opens) << c.gap;
    BlackHole::DestroyPaneNow(term);
  }
}

// Edition 0 on a modem port shows "MODEM COMn" and the speed right-aligned in six places, then the
// selected dial's name and number. Port 5 shows network text, a dashed speed and "DirectConnect".
// Editions 1 and 15 leave every line empty.
TEST_F(TerminalTest, StatusLinesFollowPortSpeedEntryAndKeyboard) {
  std::snprintf(config->dialNames[1], sizeof config->dialNames[1], "%s", "North");
  std::snprintf(config->dialNumbers[1], sizeof config->dialNumbers[1], "%s", "01420");
  config->selectedDial = 1;
  struct Case {
    int32_t edition;
    int8_t port;
    uint32_t speed;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {0, 5, 57600, {"English", "PPP or LAN", " ---- ", "", "DirectConnect", ""}},
      {0, 1, 57600, {"English", "MODEM COM1", " 57600", "North", "01420", ""}},
      {0, 4, 9600, {"English", "MODEM COM4", "  9600", "North", "01420", ""}},
      {1, 5, 57600, {"", "", "", "", "", ""}},
      {15, 2, 9600, {"", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SetEditionCode(c.edition);
    config->connectionPort = c.port;
    config->lineSpeed = c.speed;
    TerminalPane* term = Open();
    for (int i = 0; i < TerminalPane::kStatusLines; ++i) {
      std::string expected = c.lines[i];
      // The two message lines come from the message table.
      if (c.edition == 0 && i == TerminalPane::kHelpLine) expected = Language::GetMessage(27);
      if (c.edition == 0 && c.port == 5 && i == TerminalPane::kEntryNameLine) expected = Language::GetMessage(26);
      EXPECT_EQ(term->Line(i)->GetKeptText(), expected) << c.edition << " " << int(c.port) << " line " << i;
    }
    BlackHole::DestroyPaneNow(term);
  }
  // Each keyboard change is followed by a key, so the pane has an event to update on. Enter, key
  // 13, sends a lone CR.
  SetEditionCode(0);
  TerminalPane* term = Open();
  keyboard->SetHangulMode(1);
  harness->Key(' ');
  EXPECT_EQ(term->Line(TerminalPane::kKeyboardLine)->GetKeptText(), "Han 2Bul");
  keyboard->SetLayout(1);
  harness->Key(' ');
  EXPECT_EQ(term->Line(TerminalPane::kKeyboardLine)->GetKeptText(), "Han 3Bul");
  harness->Key(13);
  EXPECT_EQ(link.wire, "\r");
}

TEST_F(TerminalTest, TheEnglishEditionDrawsOnlyItsPanes) {
  // Samples the pixel at (20, 600) after a full frame in each edition. In the English edition that
  // pixel differs from the Korean one, and matches the one at (300, 2).
  TerminalPane* korean = Open();
  harness->RunFrame();
  const uint16_t drawn = PaneHarness::PanePixel(korean, 20, 600);
  BlackHole::DestroyPaneNow(korean);
  SetEditionCode(1);
  TerminalPane* english = Open();
  harness->RunFrame();
  EXPECT_NE(PaneHarness::PanePixel(english, 20, 600), drawn);
  EXPECT_EQ(PaneHarness::PanePixel(english, 20, 600), PaneHarness::PanePixel(english, 300, 2));
}

TEST_F(TerminalTest, ExitEndsTheProgram) {
  // Exit calls the quit hook once and takes the terminal out of the tree.
  TerminalPane* term = Open();
  Click(TerminalPane::GetLooks().exitRect);
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(term->IsInTree());
}

// Random streams biased towards the bytes that steer the state machine;
// every stream ends in a live terminal or a clean hand-over.
TEST_F(TerminalTest, RandomByteStreamsNeverBreakTheTerminal) {
  // The fixed seed makes every run feed the same streams.
  std::mt19937 random(57);
  const uint8_t steering[] = {0x1B, 0xFF, 0xFD, 0xFB, 0x18, 0x00, 0x08, '[', '(', 'S', 'C', '\r', '\n', 0xB0};
  TerminalPane* term = Open();
  int handOvers = 0;
  // 400 streams of 0 to 47 bytes each. About a third of the bytes are drawn from the steering set.
  for (int round = 0; round < 400; ++round) {
    std::string bytes(random() % 48, '\0');
    for (char& b : bytes)
      b = static_cast<char>(random() % 3 == 0 ? steering[random() % sizeof steering] : random() % 256);
    // Most hand-overs would end the run early: let one stream in forty through.
    if (round % 40 != 39)
      for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == '\x1b' && (bytes[i + 1] == 'S' || bytes[i + 1] == 'C')) bytes[i + 1] = 'x';
    // Bytes go straight to `Feed`, bypassing the fixture's delivery.
    term->Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // After a hand-over, the dialog and menu are cleared and a fresh terminal takes the next
    // stream.
    if (term->HasHandedOver()) {
      ++handOvers;
      BlackHole::DestroyPaneNow(AgreementDialogPane::GetInstance());
      BlackHole::DestroyPaneNow(MainMenuPane::GetInstance());
      harness->RunPasses(1);
      term = Open();
    }
    // However the bytes fall, the text never grows past `kMaxTextBytes`.
    ASSERT_LE(term->Text()->GetTextLength(), TerminalPane::kMaxTextBytes);
  }
  RecordProperty("handOvers", handOvers);
}

}  // namespace
