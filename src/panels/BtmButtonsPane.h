#pragma once
// The bottom button row of the game screen: mail (a notice that it works
// only online; it blinks while the server reports new mail), group (asks
// the server to switch the player's group answer; the picture follows the
// switch the profile reports) and screenshot (the album snapshot of the map
// view).
#include <cstddef>
#include <cstdint>

#include "core/LObject.h"
#include "panes/Pane.h"

class SSelfLook;
class SStatus;

class BtmButtonsPane : public Pane, public Singleton<BtmButtonsPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kButtons = 3;
  static constexpr int32_t kMailButton = 0;
  static constexpr int32_t kGroupButton = 1;
  static constexpr int32_t kShotButton = 2;
  static constexpr uint32_t kBlinkTimer = 0x1000000;    // timer group 1
  static constexpr uint32_t kReleaseTimer = 0x2000000;  // timer group 2
  static constexpr uint32_t kBlinkMs = 500;
  static constexpr uint32_t kShotPressedMs = 200;
  static constexpr uint8_t kKeyF7 = 0x8B;
  static constexpr uint8_t kOutlineColour = 0x97;
  static constexpr int32_t kAlertStyle = 15;
  static constexpr int32_t kTipMessages[kButtons] = {80, 78, 79};
  static constexpr const char* kMailNotice = "편지함 기능은 온라인에서만 사용가능합니다.";

  // Attached at its place under root (the game screen's root pane),
  // registered; asks for the player's profile to learn the group switch.
  explicit BtmButtonsPane(Pane* root);
  ~BtmButtonsPane() override;

  // The own-profile request (client 0x2D through the hold queue).
  static void RequestSelfLook();
  void ReleaseButton(int8_t button);
  // The button's action (also F7's).
  void PressButton(int8_t button);

  static Rect ButtonRect(int32_t button);
  int8_t HitTest(int32_t v, int32_t h) const;

  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  // The status payload (opcode first) read by its own rule: the mail byte
  // lies behind the announced groups (32, 8, 24 and 5 bytes for 0x20, 0x10,
  // 0x08 and 0x04) and only the notice flag 0x01 is required; without that
  // flag the notice goes off. False, nothing changed, for another opcode or
  // a payload too short to hold the byte it needs.
  bool OnRawStatus(const uint8_t* bytes, size_t size);
  // The self-look payload (opcode first), handled as the parsed one.
  void OnRawSelfLook(const uint8_t* bytes, size_t size);

  bool IsMailNoticeOn() const { return mailNotice_ != 0; }
  bool IsBlinkOn() const { return mailBlink_ != 0; }
  uint8_t GroupMode() const { return groupMode_; }
  bool IsPressed(int32_t button) const { return button >= 0 && button < kButtons && pressed_[button] != 0; }
  int8_t PointedButton() const { return pointed_; }

 private:
  void OnStatus(const SStatus& packet);
  // On starts the blink chain (one chain only); the row is redrawn.
  void SetMailNotice(bool on);
  void OnSelfLook(const SSelfLook& packet);

  uint8_t mailNotice_ = 0;
  uint8_t mailBlink_ = 0;
  uint8_t groupMode_ = 1;
  const char* tips_[kButtons] = {};
  int8_t pointed_ = -1;
  uint8_t pressed_[kButtons] = {};
};
