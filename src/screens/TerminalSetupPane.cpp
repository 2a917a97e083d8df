// The start terminal's set-up dialog.
#include "screens/TerminalSetupPane.h"

#include <cstdio>
#include <cstring>

#include "core/KeyboardMan.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "platform/CodePage.h"
#include "screens/TerminalPane.h"

const ClassInfo TerminalSetupPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {
// Rewritten by each dialog's constructor and read by Draw. The entry buttons keep pointers to its
// rectangles, so it must outlive them.
TerminalSetupPane::EntryLooks g_terminalSetupLooks;

// The order the Speed button cycles through. NextSpeed wraps from 57600 back to 9600.
constexpr uint32_t kTerminalSetupSpeeds[] = {9600, 14400, 19200, 28800, 38400, 57600};
// Indexed by port minus one after DialogPort, so the five labels cover ports 1 to 5.
constexpr const char* kTerminalSetupPortTexts[] = {" MODEM COM1", " MODEM COM2", " MODEM COM3", " MODEM COM4",
                                                   " PPP or LAN"};

// A 64-byte configuration field as a text of at most 63 bytes, never ending
// in half of a double-byte character.
std::string TerminalSetupFieldText(const char (&field)[Config::kDialTextSize]) {
  // The loop walks whole characters. A lead byte takes two bytes only when its trail byte lies
  // within the text; a lead byte in the last position counts as one. With a limit of 63, a lead
  // byte at offset 62 needs 64 bytes, so the cut stays at 62.
  size_t n = strnlen(field, sizeof field);
  const size_t limit = static_cast<size_t>(TerminalSetupPane::kDialTextBytes);
  size_t cut = 0;
  for (size_t i = 0; i < n && i < limit;) {
    const size_t step = plat::IsLeadByte(field[i]) && i + 1 < n ? 2 : 1;
    if (i + step > limit) break;
    i += step;
    cut = i;
  }
  return std::string(field, cut);
}

Rect TerminalSetupControlRect(GUI* gui, const char* name) {
  Rect r{0, 0, 0, 0};
  if (gui->HasControl(name)) gui->GetControlRect(&r, name);
  return r;
}

// A layout control's rectangle and first two colours; an empty rectangle
// when the layout lacks it.
Rect TerminalSetupRectAndColours(GUI* gui, const char* name, int32_t* colour0, int32_t* colour1) {
  *colour0 = 0;
  *colour1 = 255;
  // Missing controls keep colours 0 and 255. Otherwise the rectangle and colours come from the
  // GUI's statics, which LoadControlRectAndColors has just filled.
  if (!gui->HasControl(name) || !gui->LoadControlRectAndColors(name)) return Rect{0, 0, 0, 0};
  *colour0 = GUI::Color0;
  *colour1 = GUI::Color1;
  return GUI::ControlRect;
}

ControlPane* TerminalSetupButton(GUI* gui, const char* name) {
  // Buttons never take focus, so keyboard focus stays in the text fields.
  ControlPane* button = gui->CreateImageButton(name);
  button->SetFocusable(0);
  return button;
}
}  // namespace

const TerminalSetupPane::EntryLooks& TerminalSetupPane::GetEntryLooks() { return g_terminalSetupLooks; }

uint32_t TerminalSetupPane::NextSpeed(uint32_t speed) {
  constexpr size_t n = sizeof kTerminalSetupSpeeds / sizeof kTerminalSetupSpeeds[0];
  for (size_t i = 0; i < n; ++i)
    if (kTerminalSetupSpeeds[i] == speed) return kTerminalSetupSpeeds[(i + 1) % n];
  // A speed not in the table comes back unchanged, so for 2400 the Speed button does nothing.
  return speed;
}

// Anything outside 1..5 becomes the network port: 0 gives 5.
int8_t TerminalSetupPane::DialogPort(int8_t port) { return port >= 1 && port <= kNetworkPort ? port : kNetworkPort; }

TerminalSetupPane::TerminalSetupPane(TerminalPane* owner) : DialogPane("Terminal Setup", 1, 1), owner_(owner) {
  // Settings are read before the layout, so the dialog holds them even when the layout fails. In
  // that case it returns without attaching, which Open detects.
  if (const Config* config = Config::Instance()) {
    port_ = DialogPort(config->connectionPort);
    speed_ = config->lineSpeed;
    entry_ = config->selectedDial;
  }
  GUI* gui = GUI::GetInstance();
  if (!gui || !gui->LoadLayout(layout_file::kTerminalSettings)) return;
  gui->GetImageName(0, "Noname");
  SetGuiBackground(GUI::ImageName.c_str());
  const Rect n = TerminalSetupControlRect(gui, "Noname");
  // The layout's Noname rectangle is centred on the point (240, 320): a rect 200 tall and 300 wide
  // gets dv=140 and dh=170.
  const int32_t dv = 240 - (n.bottom - n.top) / 2, dh = 320 - (n.right - n.left) / 2;
  const Rect frame{n.top + dv, n.left + dh, n.bottom + dv, n.right + dh};

  // The order of the AddControl calls fixes each control's index. Entry e's button, name field and
  // number field sit at kFirstEntry+3e, +1 and +2, which OnControlEvent, ReadChoices and
  // RefreshEntryTexts all rely on.
  AddControl(TerminalSetupButton(gui, "OK"));
  AddControl(TerminalSetupButton(gui, "Lan"));
  AddControl(TerminalSetupButton(gui, "Modem"));
  AddControl(TerminalSetupButton(gui, "Port"));
  int32_t c0 = 0, c1 = 0;
  Rect r = TerminalSetupRectAndColours(gui, "PortText", &c0, &c1);
  AddControl(new StaticTextControlPane("", 0, c0, c1, &r, 0, 4, -1));
  AddControl(TerminalSetupButton(gui, "Speed"));
  r = TerminalSetupRectAndColours(gui, "SpeedText", &c0, &c1);
  AddControl(new StaticTextControlPane("", 0, c0, c1, &r, 0, 4, -1));

  const Config* config = Config::Instance();
  for (int32_t e = 0; e < kEntryCount; ++e) {
    char name[16];
    std::snprintf(name, sizeof name, "Tel%d", e + 1);
    EntryLooks& looks = g_terminalSetupLooks;
    looks.rect[e] = TerminalSetupControlRect(gui, name);
    for (int32_t i = 0; i < 2; ++i) {
      looks.image[e][i] = PixMap{};
      if (gui->HasControl(name)) gui->LoadControlImage(i, &looks.image[e][i], name);
    }
    auto* button = new ButtonControlPane(&looks.rect[e]);
    button->SetFocusable(0);
    AddControl(button);

    const char* suffixes[2] = {"Text", "Num"};
    for (int32_t k = 0; k < 2; ++k) {
      char fieldName[24];
      std::snprintf(fieldName, sizeof fieldName, "Tel%d%s", e + 1, suffixes[k]);
      r = TerminalSetupRectAndColours(gui, fieldName, &c0, &c1);
      std::string text;
      // Without a configuration the fields start empty.
      if (config) text = TerminalSetupFieldText(k == 0 ? config->dialNames[e] : config->dialNumbers[e]);
      auto* field = new TextEditControlPane(text.c_str(), 0, c0, c1, &r, 0, 0);
      // kDialTextBytes leaves room in each kDialTextSize field for the terminator that Apply
      // writes.
      field->SetMaxLength(kDialTextBytes);
      AddControl(field);
    }
  }

  // Focus starts in the first entry's name field. Default and cancel both point at OK.
  SetFocusControl(kFirstEntry + 1);
  SetDefaultControl(kOk);
  SetCancelControl(kOk);

  ScreenPane* root = ScreenPane::GetInstance();
  Attach(frame, nullptr, root);
  RegisterInput(nullptr, root);
  ShowSettings();
}

TerminalSetupPane::~TerminalSetupPane() = default;

TerminalSetupPane* TerminalSetupPane::Open(TerminalPane& owner) {
  auto* dialog = new TerminalSetupPane(&owner);
  // A constructor that gave up before Attach leaves no parent. The dialog is then marked closed,
  // so it ignores events, is handed to the BlackHole, and null is returned.
  if (dialog->GetParent()) return dialog;
  dialog->closed_ = true;
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(dialog);
  return nullptr;
}

void TerminalSetupPane::ShowSettings() {
  if (auto* text = dynamic_cast<StaticTextControlPane*>(GetControl(kPortText)))
    text->SetText(kTerminalSetupPortTexts[DialogPort(port_) - 1]);
  if (auto* text = dynamic_cast<StaticTextControlPane*>(GetControl(kSpeedText))) {
    char speed[24];
    // The network port has no speed, so dashes replace it.
    if (port_ == kNetworkPort)
      std::snprintf(speed, sizeof speed, "------------");
    else
      std::snprintf(speed, sizeof speed, "      %5u", speed_);
    text->SetText(speed);
  }
}

void TerminalSetupPane::OnControlEvent(int32_t index, int32_t) {
  // Blocks events that arrive after OK has closed the dialog.
  if (closed_) return;
  const Config* config = Config::Instance();
  switch (index) {
    case kOk: {
      // The choices are read while the fields still exist, before the dialog detaches and is
      // thrown away. Without an owner they are applied at once, skipping the status refresh and
      // the line reopen.
      const Choices choices = ReadChoices();
      closed_ = true;
      Detach();
      UnregisterInput();
      if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
      if (TerminalPane* owner = owner_.Get())
        owner->QueueSetup(choices);
      else
        Apply(nullptr, choices);
      return;
    }
    case kLan:
      port_ = kNetworkPort;
      break;
    case kModem: {
      const int8_t saved = config ? DialogPort(config->connectionPort) : kNetworkPort;
      // Modem restores the saved modem port, falling back to COM1 when the saved port is the
      // network, and restores the saved speed.
      port_ = saved == kNetworkPort ? 1 : saved;
      if (config) speed_ = config->lineSpeed;
      break;
    }
    case kPort:
      // Cycles 1→2→3→4→1, so port 4 gives 1. Ignored while on the network port.
      if (port_ != kNetworkPort) port_ = static_cast<int8_t>(port_ >= 4 ? 1 : port_ + 1);
      break;
    case kSpeed:
      speed_ = NextSpeed(speed_);
      break;
    default:
      // Only entry buttons select an entry. Their indices sit a multiple of three past
      // kFirstEntry, so edits in the name and number fields leave the selection alone.
      if (index >= kFirstEntry && index < kControlCount && (index - kFirstEntry) % 3 == 0)
        entry_ = static_cast<int8_t>((index - kFirstEntry) / 3);
      break;
  }
  Invalidate(nullptr);
  ShowSettings();
}

void TerminalSetupPane::RefreshEntryTexts() {
  for (int32_t e = 0; e < kEntryCount; ++e)
    for (int32_t field = 1; field <= 2; ++field)
      if (auto* text = dynamic_cast<TextEditControlPane*>(GetControl(kFirstEntry + 3 * e + field))) {
        char bytes[Config::kDialTextSize] = {};
        text->GetText(bytes, kDialTextBytes);
        text->ClearText();
        // Each field is read, cleared and given the same text again through its editor. An empty
        // field stays cleared.
        if (TextEditPane* editor = text->Editor(); editor && bytes[0]) editor->InsertText(bytes);
      }
}

TerminalSetupPane::Choices TerminalSetupPane::ReadChoices() const {
  Choices c;
  c.port = port_;
  c.speed = speed_;
  c.entry = entry_;
  for (int32_t e = 0; e < kEntryCount; ++e) {
    auto* name = dynamic_cast<TextEditControlPane*>(GetControl(kFirstEntry + 3 * e + 1));
    auto* number = dynamic_cast<TextEditControlPane*>(GetControl(kFirstEntry + 3 * e + 2));
    if (name) name->GetText(c.names[e], kDialTextBytes);
    if (number) number->GetText(c.numbers[e], kDialTextBytes);
  }
  return c;
}

// The order is fixed: the configuration is written, the Hangul mode is reset, the status lines are
// redrawn, the configuration is saved, and only then is the modem line reopened.
void TerminalSetupPane::Apply(TerminalPane* owner, const Choices& choices) {
  if (Config* config = Config::Instance()) {
    config->connectionPort = choices.port;
    config->lineSpeed = choices.speed;
    config->selectedDial = choices.entry;
    for (int32_t e = 0; e < kEntryCount; ++e) {
      std::memcpy(config->dialNames[e], choices.names[e], Config::kDialTextSize);
      std::memcpy(config->dialNumbers[e], choices.numbers[e], Config::kDialTextSize);
      // Zeroes at kDialTextBytes guarantee every stored field ends in a terminator, whatever bytes
      // were copied.
      config->dialNames[e][kDialTextBytes] = 0;
      config->dialNumbers[e][kDialTextBytes] = 0;
    }
  }
  if (KeyboardMan* keyboard = KeyboardMan::Instance()) keyboard->SetHangulMode(0);
  if (owner) owner->ShowStatus();
  if (Config* config = Config::Instance()) config->Save();
  if (owner) owner->OpenLine();
}

void TerminalSetupPane::Draw() {
  DialogPane::Draw();
  // An out-of-range entry draws no highlight.
  if (entry_ < 0 || entry_ >= kEntryCount) return;
  // The entry's second picture marks the selected entry, drawn over the dialog at that entry's
  // rectangle.
  const PixMap& image = g_terminalSetupLooks.image[entry_][1];
  if (!image.pBaseAddr) return;
  const Rect& b = image.bounds;
  const Rect& at = g_terminalSetupLooks.rect[entry_];
  const Rect dst{b.top + at.top, b.left + at.left, b.bottom + at.top, b.right + at.left};
  DrawPixMap(&image, &b, &dst, 0, 0);
}
