#pragma once
#include <cstddef>
#include <cstdint>

#include "panes/Pane.h"

// The partner logo of the Japanese edition's start-up: one picture from the
// program's folder drawn straight onto the screen for three seconds while
// the root pane holds its frames, then application step 4. The pane is
// never in the pane tree; it only receives its timer.
class LogoPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr size_t kBufferBytes = 0x80000;
  static constexpr uint32_t kShowMs = 3000;
  static constexpr uint32_t kNoLogoMs = 100;
  static constexpr uint32_t kDoneTimer = 0;
  static constexpr int32_t kDoneEvent = 4;
  static constexpr size_t kPaletteBytes = 768;

  LogoPane();
  ~LogoPane() override;

  static LogoPane* GetInstance() { return instance_; }

  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void Draw() override {}

  // "logo<number>.dat", else "logo.dat": at most capacity bytes; 0 when
  // neither yields any.
  static size_t ReadLogoDat(uint8_t* buffer, size_t capacity, int32_t number);
  // "logo.epf" (at most capacity bytes) and the 768 bytes of "logo.pal"; a
  // missing or short palette leaves the rest of it black.
  static size_t ReadLogoEpf(uint8_t* buffer, size_t capacity, uint8_t* palette);
  static void ResumeRedraw();

  // Whether the constructor drew a picture.
  bool ShowedPicture() const { return showed_; }

 private:
  static LogoPane* instance_;
  bool showed_ = false;
};
