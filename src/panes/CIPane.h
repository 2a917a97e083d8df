#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/LObject.h"
#include "panes/Pane.h"
#include "platform/Display.h"
#include "platform/Video.h"

struct FastFileHandle;

// The intro: two videos from the main archive, full screen, frame by frame
// on a 15 ms timer so that the main loop keeps running. A key press or a
// left click skips the first one; when both have played, application
// event 2 carries the start-up on.
//
// It is a pane that owns no pixels (never composed): it puts the frames on
// the screen's surface itself and presents them, while the root pane keeps
// the software cursor off the display.
class CIPane : public Pane, public Singleton<CIPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kFrameTimer = 0;
  static constexpr uint32_t kFrameInterval = 15;
  static constexpr int32_t kDoneEvent = 2;
  static constexpr int32_t kLayer = 7;

  CIPane();
  ~CIPane() override;

  void PlayVideos(const char* first, const char* second);
  void OpenVideo(const uint8_t* data, size_t size, bool skippable);
  bool OnKeyEvent(Event& event) override;
  bool OnMouseEvent(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void ShowFrame();
  void CloseEntries();

  // Full screen only: creates the pane and starts it (null in windowed mode,
  // where the application goes on by itself).
  static CIPane* Play(const char* first, const char* second);


  // State, for tests.
  int32_t Failed() const { return failed_; }
  int32_t VideoIndex() const { return videoIndex_; }
  int32_t Skippable() const { return skippable_; }
  int32_t FrameCount() const { return frameCount_; }
  int32_t CurrentFrame() const { return currentFrame_; }

 private:
  void EndVideo();
  void ArmTimer();
  void Present();
  static void SetCursorSuppressed(bool on);

  int32_t failed_ = 0;
  const uint8_t* videoData_ = nullptr;
  int32_t videoIndex_ = 0;
  int32_t skippable_ = 0;
  int32_t frameCount_ = 0;
  int32_t currentFrame_ = 0;
  std::unique_ptr<plat::video::VideoDecoder> video_;
  FastFileHandle* firstEntry_ = nullptr;
  FastFileHandle* secondEntry_ = nullptr;
  const uint8_t* firstData_ = nullptr;
  const uint8_t* secondData_ = nullptr;
  size_t firstSize_ = 0;
  size_t secondSize_ = 0;
  uint32_t soundDriver_ = 0;
  plat::DisplaySurface* surface_ = nullptr;
  plat::PixelFormat format_ = plat::PixelFormat::Rgb565;
};
