#pragma once
// The progress bar shown while the client moves from one game server to
// another: centred near the top of the game screen, under the bottom bar,
// it swallows every key so that nothing moves on the way. The map view
// opens it on a move order (0x03) and throws it away when the player's
// position on the new server arrives (0x04); while it shows, the network
// link knows that a move is in progress. Its pictures and places come from
// the layout "lzymusr.txt".
#include <cstdint>

#include "core/LObject.h"
#include "display/GrafPort.h"
#include "panes/Pane.h"

class TransferServerProgress : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lzymusr.txt";
  static constexpr int32_t kSteps = 10;
  static constexpr uint32_t kStepTimer = 100;
  static constexpr uint32_t kStepMs = 500;
  static constexpr int32_t kDropFromTop = 140;
  static constexpr int32_t kCentreX = 320;

  // Attached and registered under the game screen's bottom bar (the root
  // pane while there is none), recorded with the game screen.
  TransferServerProgress();
  ~TransferServerProgress() override;

  // The pane while it shows: null when there is none or it was thrown away.
  static TransferServerProgress* Instance();
  // Opens one when none shows and returns the one that shows.
  static TransferServerProgress* Open();
  // Throws the one that shows away; nothing without one.
  static void Close();

  bool OnKeyEvent(Event&) override { return true; }
  bool OnMouseEvent(Event&) override { return false; }
  // The one step timer adds a step; nothing arms it again.
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void Draw() override;

  int32_t Value() const { return value_; }
  const Rect& Bar() const { return bar_; }
  int32_t FixedWidth() const { return fixedWidth_; }
  bool HasHeadImage() const { return head_.pBaseAddr != nullptr; }
  uint32_t BarColour() const { return barColour_; }

 private:
  static TransferServerProgress* instance_;

  int32_t value_ = 0;
  PixMap background_, head_, body_, tail_;
  Rect bar_;
  int32_t fixedWidth_ = 0;
  uint32_t barColour_ = 0;
};
