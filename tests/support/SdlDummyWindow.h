#pragma once
#include <string>

// The main window open through the SDL back end on SDL's dummy video driver
// while the object lives, so that the real back end runs without a screen;
// the headless back end is selected again when it goes.
class SdlDummyWindow {
 public:
  // With a display: the renderer too, at the game's 640 x 480.
  enum class Display { Without, With };
  explicit SdlDummyWindow(Display display = Display::Without);
  ~SdlDummyWindow();
  SdlDummyWindow(const SdlDummyWindow&) = delete;
  SdlDummyWindow& operator=(const SdlDummyWindow&) = delete;

  // Whether the window (and the display asked for) opened; why not if not.
  bool Opened() const { return opened_; }
  const std::string& Error() const { return error_; }

 private:
  bool opened_ = false;
  bool display_ = false;
  std::string error_;
};
