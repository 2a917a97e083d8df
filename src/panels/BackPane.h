#pragma once
// The full-screen pane behind the game screen: the frame around the map
// view and the bottom bar (portrait, name, world name, input-mode
// indicator, counter, coordinates, hour clock, help, town-map and group
// buttons, inventory expand switch). Every other pane of the game screen
// attaches under it. It builds and sends the portrait and profile packet,
// hands web addresses to the address alert and takes the server's quit.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panels/PortraitProfile.h"
#include "panes/Pane.h"

class MetaTableManager;
class SBrowser;
class SQuit;

class BackPane : public Pane, public Singleton<BackPane> {
 public:
  DECLARE_CLASSINFO()

  // Timers.
  static constexpr uint32_t kPortraitOpenTimer = 0;
  static constexpr uint32_t kPortraitCloseTimer = 1;
  static constexpr uint32_t kHelpReleaseTimer = 2;
  static constexpr uint32_t kGroupReleaseTimer = 3;
  static constexpr uint32_t kTownMapReleaseTimer = 4;
  static constexpr uint32_t kFlashTimer = 4756;
  static constexpr uint32_t kFlashEndTimer = 4757;
  static constexpr uint32_t kPortraitFirstDelay = 500;
  static constexpr uint32_t kPortraitStep = 100;
  static constexpr uint32_t kPressedTime = 200;
  static constexpr uint32_t kFlashInterval = 500;
  static constexpr uint32_t kFlashTime = 3000;
  // Client packets.
  static constexpr uint8_t kLeaveOpcode = 0x0B;
  // Text and places.
  static constexpr uint8_t kTextColour = 20;
  static constexpr uint8_t kFlashColour = 151;
  static constexpr int32_t kCellWidth = 6;
  static constexpr Rect kIndicatorArea{460, 480, 476, 540};
  static constexpr Rect kCounterArea{460, 370, 476, 490};
  static constexpr Rect kClockArea{453, 580, 469, 630};
  static constexpr int32_t kCounterChars = 11;
  static constexpr size_t kNameCap = 15;
  static constexpr size_t kWorldNameCap = 16;
  static constexpr size_t kAddressCap = 1024;
  // Tooltip messages of the three buttons.
  static constexpr int kHelpTip = 87, kTownMapTip = 88, kGroupTip = 89;
  static constexpr int32_t kOfflineAlertButton = 15;

  enum Button : int32_t { kHelp = 0, kTownMap = 1, kGroup = 2 };

  // The builder passes "Backgrnd.epf", kept but not drawn: the layout's
  // background is. Applies the portrait and profile at once.
  explicit BackPane(const char* backgroundName);
  ~BackPane() override;

  // Client 0x4F: sent (send) or applied to the bar and the equipment
  // window (not send, once until ResendProfile).
  void SendProfile(bool send);
  void ResendProfile(bool send);
  void OnProfileEdited() {}

  void InvalidateImeIndicator();
  void InvalidateCounter();
  // The player's map position, vertical first.
  void SetCoordinates(const Point& position);
  // Blinks button 0 to 2 for 3 seconds.
  void FlashButton(int32_t button);
  // Draws the hour clock at once.
  void RedrawClock();
  void InvalidateExpandSwitch();

  int32_t GetDrawRects(Rect* out) override;
  bool OnMouseEvent(Event& event) override;
  // Keys no pane of the game screen took go to the key hook, when one is
  // set: the developer console's key in developer builds.
  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  bool OnBrowser(const SBrowser& browser);
  bool OnQuit(const SQuit& quit);
  // The portrait request (0x49) and the browser reply (0x66) from their raw
  // payloads (opcode first), handled as the parsed ones; false for a
  // payload of another opcode.
  bool OnRawRequestPortrait(const uint8_t* bytes, size_t size);
  bool OnRawBrowser(const uint8_t* bytes, size_t size);

  // What the bar shows, for its readers.
  const portrait::Picture& Portrait() const { return portrait_; }
  bool IsPortraitOpen() const { return portraitOpen_; }
  uint8_t PortraitPhase() const { return portraitPhase_; }
  bool IsPressed(int32_t button) const { return button >= 0 && button < 3 && pressed_[button]; }
  bool IsFlashOn(int32_t button) const { return button >= 0 && button < 3 && flashOn_[button]; }
  bool IsProfileApplied() const { return profileApplied_; }
  const Point& Coordinates() const { return coordinates_; }
  const std::string& BackgroundName() const { return backgroundName_; }

  // The texts drawn.
  static std::string CoordinatesText(const Point& position);
  static std::string CounterText(uint32_t first, uint32_t second);
  // "Native " or "English"; empty in editions without double-byte text.
  static std::string IndicatorText();
  // The clock frame of an hour.
  static int32_t ClockFrame(int32_t hour);

  // The hour the clock shows (the status panel's), unset: 0.
  static void SetHourSource(int32_t (*hour)());
  // Null: keys are not taken.
  static void SetKeyHook(std::function<bool(Event&)> hook);
  // The address that checks a portal account (type 3 of 0x66).
  static const std::string& AccountCheckAddress();
  // Whether 0x66 may hand the address on: an http or https address of at
  // most kAddressCap bytes with no blank or control byte.
  static bool IsAcceptedAddress(const uint8_t* address, size_t length);

 private:
  Rect ButtonRect(int32_t button) const;
  bool HasButton(int32_t button) const;
  void PressButton(int32_t button);
  void DrawCentred(const char* text, const Rect& area);
  void DrawButton(int32_t button);
  void DrawClock();

  std::string backgroundName_;
  portrait::Picture portrait_;
  std::string shownName_;
  std::string shownWorld_;
  // The data table manager this bar made, deleted with it.
  LiveRef<MetaTableManager> metaTables_;
  bool portraitOpen_ = false;
  uint8_t portraitPhase_ = 0;
  bool pressed_[3] = {false, false, false};
  bool flashOn_[3] = {false, false, false};
  bool flashing_[3] = {false, false, false};
  bool profileApplied_ = false;
  Point coordinates_{0, 0};
};
