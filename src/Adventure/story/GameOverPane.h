#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/LObject.h"
#include "display/GrafPort.h"
#include "panes/Pane.h"

// The closing screens of the adventure over the whole screen: "gameover"
// turns a snapshot of the screen red, "continue" grey, then each fades to
// black, brings up its picture, holds it and fades it out; "title" only
// shows its picture. At the end client packet 0x96 tells the server; the
// title screen then goes, the others stay black until the adventure
// restarts. One game-over pane is live at a time: a new one replaces the
// old, and the record of the live one is cleared only by that pane.
class GameOverPane : public Pane, public Singleton<GameOverPane> {
 public:
  DECLARE_CLASSINFO()

  enum Kind : int32_t { kGameOver = 0, kContinue = 1, kPlainFade = 2, kTitle = 3 };
  enum State : int32_t { kBlend = 0, kFadeOut = 1, kPictureIn = 2, kPictureOut = 3, kDone = 4 };

  static constexpr uint32_t kStepTimer = 1000;
  static constexpr uint32_t kStepMs = 50;
  static constexpr uint32_t kTintHoldMs = 1000;
  static constexpr uint32_t kPictureHoldMs = 3000;
  static constexpr int32_t kLevels = 32;

  GameOverPane(uint32_t replyValue, int32_t kind, const char* pictureName, bool closeWhenDone);
  ~GameOverPane() override;

  // After Attach and RegisterInput.
  void Start();
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void Draw() override;
  bool OnKeyEvent(Event&) override { return true; }
  bool OnMouseEvent(Event&) override { return true; }

  void FreePicture();
  // Takes the pane off the screen (timers, input, tree) and throws it away.
  void Close();
  // The adventure restarts: the live game-over pane goes.
  static void TearDown();

  // What tests read.
  int32_t GetState() const { return state_; }
  int32_t GetLevel() const { return level_; }
  int32_t GetKind() const { return kind_; }
  Canvas* Snapshot() const { return snapshot_.get(); }
  Canvas* TintedSnapshot() const { return tinted_.get(); }
  const PixMap& Picture() const { return picture_; }

  // Red monochrome of one pixel in the display's format (1 RGB565, 2 RGB555).
  static uint16_t RedMonochrome(uint16_t pixel, int32_t pixelFormat);

 private:
  void PrepareSnapshot();
  void LoadPicture();
  void Step();

  int32_t level_ = 0;
  int32_t state_ = kBlend;
  std::unique_ptr<Canvas> snapshot_;
  std::unique_ptr<Canvas> tinted_;
  PixMap picture_;
  uint32_t replyValue_ = 0;
  std::string pictureName_;
  int32_t kind_ = kGameOver;
  bool closeWhenDone_ = false;
};
