#pragma once
// What the options menu's three dialogs (macros, game settings, friends)
// share: where they stand, how they come and go, and the input block that
// closes them. Opened from the options a dialog stands with its right edge
// at x 455 (plus its layout's left) and slides in and out leftwards in three
// 100 ms steps; opened by its key it stands centred on the screen and comes
// and goes at once. Either way it hangs under the game screen's root, takes
// input there, can be dragged by its whole frame and is recorded with the
// game screen while one stands.
#include <cstdint>

#include "core/Geometry.h"
#include "panels/SlideAnimator.h"
#include "panes/DialogPane.h"
#include "panes/GUI.h"

class Event;
class GUI;
class LayoutData;

class SlidingDialog : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  // The right edge (less the layout's left) of a dialog opened from the
  // options, and how far below its layout rectangle every dialog stands.
  static constexpr int32_t kOptionsRightEdge = 455;
  static constexpr int32_t kDrop = 2;

  ~SlidingDialog() override;

  // The whole frame for the layout's "Noname" rectangle on a screen
  // screenWidth wide.
  static Rect PlaceFrame(const Rect& noname, bool fromOptions, int32_t screenWidth);

  void StartSlideIn();
  void StartSlideOut();
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  bool IsFromOptions() const { return fromOptions_; }
  const Rect& FullFrame() const { return frame_; }
  const SlideAnimator& Slide() const { return slide_; }
  // From OK, Cancel or an input block on: the dialog is leaving and takes
  // no further control event.
  bool IsClosing() const { return closing_; }

 protected:
  SlidingDialog(const char* title, bool fromOptions);

  // Attaches the dialog at the frame for the layout's rectangle, registers
  // it, makes the frame its drag rectangle, records it and, from the
  // options, starts the slide-in. A dialog whose building failed (no layout
  // manager, a fatal error) goes to the bin instead.
  void Open(const Rect& noname, bool built);
  // Slides out when opened from the options, otherwise leaves at once.
  void Close();
  // Out of both trees and into the bin.
  void Dispose();
  // A server 0x51 whose first field is 0, while the dialog is shown and not
  // leaving.
  bool IsInputBlock(const Event& event) const;

 private:
  SlideAnimator slide_;
  bool fromOptions_;
  Rect frame_;
  bool closing_ = false;
  bool disposed_ = false;
};
