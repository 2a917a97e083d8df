#pragma once
// The loading gauge of the online users list: a picture with a bar that
// grows with each loaded entry, hidden until started and again when done.
// Its pictures and places come from the layout "lzymusr.txt".
#include <cstddef>
#include <cstdint>

#include "core/LObject.h"
#include "display/GrafPort.h"
#include "panes/Pane.h"

class LoadUsersPane : public Pane, public Singleton<LoadUsersPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lzymusr.txt";
  static constexpr int32_t kDropFromTop = 140;
  static constexpr int32_t kCentreX = 320;
  // Above this total only every tenth step repaints the bar.
  static constexpr int32_t kEveryStepUpTo = 40;

  // Attached under root (the game screen's root pane), registered, hidden.
  explicit LoadUsersPane(Pane* root);
  ~LoadUsersPane() override;

  // A total of 0 or less has nothing to wait for: the gauge stays hidden.
  void Start(int32_t total);
  void Step();
  // The same from a raw payload (opcode first): Start reads the total, a
  // u16 at byte 1, and refuses (false, nothing changed) a payload too short
  // for it; Step reads nothing.
  bool Start(const uint8_t* bytes, size_t size);
  void Step(const uint8_t* bytes, size_t size);

  void Draw() override;

  int32_t Total() const { return total_; }
  int32_t Done() const { return done_; }
  const Rect& Bar() const { return bar_; }
  bool HasHeadImage() const { return head_.pBaseAddr != nullptr; }

 private:
  int32_t total_ = 1000;
  int32_t done_ = 0;
  PixMap background_, head_, body_, tail_;
  Rect bar_;
  int32_t minLength_ = 0;
  int32_t barColour_ = 0;
};
