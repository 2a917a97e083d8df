#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "display/GrafPort.h"
#include "panes/Pane.h"

// The staff credits over the whole screen: the lines of "staff.tbl" (in
// "national.dat") move up one pixel every 20 ms through a band of eleven
// 28-pixel rows beside the picture "staff.epf", and the pane goes once the
// last line has passed the top row, or on a click or Escape. It hides the
// mouse cursor while it is open, swallows all input, and on leaving puts
// back the game palette and the cursor.
class StaffPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kScrollTimer = 0;
  static constexpr uint32_t kScrollMs = 20;
  static constexpr size_t kMaxLines = 200;
  static constexpr size_t kLineBytes = 39;
  static constexpr int32_t kRowHeight = 28;
  static constexpr int32_t kFirstScrollLine = -14;
  static constexpr int32_t kFirstRow = 3;
  static constexpr int32_t kLastRow = 13;
  static constexpr int32_t kTextLeft = 350;
  static constexpr int32_t kTextTop = 36;
  static constexpr uint8_t kTextColour = 240;
  static constexpr uint8_t kEscapeKey = 27;
  static constexpr const char* kTextName = "staff.tbl";
  static constexpr const char* kPictureName = "staff.epf";

  // Attaches itself under the root pane over the whole screen, registers its
  // input, reads the credits and starts the scroll; needs the root pane.
  StaffPane();
  ~StaffPane() override;

  // Reads the whole of "staff.tbl" into the lines.
  void ReadText();
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  void Draw() override;
  // Puts back the game palette and the cursor and takes the pane away.
  void Finish();

  // What tests read.
  const std::vector<std::string>& Lines() const { return lines_; }
  int32_t ScrollLine() const { return scrollLine_; }
  int32_t PixelOffset() const { return pixelOffset_; }
  bool IsFinished() const { return finished_; }
  const PixMap& Picture() const { return picture_; }

 private:
  std::vector<std::string> lines_;
  int32_t scrollLine_ = kFirstScrollLine;
  int32_t pixelOffset_ = 0;
  PixMap picture_;
  bool finished_ = false;
  bool cursorHidden_ = false;
};
