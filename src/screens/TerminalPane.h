#pragma once
#include <cstddef>
#include <cstdint>

#include "display/GrafPort.h"
#include "panes/Pane.h"
#include "screens/TerminalSetupPane.h"

class Socket;
class TextEditPane;
class TextLinePane;

// The start screen: a full-screen text terminal every run passes through.
// It puts the link into raw-byte mode, resets it and shows what arrives,
// answering telnet option requests; on a dial-up line the user dials and
// logs in by hand. ESC 'S' (or ESC 'C') and one more byte hand over to the
// main menu: the link goes to packet mode, the menu opens, the service name
// and the client version go to the server and the terminal throws itself
// away. The local link's greeting (ESC 'S' space) takes that road at once.
//
// The peer may send anything: every escape and telnet sequence is bounded,
// unknown ones are dropped and nothing is read past the received bytes.
class TerminalPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  enum State : int32_t {
    kText = 0,
    kEscape = 1,
    kDesignation = 4,
    kTelnetCommand = 5,
    kTelnetOption = 6,
    kServerMode = 7,
  };
  enum StatusLine { kKeyboardLine, kPortLine, kSpeedLine, kEntryNameLine, kEntryNumberLine, kHelpLine, kStatusLines };
  static constexpr int16_t kStatusWidths[kStatusLines] = {64, 80, 48, 80, 104, 592};
  static constexpr int16_t kStatusHeight = 16;
  static constexpr uint32_t kStatusTextColour = 18;
  static constexpr uint32_t kTextColour = 255;
  static constexpr uint32_t kTextBackColour = 92;
  static constexpr uint16_t kMaxLines = 2000;
  static constexpr int16_t kMaxTextBytes = 30000;
  static constexpr uint32_t kConnectPause = 3000;
  static constexpr int32_t kMaxVersionFileBytes = 1023;
  static constexpr uint8_t kVersionOpcode = 0x00;
  static constexpr int8_t kNetworkPort = 5;
  static constexpr int32_t kEntryNameMessage = 26;
  static constexpr int32_t kHelpMessage = 27;

  // The one terminal, or null; a terminal that has handed over is no
  // longer it.
  static TerminalPane* GetInstance() { return instance_; }

  TerminalPane();
  ~TerminalPane() override;

  bool WantsImeInput() const override { return true; }
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void Draw() override;

  void ShowStatus();
  void OpenLine();

  // Applies the set-up dialog's choices from a zero-delay timer, after the
  // dialog has gone.
  void QueueSetup(const TerminalSetupPane::Choices& choices);
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  static constexpr uint32_t kSetupTimer = 0x100;

  // The byte state machine over one delivery; false when the delivery
  // ended the terminal (the hand-over ran).
  bool Feed(const uint8_t* bytes, size_t count);
  // Adds text at the end of the terminal's text (the network link's retry
  // lines come here too).
  void AppendText(const char* text);

  State GetState() const { return static_cast<State>(state_); }
  bool HasHandedOver() const { return handedOver_; }
  TextEditPane* Text() const { return text_; }
  TextLinePane* Line(int i) const { return i >= 0 && i < kStatusLines ? lines_[i] : nullptr; }
  bool IsSetupPressed() const { return setupPressed_ != 0; }
  bool IsConnectLit() const { return connectLit_ != 0; }
  bool IsExitLit() const { return exitLit_ != 0; }
  bool IsAutoLoginArmed() const { return autoLogin_ != 0; }
  uint32_t LastConnectTime() const { return lastConnect_; }

  // The layout's images and places, shared by every terminal.
  struct Looks {
    PixMap background;
    PixMap setup[2], connect[2], exit[2];
    Rect setupRect, connectRect, exitRect;
    Rect lineRects[kStatusLines];
    Rect mainRect;
  };
  static const Looks& GetLooks();
  // Releases the decoded corner picture (shutdown and tests).
  static void ReleaseCornerPicture();

 private:
  void LoadLooks();
  void Dial();
  // The link's answer after the first connection; a second try when it is
  // not open.
  void OnFirstAnswer(bool connected);
  void HandleTextRun(const uint8_t* run, size_t count, bool* stop);
  void SendTerminalType(Socket* link);
  void HandOver();
  void Exit();
  void DrawCorner();

  static TerminalPane* instance_;

  int32_t state_ = kText;
  TextLinePane* lines_[kStatusLines] = {};
  uint8_t setupPressed_ = 0;
  uint8_t connectLit_ = 0;
  uint8_t exitLit_ = 0;
  uint32_t lastConnect_ = 0;
  uint8_t autoLogin_ = 0;
  TextEditPane* text_ = nullptr;
  bool handedOver_ = false;
  TerminalSetupPane::Choices pendingSetup_;
  bool setupPending_ = false;
};
