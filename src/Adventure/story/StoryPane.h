#pragma once
#include <cstdint>
#include <memory>

#include "panes/DialogPane.h"

class StaticTextControlPane2;
class TextEditPane;

// A story dialog: a read-only text scrolls through the dialog's frame ten
// pixels every 100 ms, optionally over a picture that fades in, and once
// the whole text has been shown a click or a key closes the dialog, which
// then tells the local server. Nothing in the adventure opens one; the
// local server's OpenStoryPane reaches it through the client hooks.
class StoryPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kScrollTimer = 5012;
  static constexpr uint32_t kFadeTimer = 5013;
  static constexpr uint32_t kScrollMs = 100;
  static constexpr int32_t kScrollStep = 10;
  static constexpr int32_t kInset = 10;
  static constexpr int32_t kFirstFadeLevel = 10;
  static constexpr int32_t kLastFadeLevel = 42;
  static constexpr uint32_t kPictureFadeMs = 100;
  // The editor's option bit that scrolls by pixels.
  static constexpr uint16_t kPixelScrollBit = 10;
  static constexpr int32_t kTextColour = 255;

  // Builds the dialog in the frame with its text control (the frame less
  // 10 pixels each side), sets the text when there is one, and attaches it
  // under the root pane and registers its input when there is a root.
  StoryPane(const Rect& frame, const char* text);
  ~StoryPane() override;

  void SetText(const char* text);
  // Scrolls from the start again.
  void Start();
  // A copy of the picture; null takes it away.
  void SetPicture(const PixMap* picture);
  // Only with a picture: fades it in, one level each interval.
  void StartPictureFade(uint32_t intervalMs);
  // Takes the dialog away and tells the local server.
  void Close();

  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  void DrawFrame() override;

  // What tests read.
  bool IsFinished() const { return finished_ != 0; }
  bool IsClosed() const { return closed_; }
  uint32_t FadeLevel() const { return fadeLevel_; }
  const Canvas* PictureCanvas() const { return picture_.get(); }
  TextEditPane* Editor() const;

 private:
  // A click or key closes the dialog once the text has been shown.
  bool ClosesOnInput() const;
  void ScrollStep();
  void FadeStep(uintptr_t interval);

  StaticTextControlPane2* text_ = nullptr;
  uint8_t finished_ = 0;
  std::unique_ptr<Canvas> picture_;
  Rect pictureRect_;
  uint32_t fadeLevel_ = 0;
  bool closed_ = false;
};
