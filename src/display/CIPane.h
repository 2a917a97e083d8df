#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/EventHandlerList.h"
#include "core/LObject.h"
#include "display/GrafPort.h"
#include "platform/Display.h"
#include "platform/Video.h"

struct FastFileHandle;

// The intro: two videos from the main archive, full screen, frame by frame
// on a 15 ms timer so that the main loop keeps running. A key press or a
// left click skips the first one; when both have played, application
// event 2 carries the start-up on.
//
// It is a pane covering the whole screen. Until the pane framework and the
// video system are joined it stands on the input-handler base and reaches
// the screen through the hooks of Screen.
class CIPane : public InputHandler, public Singleton<CIPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kFrameTimer = 0;
  static constexpr uint32_t kFrameInterval = 15;
  static constexpr int32_t kDoneEvent = 2;
  static constexpr int32_t kLayer = 7;

  // What the pane needs of the display and the root pane.
  struct Screen {
    std::function<plat::DisplaySurface*()> surface;  // null: not surface-backed
    std::function<void()> present;
    std::function<bool()> isWindowed;
    std::function<void(bool)> setCursorSuppressed;
    plat::PixelFormat format = plat::PixelFormat::Rgb565;
  };
  static void SetScreen(Screen screen);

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

  bool IsVisible() const override { return visible_; }
  Point GetPositionInParent() const override { return {}; }
  Point GetScreenOrigin() const override { return {}; }

  // State, for tests.
  int32_t Failed() const { return failed_; }
  int32_t VideoIndex() const { return videoIndex_; }
  int32_t Skippable() const { return skippable_; }
  int32_t FrameCount() const { return frameCount_; }
  int32_t CurrentFrame() const { return currentFrame_; }
  const Rect& ValidArea() const { return validArea_; }

 private:
  void EndVideo();
  void ArmTimer();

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
  bool visible_ = false;
  Rect validArea_;
};
