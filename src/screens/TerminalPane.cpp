// The start terminal: construction, the byte state machine over what the
// link delivers, and the hand-over to the main menu.
#include "screens/TerminalPane.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/Edition.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "core/KeyboardMan.h"
#include "link/Socket.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditPane.h"
#include "panes/TextLinePane.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "screens/AgreementDialogPane.h"
#include "screens/ClientVersion.h"
#include "screens/Config.h"
#include "screens/LogoPane.h"
#include "screens/MainMenu.h"

const ClassInfo TerminalPane::classInfo(nullptr, &Pane::classInfo);
TerminalPane* TerminalPane::instance_ = nullptr;

namespace {
// Telnet bytes: IAC, DO, WONT and the terminal-type option.
constexpr uint8_t kTelnetIac = 0xFF;
constexpr uint8_t kTelnetDo = 0xFD;
constexpr uint8_t kTelnetWont = 0xFC;
constexpr uint8_t kTelnetTerminalType = 0x18;
// When a text run starts with these five bytes while auto login is armed and a free word is set,
// HandleTextRun sends the word.
constexpr char kTerminalAutoLoginCue[] = "3;49H";
constexpr size_t kTerminalAutoLoginCueLength = 5;
// Sent as exactly five bytes, without its terminating zero, right after the hand-over.
constexpr char kTerminalServiceName[] = "tovek";

// The bytes that end a text run and are handled one by one.
bool TerminalEndsRun(uint8_t b) {
  return b == 0x00 || b == 0x07 || b == 0x08 || b == 0x09 || b == 0x0A || b == 0x1B || b == 0xFF;
}

// Covers the whole 640×480 screen, in top, left, bottom, right order.
const Rect kTerminalFrame{0, 0, 480, 640};
}  // namespace

TerminalPane::TerminalPane() : Pane(0, 0) {
  instance_ = this;
  for (int i = 0; i < kStatusLines; ++i) {
    lines_[i] = new TextLinePane(kStatusWidths[i], kStatusHeight, kStatusTextColour);
    lines_[i]->SetBackColour(TextLinePane::kBackColour);
  }
  LoadLooks();
  const Looks& looks = GetLooks();

  state_ = kText;
  Socket* link = Socket::GetLink();
  // Raw byte delivery stays on until HandOver turns it off.
  if (link) link->DoGetRawBytes(true);

  ScreenPane* root = ScreenPane::GetInstance();
  Attach(kTerminalFrame, nullptr, root);
  RegisterInput(nullptr, root);

  const Rect& main = looks.mainRect;
  // A zero or negative size from the looks becomes 1, so the text pane always gets a positive
  // size.
  const int32_t w = main.right - main.left > 0 ? main.right - main.left : 1;
  const int32_t h = main.bottom - main.top > 0 ? main.bottom - main.top : 1;
  text_ = new TextEditPane(w, h, w, h, kTextColour, kTextBackColour, 0, 1, 0);
  // The text pane hangs from the screen root, not from this pane, so HandOver and the destructor
  // detach it separately.
  text_->Attach(main, nullptr, root);
  text_->SetMaxLines(kMaxLines);
  text_->SetMaxLength(kMaxTextBytes);

  for (int i = 0; i < kStatusLines; ++i) lines_[i]->Attach(looks.lineRects[i], nullptr, this);

  if (KeyboardMan* keyboard = KeyboardMan::Instance()) keyboard->SetHangulMode(0);

  setupPressed_ = connectLit_ = exitLit_ = 0;
  autoLogin_ = 0;
  // Unsigned on purpose: the first Connect is never within the pause, even
  // right after the clock started.
  lastConnect_ = plat::TickCount() - kConnectPause;

  // On an open local link the greeting arrives inside this call and the
  // hand-over may run here; what follows does nothing on a terminal that
  // has handed over.
  if (link) link->ResetConnection();
  if (handedOver_) return;

  Config* config = Config::Instance();
  // Without a Config or network flag the terminal shows its status and opens the line, and never
  // prints the connect messages.
  if (!config || config->networkFlag == 0) {
    ShowStatus();
    OpenLine();
    return;
  }
  char line[64];
  // The address is printed as four decimal octets and the port, such as " 10, 0, 0, 1 : 2000".
  std::snprintf(line, sizeof line, " %d, %d, %d, %d : %d\n", config->serverAddress[0], config->serverAddress[1],
                config->serverAddress[2], config->serverAddress[3], config->serverPort);
  AppendText(line);
  AppendText("Trying to connect...\n");
  AppendText("Waiting reply from server...\n");
  if (GetEditionCode() == 2) AppendText("Pellan Version...\n");
  if (!link) return;
  // The network link answers once it has connected and logged in, from a
  // later pass of the main loop: the terminal goes on from the answer and
  // keeps drawing meanwhile.
  LiveRef<TerminalPane> self(this);
  // The LiveRef makes the answer do nothing once the terminal is gone.
  link->AskConnected([self](bool connected) {
    if (TerminalPane* terminal = self.Get()) terminal->OnFirstAnswer(connected);
  });
}

void TerminalPane::OnFirstAnswer(bool connected) {
  Socket* link = Socket::GetLink();
  const Config* config = Config::Instance();
  // Acts only on a failed first answer. It reopens the port once with the configured port and
  // speed, and reports failure only if that answer fails too.
  if (handedOver_ || connected || !link || !config) return;
  AppendText("Can't connect retry... \n");
  link->OpenPort(config->connectionPort, config->lineSpeed);
  if (handedOver_) return;
  LiveRef<TerminalPane> self(this);
  link->AskConnected([self](bool again) {
    TerminalPane* terminal = self.Get();
    if (terminal && !terminal->handedOver_ && !again) terminal->AppendText("Connection Failed...\n");
  });
}

TerminalPane::~TerminalPane() {
  UnregisterInput();
  // Panes are shut down before any is deleted. instance_ is cleared only if it still points here,
  // since HandOver may already have cleared it.
  for (TextLinePane* line : lines_)
    if (line) line->Shutdown();
  if (text_) {
    text_->Shutdown();
    delete text_;
    text_ = nullptr;
  }
  for (TextLinePane*& line : lines_) {
    delete line;
    line = nullptr;
  }
  if (instance_ == this) instance_ = nullptr;
}

void TerminalPane::AppendText(const char* text) {
  // After the hand-over nothing more is appended.
  if (text_ && !handedOver_) text_->InsertText(text);
}

bool TerminalPane::HandlePacket(Event& event) {
  // Every packet is swallowed, but only buffers with notice 0 are fed.
  if (event.buffer && event.length > 0 && event.notice == 0) Feed(event.buffer, static_cast<size_t>(event.length));
  return true;
}

bool TerminalPane::Feed(const uint8_t* bytes, size_t count) {
  // Returns false once the terminal has handed over, and on the byte that triggers the hand-over.
  // Any remaining bytes in that buffer are not read.
  if (handedOver_ || !bytes) return !handedOver_;
  Socket* link = Socket::GetLink();
  size_t i = 0;
  while (i < count) {
    const uint8_t b = bytes[i];
    switch (state_) {
      // Ordinary bytes are passed on as one run. The bytes 0x00, 0x07, 0x09 and 0x0A end a run and
      // are dropped.
      case kText:
        if (b == 0x08) {
          if (text_) text_->DeleteBackward();
        } else if (b == 0x1B) {
          state_ = kEscape;
        } else if (b == kTelnetIac) {
          state_ = kTelnetCommand;
        } else if (!TerminalEndsRun(b)) {
          size_t end = i + 1;
          while (end < count && !TerminalEndsRun(bytes[end])) ++end;
          bool stop = false;
          HandleTextRun(bytes + i, end - i, &stop);
          if (stop) return true;
          i = end;
          continue;
        }
        break;
      case kEscape:
        if (b == '[') {
          // The next byte is taken as the escape's final byte.
        } else if (b == '(' || b == ')' || b == '*' || b == '+') {
          state_ = kDesignation;
        } else if (b == 'S' || b == 'C') {
          if (link) link->SetServerMode(b == 'S');
          AppendText(b == 'S' ? "Server Connected Mode\n" : "Coneected Server Mode\n");
          state_ = kServerMode;
        } else {
          state_ = kText;
        }
        break;
      case kDesignation:
        state_ = kText;
        break;
      case kTelnetCommand:
        // Only IAC DO goes on to read an option. Any other command byte is dropped along with the
        // IAC.
        state_ = b == kTelnetDo ? kTelnetOption : kText;
        break;
      case kTelnetOption:
        if (link) {
          // DO TERMINAL-TYPE is answered with the terminal type, and any other option is refused
          // with WONT.
          if (b == kTelnetTerminalType) {
            SendTerminalType(link);
          } else {
            // The option byte goes on its own: a text stops at a zero byte.
            const char wont[] = {static_cast<char>(kTelnetIac), static_cast<char>(kTelnetWont), 0};
            link->SendText(wont);
            link->SendByte(b);
          }
        }
        state_ = kText;
        break;
      case kServerMode:
        HandOver();
        return false;
      default:
        state_ = kText;
        break;
    }
    ++i;
  }
  return true;
}

void TerminalPane::HandleTextRun(const uint8_t* run, size_t count, bool* stop) {
  if (text_) {
    // Selecting at 32767 puts the insertion at the end. The run is capped to the int16 range the
    // pane takes.
    text_->SetSelection(32767, 32767);
    const int16_t n = static_cast<int16_t>(count > 32767 ? 32767 : count);
    text_->InsertStyledText(run, n, nullptr, nullptr);
  }
  // A fatal error raised while inserting stops the feed, and Feed still returns true.
  if (GetFatalError()) {
    *stop = true;
    return;
  }
  Config* config = Config::Instance();
  const bool hasWord = config && config->freeWord[0] != 0;
  // Once armed, auto login waits across runs until one starts with the cue. It is disarmed at once
  // when no free word is set.
  if (hasWord && autoLogin_ == 1) {
    if (count >= kTerminalAutoLoginCueLength &&
        std::memcmp(run, kTerminalAutoLoginCue, kTerminalAutoLoginCueLength) == 0) {
      if (Socket* link = Socket::GetLink()) {
        // strnlen bounds the word to the array, so a free word that fills the array without a zero
        // terminator is still read safely.
        std::string word(config->freeWord, strnlen(config->freeWord, sizeof config->freeWord));
        word += "\n\r";
        link->SendText(word.c_str());
      }
      autoLogin_ = 0;
    }
  } else {
    autoLogin_ = 0;
  }
}

void TerminalPane::SendTerminalType(Socket* link) {
  const char will[] = {static_cast<char>(0xFF),
                       static_cast<char>(0xFB),
                       0x18,
                       static_cast<char>(0xFF),
                       static_cast<char>(0xFA),
                       0x18,
                       0};
  // Sends WILL and SB TERMINAL-TYPE. The IS byte (zero) follows on its own because SendText stops
  // at a zero byte, then "dumb" and IAC SE.
  link->SendText(will);
  link->SendByte(0x00);
  const char dumb[] = {'d', 'u', 'm', 'b', static_cast<char>(0xFF), static_cast<char>(0xF0), 0};
  link->SendText(dumb);
}

namespace {
// The announcement without its carriage returns; a 0x0D that is the trail
// byte of a double-byte character stays.
std::string TerminalCleanAnnouncement(const uint8_t* data, size_t size) {
  // A lead byte followed by a non-zero byte is copied as a pair, and a zero byte ends the text.
  // For example, "A\r\nB" becomes "A\nB".
  std::string out;
  out.reserve(size);
  const int codePage = plat::ActiveCodePage();
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = data[i];
    if (b == 0) break;
    if (plat::IsLeadByte(codePage, b) && i + 1 < size && data[i + 1] != 0) {
      out.push_back(static_cast<char>(b));
      out.push_back(static_cast<char>(data[++i]));
      continue;
    }
    if (b != 0x0D) out.push_back(static_cast<char>(b));
  }
  return out;
}
}  // namespace

void TerminalPane::HandOver() {
  // The hand-over is marked first so AppendText and Feed stop. Then the panes leave the display
  // and the dispatcher, and raw bytes are turned off before the menu opens.
  handedOver_ = true;
  if (instance_ == this) instance_ = nullptr;
  for (TextLinePane* line : lines_)
    if (line) line->Detach();
  if (text_) text_->Detach();
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->RemoveHandler(this);
  if (Screen* s = Screen::GetInstance()) s->RemovePane(this);

  Socket* link = Socket::GetLink();
  if (link) link->DoGetRawBytes(false);

  // Keeps this pane for the rest of the hand-over even if the menu's
  // constructor throws something away.
  MainMenuPane* menuPane = OpenMainMenu();
  if (!menuPane) {
    // Without a menu the terminal is thrown away and nothing is sent.
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
    return;
  }

  if (FastFile* adv = GetAdvArchive()) {
    uint32_t size = 0;
    if (const uint8_t* data = adv->FindEntryData("announce.txt", &size)) {
      const std::string text = TerminalCleanAnnouncement(data, size);
      new AgreementDialogPane(text.c_str(), menuPane);
    }
  }

  // The Japanese edition shows one logo, only while drawing is not suspended.
  if (IsJapaneseEdition()) {
    ScreenPane* root = ScreenPane::GetInstance();
    if (root && !root->IsDrawingSuspended() && !LogoPane::GetInstance()) new LogoPane;
  }

  if (link) link->SendPacket(reinterpret_cast<const uint8_t*>(kTerminalServiceName), 5);

  // The version comes from the edition and may be adjusted by Version.nfo, read up to
  // kMaxVersionFileBytes. It is sent as two bytes, high byte first, so 0x0123 gives 0x01 0x23.
  ProgramVersion = ProgramVersionOfEdition(GetEditionCode());
  ReportedVersion = ProgramVersion;
  VersionFileText file;
  bool hasFile = false;
  if (FastFile* adv = GetAdvArchive()) {
    uint32_t size = 0;
    if (const uint8_t* data = adv->FindEntryData("Version.nfo", &size)) {
      const size_t n = size > static_cast<uint32_t>(kMaxVersionFileBytes) ? kMaxVersionFileBytes : size;
      file = ScanVersionFile(data, n);
      hasFile = true;
    }
  }
  const int32_t sent = VersionToReport(ProgramVersion, hasFile ? &file : nullptr, &ReportedVersion);
  const uint8_t packet[5] = {kVersionOpcode, static_cast<uint8_t>((sent >> 8) & 0xFF),
                             static_cast<uint8_t>(sent & 0xFF), 0x4C, 0x4B};
  if (link) link->SendPacket(packet, 5);

  // The pane is thrown away last, after every use of its members.
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}
