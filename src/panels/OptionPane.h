#pragma once
// The options menu: a small dialog that slides out from the right edge of
// the map with two volume sliders (effects and music) and five buttons:
// close, friend list, macros, game settings and leave the game. Every press
// of the options button builds a new one. Closing it saves the settings.
// Leaving goes through SafeQuitAlert, which asks the server, waits for its
// permission and then has the menu take the game screen down to the main
// menu.
#include <cstddef>
#include <cstdint>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "display/GrafPort.h"
#include "panels/SlideAnimator.h"
#include "panes/AlertPane.h"
#include "panes/DialogPane.h"

class SQuit;

class OptionPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lopt.txt";
  enum Control : int32_t { kClose = 0, kFriends = 1, kMacro = 2, kSetting = 3, kExitGame = 4 };
  enum Slider : int32_t { kSound = 0, kMusic = 1 };
  static constexpr int32_t kMaxLevel = 10;
  // The menu's right edge (the map's) and top while it slides.
  static constexpr int32_t kRightEdge = 618;
  static constexpr int32_t kTop = 2;
  // Timer 100 takes the game screen down, 100 ms after the leave alert's
  // confirmation.
  static constexpr uint32_t kLeaveTimer = 100;
  static constexpr uint32_t kLeaveDelay = 100;
  static constexpr uint8_t kKeyF7 = 0x8B;
  static constexpr int32_t kAlertButton = 15;
  static constexpr int16_t kLevelSound = 3;
  static constexpr const char* kSavedText = "Saved.";

  // Builds the menu under the game screen's root pane, registers it there,
  // records it among the game screen's panes and starts its slide-in.
  OptionPane();
  ~OptionPane() override;

  void StartSlideIn();
  void StartSlideOut();
  // Sets a level from a knob position x (relative to the menu).
  void SetVolumeFromPoint(int32_t which, int32_t x);
  // The level a position gives on a track whose knob travels travel pixels:
  // 0 left of the travel, 10 at or past its end; -1 for a track without
  // travel, which takes no drags.
  static int32_t LevelAt(const Rect& track, int32_t travel, int32_t x);
  void ShowSavedAlert();
  // Asked by the leave alert: the game screen goes down on timer 100.
  void ArmLeave();
  // Takes the game screen down (the menu with it) and opens the main menu.
  void LeaveGame();
  // Out of both trees and into the bin.
  void Dispose();

  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  const SlideAnimator& Slide() const { return slide_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  const Rect& Track(int32_t which) const { return which == kSound ? soundTrack_ : musicTrack_; }
  int32_t Travel(int32_t which) const { return which == kSound ? soundTravel_ : musicTravel_; }
  // The knob's rectangle at the level now set (what the next drawing
  // shows and a press is tested against).
  const Rect& Knob(int32_t which) const { return which == kSound ? soundKnob_ : musicKnob_; }
  bool IsKnobDragged(int32_t which) const { return which == kSound ? soundDragged_ : musicDragged_; }
  bool IsLeavePending() const { return leavePending_; }

 private:
  // Saves the settings and slides out; releases the window button row.
  void SaveAndClose();
  void UpdateKnobs();
  Rect KnobAt(int32_t which, int32_t level) const;
  void OpenLeaveAlert();

  SlideAnimator slide_;
  bool soundDragged_ = false;
  Rect soundKnob_;
  bool musicDragged_ = false;
  Rect musicKnob_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  Rect soundTrack_;
  Rect musicTrack_;
  int32_t soundTravel_ = 0;
  int32_t musicTravel_ = 0;
  Rect tickRect_;
  PixMap tick_;
  bool leavePending_ = false;
  bool disposed_ = false;
};

// The leave alert: asks the server for leave (client 0x0B {1}) with its
// button disabled, and enables it with message 25 when the server allows
// it (0x4C {1}, answered with 0x0B {0}). Its button has the menu take the
// game screen down; when the menu is gone by then, the alert schedules the
// teardown itself.
class SafeQuitAlert : public AlertPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint8_t kLeaveOpcode = 0x0B;
  static constexpr int32_t kAskMessage = 31;
  static constexpr int32_t kAllowedMessage = 25;

  explicit SafeQuitAlert(OptionPane* owner);
  ~SafeQuitAlert() override;

  bool HandlePacket(Event& event) override;
  void OnFirstButton() override;
  // A quit of value 1 lets the player leave; any other changes nothing.
  bool OnQuitPacket(const SQuit& quit);
  // The same from the raw payload (opcode first); false for another one.
  bool OnRawQuitPacket(const uint8_t* bytes, size_t size);

  bool IsAllowed() const { return allowed_; }

 private:
  bool allowed_ = false;
};
