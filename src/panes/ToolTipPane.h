#pragma once
#include <cstdint>
#include <vector>

#include "panes/Pane.h"

// The one tooltip of the program: a framed box of word-wrapped text that a
// pane shows next to the mouse. Made on first use; the caller names an owner
// so that it can later tell whether the tip on the screen is its own. The
// text is laid out and drawn into the pane's pixels at once; nothing of it
// is kept.
class ToolTipPane : public Pane, public Singleton<ToolTipPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kBreakColumn = 38;
  static constexpr int32_t kCandidateColumn = 32;
  static constexpr int32_t kMaxLinesShown = 50;

  ~ToolTipPane() override;

  static void ShowTip(Pane* parent, const char* text, int32_t v, int32_t h, Pane* sibling, const void* owner);
  static void HideTip();
  static const void* GetTipOwner();
  // Destroys the instance, if any (the application's shutdown).
  static void DestroyInstance();

  void SetText(const char* text);
  // The starts of the laid-out lines, and the text's end (for tests).
  const std::vector<int32_t>& LineStarts() const { return starts_; }

  bool IsInputTransparent() const override { return true; }
  bool OnKeyEvent(Event& event) override;

 private:
  ToolTipPane();

  uint8_t shown_ = 0;
  const void* owner_ = nullptr;
  std::vector<int32_t> starts_;  // one per line, then the end of the text
};
