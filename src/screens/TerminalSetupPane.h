#pragma once
#include <cstdint>

#include "core/LObject.h"
#include "display/GrafPort.h"
#include "panes/DialogPane.h"
#include "screens/Config.h"

class TerminalPane;

// The start terminal's set-up dialog: network or modem, the modem's port
// and line speed, and the four dial entries with the one to dial. OK,
// Enter and Escape all apply the choices: the dialog goes first, then the
// terminal applies them from a zero-delay timer (on the local link the
// reopened line may hand over to the main menu, which must not run inside
// the dialog's own control handler).
class TerminalSetupPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  enum Control : int32_t {
    kOk = 0,
    kLan = 1,
    kModem = 2,
    kPort = 3,
    kPortText = 4,
    kSpeed = 5,
    kSpeedText = 6,
    kFirstEntry = 7,  // button, name field, number field per entry
    kControlCount = 19,
  };
  static constexpr int8_t kNetworkPort = Config::kNetworkPort;
  static constexpr int16_t kDialTextBytes = 63;
  static constexpr int32_t kEntryCount = Config::kDialEntryCount;

  // What OK carries from the dialog to the terminal.
  struct Choices {
    int8_t port = kNetworkPort;
    uint32_t speed = 0;
    int8_t entry = 0;
    char names[kEntryCount][Config::kDialTextSize] = {};
    char numbers[kEntryCount][Config::kDialTextSize] = {};
  };

  explicit TerminalSetupPane(TerminalPane* owner);
  // Opens the dialog over the terminal; a dialog whose layout is missing
  // is thrown away again and null returned.
  static TerminalSetupPane* Open(TerminalPane& owner);
  ~TerminalSetupPane() override;

  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;
  void ShowSettings();
  // Reads each of the eight text fields (at most kDialTextBytes bytes) and
  // writes it back: a longer text is cut there.
  void RefreshEntryTexts();

  // Writes the choices into the configuration, then Latin input, the
  // terminal's status lines, the saved file and the reopened line.
  static void Apply(TerminalPane* owner, const Choices& choices);

  // The next line speed of the list, or the same value when it is not one.
  static uint32_t NextSpeed(uint32_t speed);
  // A configuration port the dialog can show: 1 to 5, anything else 5.
  static int8_t DialogPort(int8_t port);

  int8_t PortChoice() const { return port_; }
  uint32_t SpeedChoice() const { return speed_; }
  int8_t EntryChoice() const { return entry_; }
  bool IsClosed() const { return closed_; }

  // The entry buttons' normal and pressed images and places, shared by
  // every set-up dialog.
  struct EntryLooks {
    PixMap image[kEntryCount][2];
    Rect rect[kEntryCount];
  };
  static const EntryLooks& GetEntryLooks();

 private:
  Choices ReadChoices() const;

  LiveRef<TerminalPane> owner_;
  int8_t port_ = kNetworkPort;
  uint32_t speed_ = 0;
  int8_t entry_ = 0;
  bool closed_ = false;
};
