// The start terminal's face and hands: its layout and pictures, the Setup,
// Connect and Exit buttons, dialing, the keys that go to the line and the
// status lines.
#include <cstdio>
#include <cstring>

#include "core/ArchiveCaches.h"
#include "core/Edition.h"
#include "core/Event.h"
#include "core/FastFile.h"
#include "core/KeyboardMan.h"
#include "core/Language.h"
#include "core/Preference.h"
#include "core/memoryman.h"
#include "display/pcxutil.h"
#include "link/Socket.h"
#include "panes/GUI.h"
#include "panes/TextEditPane.h"
#include "panes/TextLinePane.h"
#include "platform/Clock.h"
#include "screens/Config.h"
#include "screens/StartScreenHooks.h"
#include "screens/TerminalPane.h"

namespace {
// Shared by every terminal. LoadLooks fills it, the archive cache's first callback resets it, and
// its pictures point into the archive's pixels rather than owning them.
TerminalPane::Looks g_terminalLooks;

// Read again by every terminal made.
QV_ARCHIVE_CACHE(
    "terminal's pictures", [] { g_terminalLooks = TerminalPane::Looks{}; },
    [] {
      // This callback is true while any of the seven pictures has pixels. The rectangles are not
      // checked, so a layout with no images counts as empty even when it places controls.
      const TerminalPane::Looks& l = g_terminalLooks;
      return l.background.pBaseAddr || l.setup[0].pBaseAddr || l.setup[1].pBaseAddr || l.connect[0].pBaseAddr ||
             l.connect[1].pBaseAddr || l.exit[0].pBaseAddr || l.exit[1].pBaseAddr;
    });

// The corner picture, decoded once per process.
struct TerminalCorner {
  // Set before the first decode attempt, so a missing or undecodable picture is not looked for
  // again on every Draw. ReleaseCornerPicture clears it so the next Draw tries again.
  bool tried = false;
  uint16_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};
TerminalCorner g_terminalCorner;

// One layout control name per status line, in StatusLine order. LoadLooks pairs entry i with
// lineRects[i].
constexpr const char* kTerminalLineNames[TerminalPane::kStatusLines] = {"Hangul", "Port", "Speed",
                                                                        "Tel",    "Num",  "Help"};
// The corner picture's top-left in pane coordinates. DrawCorner adds the decoded height and width
// to get the destination.
constexpr int32_t kTerminalCornerTop = 15;
constexpr int32_t kTerminalCornerLeft = 589;

// The rectangle is half-open: bottom and right are outside. An empty rectangle {0,0,0,0} holds no
// point (v=0 fails 0 < 0), so a control missing from the layout can never be hit or lit.
bool TerminalInside(const Rect& r, int32_t v, int32_t h) {
  return v >= r.top && v < r.bottom && h >= r.left && h < r.right;
}

// A control's rectangle, or an empty one when the layout lacks it.
Rect TerminalControlRect(GUI* gui, const char* name) {
  // Without a GUI, or without the named control, the result stays all zeros.
  Rect r{0, 0, 0, 0};
  if (gui && gui->HasControl(name)) gui->GetControlRect(&r, name);
  return r;
}

// The pictures borrow the archive's pixels: never freed.
void TerminalControlImage(GUI* gui, const char* name, int32_t index, PixMap* out) {
  *out = PixMap{};
  if (gui && gui->HasControl(name)) gui->LoadControlImage(index, out, name);
}

// Draws a picture at its own bounds moved by the corner of a rectangle.
void TerminalDrawAt(Canvas* canvas, const PixMap& image, const Rect& at, int32_t mode) {
  // Missing pictures are skipped, so a layout without a button image simply draws nothing there.
  if (!image.pBaseAddr) return;
  const Rect& b = image.bounds;
  // Rects run top, left, bottom, right. Bounds {0,0,20,40} placed at a rect whose corner is
  // {100,200} give a destination of {100,200,120,240}.
  const Rect dst{b.top + at.top, b.left + at.left, b.bottom + at.top, b.right + at.left};
  canvas->DrawPixMap(&image, &b, &dst, mode, 0);
}

// On these editions Draw and ShowStatus return at once: no background, buttons, corner picture or
// status text.
bool TerminalHidesFace() { return IsEnglishEdition() || IsSingaporeEdition(); }
}  // namespace

const TerminalPane::Looks& TerminalPane::GetLooks() { return g_terminalLooks; }

// The whole record is reset, including tried, so a later Draw decodes the picture again.
void TerminalPane::ReleaseCornerPicture() {
  if (g_terminalCorner.pixels) MemoryMan::Free(g_terminalCorner.pixels);
  g_terminalCorner = TerminalCorner{};
}

void TerminalPane::LoadLooks() {
  GUI* gui = GUI::GetInstance();
  // If the layout does not load, gui becomes null and every helper returns empty pictures and
  // rectangles. The terminal then still takes text and keys but shows no face and has no hittable
  // buttons.
  if (!gui || !gui->LoadLayout("lterm.txt")) gui = nullptr;
  Looks& l = g_terminalLooks;
  TerminalControlImage(gui, "Noname", 0, &l.background);
  const char* names[3] = {"Setup", "Connect", "Exit"};
  // Each entry points at a two-picture array. Index 0 is drawn normally and index 1 while the
  // matching pressed or lit flag is set.
  PixMap* images[3] = {l.setup, l.connect, l.exit};
  Rect* rects[3] = {&l.setupRect, &l.connectRect, &l.exitRect};
  for (int i = 0; i < 3; ++i) {
    TerminalControlImage(gui, names[i], 0, &images[i][0]);
    TerminalControlImage(gui, names[i], 1, &images[i][1]);
    *rects[i] = TerminalControlRect(gui, names[i]);
  }
  for (int i = 0; i < kStatusLines; ++i) l.lineRects[i] = TerminalControlRect(gui, kTerminalLineNames[i]);
  l.mainRect = TerminalControlRect(gui, "Main");
}

// Hover lights Connect and Exit, invalidating only a rectangle whose lit state changed. A press
// sets the button's flag. A release clears every flag and runs the action of the button under the
// pointer, whichever one was pressed.
bool TerminalPane::OnMouseEvent(Event& event) {
  const Looks& l = g_terminalLooks;
  const int32_t v = event.v, h = event.h;
  if (event.kind == kMouseMove) {
    const uint8_t connect = TerminalInside(l.connectRect, v, h) ? 1 : 0;
    const uint8_t exit = TerminalInside(l.exitRect, v, h) ? 1 : 0;
    if (connect != connectLit_) Invalidate(&l.connectRect);
    if (exit != exitLit_) Invalidate(&l.exitRect);
    connectLit_ = connect;
    exitLit_ = exit;
  } else if (event.kind == kLeftDown) {
    // connectLit_ and exitLit_ serve as both hover and pressed flags. A press on any button
    // returns here, before the text editor sees it.
    uint8_t* flags[3] = {&setupPressed_, &connectLit_, &exitLit_};
    const Rect* rects[3] = {&l.setupRect, &l.connectRect, &l.exitRect};
    for (int i = 0; i < 3; ++i) {
      if (TerminalInside(*rects[i], v, h)) {
        *flags[i] = 1;
        Invalidate(nullptr);
        return true;
      }
    }
  } else if (event.kind == kLeftUp) {
    setupPressed_ = connectLit_ = exitLit_ = 0;
    Invalidate(nullptr);
    if (TerminalInside(l.setupRect, v, h)) {
      // The set-up dialog opens through a hook. With no hook installed, the release is only
      // consumed.
      if (const auto& open = start_screens::GetHooks().openTerminalSetup) open(*this);
      return true;
    }
    if (TerminalInside(l.connectRect, v, h)) {
      Dial();
      return true;
    }
    if (TerminalInside(l.exitRect, v, h)) {
      Exit();
      return true;
    }
  }
  // Events that reach this point go to the editor while the terminal has not handed over: moves,
  // and presses or releases outside the buttons. The coordinates are shifted into the editor's
  // frame, then restored so the caller sees the originals.
  if (text_ && !handedOver_) {
    Rect frame;
    text_->GetFrame(&frame);
    event.v -= frame.top;
    event.h -= frame.left;
    text_->OnMouseEvent(event);
    event.v = v;
    event.h = h;
  }
  // Every mouse event counts as handled, whether or not it hit anything.
  return true;
}

void TerminalPane::Exit() {
  // The pane leaves the tree and stops taking input before the preference hook is emptied and the
  // quit hook runs.
  Detach();
  UnregisterInput();
  if (Preference* preference = g_preference) preference->EmptyHook();
  if (const auto& quit = start_screens::GetHooks().quit) quit();
}

void TerminalPane::Dial() {
  Config* config = Config::Instance();
  Socket* link = Socket::GetLink();
  if (!config || !link) return;
  const uint32_t now = plat::TickCount();
  // On the network port, a second dial within kConnectPause ticks is ignored. The unsigned
  // subtraction stays correct across a tick-counter wrap: lastConnect_=1000 and now=2500 give
  // 1500, which is under 3000, so the dial is dropped.
  if (config->connectionPort == kNetworkPort && now - lastConnect_ < kConnectPause) return;
  // Read before the call: on the local link the hand-over may run inside
  // it, and the values stay the configuration's.
  const int8_t port = config->connectionPort;
  link->OpenPort(port, config->lineSpeed);
  // Modem ports arm the auto-login and send a Hayes dial: ATDT, the selected number, then a line
  // end.
  if (port != kNetworkPort) {
    autoLogin_ = 1;
    link->SendText("ATDT");
    int entry = config->selectedDial;
    // An out-of-range selection is clamped, not rejected: -3 becomes entry 0, and
    // kDialEntryCount+2 becomes the last entry.
    if (entry < 0 || entry >= Config::kDialEntryCount) entry = entry < 0 ? 0 : Config::kDialEntryCount - 1;
    // The stored number fills its field with no promised terminator. The extra zeroed byte makes
    // the copy a terminated string.
    char number[Config::kDialTextSize + 1] = {};
    std::memcpy(number, config->dialNumbers[entry], Config::kDialTextSize);
    link->SendText(number);
    link->SendText("\n\r");
  }
  // Recorded for every port, though only the network port checks it.
  lastConnect_ = now;
}

void TerminalPane::QueueSetup(const TerminalSetupPane::Choices& choices) {
  // A second call before the timer fires overwrites these choices, so only the latest set is
  // applied.
  pendingSetup_ = choices;
  setupPending_ = true;
  SetTimer(kSetupTimer, 0);
}

bool TerminalPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  // Other timer ids are declined. The pending flag is cleared before Apply, so a repeated firing
  // applies nothing twice.
  if (id != kSetupTimer || !setupPending_) return false;
  setupPending_ = false;
  TerminalSetupPane::Apply(this, pendingSetup_);
  return true;
}

void TerminalPane::OpenLine() {
  Config* config = Config::Instance();
  Socket* link = Socket::GetLink();
  // Only modem ports are reopened. After opening, ATH hangs up any call still on the line.
  if (!config || !link || config->connectionPort == kNetworkPort) return;
  link->OpenPort(config->connectionPort, config->lineSpeed);
  link->SendText("ATH\n\r");
}

bool TerminalPane::OnKeyEvent(Event& event) {
  Socket* link = Socket::GetLink();
  if (event.kind == kText) {
    char text[Event::kTextCapacity] = {};
    // The typed length is clamped to 0..kMaxTextLength. The zero-filled buffer supplies the
    // terminator SendText needs.
    const int32_t n = event.length < 0 ? 0
                      : event.length > static_cast<int32_t>(Event::kMaxTextLength)
                          ? static_cast<int32_t>(Event::kMaxTextLength)
                          : event.length;
    std::memcpy(text, event.text, static_cast<size_t>(n));
    if (link) link->SendText(text);
  } else if (event.kind == kKeyDown) {
    // Return sends a bare carriage return. Key code 32 refreshes the status lines instead of going
    // to the line. Other key-downs are ignored.
    if (event.keyCode == 13) {
      if (link) link->SendText("\r");
    } else if (event.keyCode == 32) {
      ShowStatus();
    }
  }
  return true;
}

void TerminalPane::ShowStatus() {
  if (TerminalHidesFace()) return;
  Config* config = Config::Instance();
  KeyboardMan* keyboard = KeyboardMan::Instance();
  const char* keyboardText = "English";
  // A layout value of 0 is labelled 2Bul and any other value 3Bul. Latin mode, or a missing
  // keyboard manager, shows English.
  if (keyboard && !keyboard->IsLatinMode()) keyboardText = keyboard->GetLayout() == 0 ? "Han 2Bul" : "Han 3Bul";
  if (lines_[kKeyboardLine]) lines_[kKeyboardLine]->SetText(keyboardText);
  // Without a configuration the terminal is shown as on the network port.
  const int8_t port = config ? config->connectionPort : kNetworkPort;
  static const char* const kPortTexts[] = {"MODEM COM1", "MODEM COM2", "MODEM COM3", "MODEM COM4", "PPP or LAN"};
  char portText[24];
  // Ports 1 to 5 index the table from one. Any other value is printed masked to seven bits: port
  // -1 (0xFF) shows as PORT 127.
  if (port >= 1 && port <= 5) {
    std::snprintf(portText, sizeof portText, "%s", kPortTexts[port - 1]);
  } else {
    std::snprintf(portText, sizeof portText, "PORT %d", port & 0x7F);
  }
  if (lines_[kPortLine]) lines_[kPortLine]->SetText(portText);
  if (port == kNetworkPort) {
    lines_[kSpeedLine]->SetText(" ---- ");
    lines_[kEntryNameLine]->SetText(Language::GetMessage(kEntryNameMessage));
    lines_[kEntryNumberLine]->SetText("DirectConnect");
  } else {
    char speed[16];
    // The speed is right-aligned in five columns after a space: 9600 becomes "  9600".
    std::snprintf(speed, sizeof speed, " %5u", config ? config->lineSpeed : 0u);
    lines_[kSpeedLine]->SetText(speed);
    int entry = config ? config->selectedDial : 0;
    if (entry < 0) entry = 0;
    if (entry >= Config::kDialEntryCount) entry = Config::kDialEntryCount - 1;
    char name[Config::kDialTextSize + 1] = {}, number[Config::kDialTextSize + 1] = {};
    if (config) {
      std::memcpy(name, config->dialNames[entry], Config::kDialTextSize);
      std::memcpy(number, config->dialNumbers[entry], Config::kDialTextSize);
    }
    lines_[kEntryNameLine]->SetText(name);
    lines_[kEntryNumberLine]->SetText(number);
  }
  lines_[kHelpLine]->SetText(Language::GetMessage(kHelpMessage));
}

void TerminalPane::Draw() {
  if (TerminalHidesFace()) return;
  const Looks& l = g_terminalLooks;
  if (l.background.pBaseAddr) DrawPixMap(&l.background, &l.background.bounds, &l.background.bounds, 0, 0);
  // The set-up picture switches on the pressed flag, while Connect and Exit switch on their lit
  // flags.
  TerminalDrawAt(this, l.setup[setupPressed_ ? 1 : 0], l.setupRect, 0);
  TerminalDrawAt(this, l.connect[connectLit_ ? 1 : 0], l.connectRect, 1);
  TerminalDrawAt(this, l.exit[exitLit_ ? 1 : 0], l.exitRect, 1);
  DrawCorner();
}

void TerminalPane::DrawCorner() {
  TerminalCorner& c = g_terminalCorner;
  // The picture is decoded lazily from the national archive on the first Draw. A nonzero result
  // from DecodePcx16 counts as failure, and any buffer it left behind is freed.
  if (!c.tried) {
    c.tried = true;
    FastFile* national = GetNationalArchive();
    uint32_t size = 0;
    const uint8_t* data = national ? national->FindEntryData("addimg.pcx", &size) : nullptr;
    if (data && DecodePcx16(data, size, &c.pixels, &c.width, &c.height, 255, nullptr, nullptr) != 0) {
      if (c.pixels) MemoryMan::Free(c.pixels);
      c.pixels = nullptr;
    }
  }
  if (!c.pixels || c.width <= 0 || c.height <= 0) return;
  PixMap map;
  map.pBaseAddr = reinterpret_cast<uint8_t*>(c.pixels);
  // Each pixel is 16 bits, so a row takes two bytes per pixel: width 40 gives 80.
  map.rowBytes = 2 * c.width;
  map.bounds = Rect{0, 0, c.height, c.width};
  map.paletteId = -1;
  const Rect dst{kTerminalCornerTop, kTerminalCornerLeft, kTerminalCornerTop + c.height, kTerminalCornerLeft + c.width};
  // Drawing clips to the pane; the descriptor does not own the pixels.
  DrawPixMap(&map, &map.bounds, &dst, 1, 0);
}
