// The options menu's dialogs: their place, their slide and their leaving.
#include "panels/SlidingDialog.h"

#include "core/Event.h"
#include "core/LObject.h"
#include "display/VideoSystem.h"
#include "packet/SBlockInput.h"
#include "panels/GameScreenPanes.h"
#include "panels/PanelSupport.h"
#include "panes/GUI.h"

const ClassInfo SlidingDialog::classInfo(nullptr, &DialogPane::classInfo);

// The frame rule reads frame_ at each step, so it uses the frame Open placed rather than the one
// at construction. Step 0 disposes the dialog.
SlidingDialog::SlidingDialog(const char* title, bool fromOptions)
    : DialogPane(title, 1, 1),
      slide_(*this, SlideAnimator::Rules{[this](int8_t step) { return SlideAnimator::ScaledThirdsFrame(frame_, step); },
                                         [this] { Dispose(); }}),
      fromOptions_(fromOptions) {}

SlidingDialog::~SlidingDialog() = default;

// Example: noname {10, 20, 110, 220} opened from the options gives right = 455 - 200 = 255, so
// left 275 and right edge 475, which is 455 past the layout's left. Both kinds of dialog are
// dropped 2 pixels.
Rect SlidingDialog::PlaceFrame(const Rect& noname, bool fromOptions, int32_t screenWidth) {
  const int32_t width = noname.Width();
  const int32_t right = fromOptions ? kOptionsRightEdge - width : screenWidth / 2 - width / 2;
  return Rect{noname.top + kDrop, noname.left + right, noname.bottom + kDrop, noname.right + right};
}

void SlidingDialog::Open(const Rect& noname, bool built) {
  if (!built || GetFatalError() != 0) {
    // What was built goes with the dialog; the error stays for the main
    // loop to report.
    RecordFailure();
    // With closing_ and disposed_ set here, later Close and Dispose calls return at once.
    closing_ = true;
    disposed_ = true;
    panels::ThrowAway(this);
    return;
  }
  frame_ = PlaceFrame(noname, fromOptions_, VideoSystem::GetWidth());
  slide_.SetFullFrame(frame_);
  Pane* parent = panels::FloatingParent();
  Attach(frame_, nullptr, parent);
  RegisterInput(nullptr, parent);
  SetDragRect(frame_);
  // Taken down with the game screen; without one it would stand as the
  // registry's root.
  if (!game_screen::Recorded().empty()) game_screen::Record(this);
  // A dialog opened by its key stays at its whole frame, and no slide timer is armed.
  if (fromOptions_) StartSlideIn();
}

void SlidingDialog::StartSlideIn() { slide_.SlideIn(); }

void SlidingDialog::StartSlideOut() { slide_.SlideOut(); }

void SlidingDialog::Close() {
  // A second Close, such as OK after an input block, neither restarts the slide nor disposes the
  // dialog twice.
  if (closing_) return;
  closing_ = true;
  if (fromOptions_)
    StartSlideOut();
  else
    Dispose();
}

void SlidingDialog::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  closing_ = true;
  // The flags are checked so that a dialog that was never registered or attached is still thrown
  // away.
  if (TreeFlags() & kRegistered) UnregisterInput();
  if (TreeFlags() & kInTree) Detach();
  panels::ThrowAway(this);
}

bool SlidingDialog::OnTimer(uint32_t id, uintptr_t a, uintptr_t) { return slide_.OnTimer(id, a); }

bool SlidingDialog::IsInputBlock(const Event& event) const {
  // The opcode is checked first, so only block packets reach the cast. A lock counts only while
  // the dialog is shown and not already leaving.
  if (!event.IsLinkData() || !event.packet || event.packet->GetOpcode() != SBlockInput::kOpcode) return false;
  const auto* block = dynamic_cast<const SBlockInput*>(event.packet);
  return block && block->mode == SBlockInput::kLock && IsShown() && !closing_;
}
