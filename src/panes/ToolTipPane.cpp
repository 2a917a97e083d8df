// The tooltip: line breaking on double-byte text, placement inside the
// parent, and hiding on any key.
#include "panes/ToolTipPane.h"

#include <algorithm>
#include <cstring>

#include "core/Event.h"
#include "panes/BlackHole.h"
#include "platform/CodePage.h"

// Keeps one tooltip pane and reuses it. ShowTip hides any shown tip, lays out and draws the new
// text, places the pane inside the parent and attaches it. HideTip detaches the pane and forgets
// its owner. SetText breaks lines by column, never inside a character, and sizes the pane to the
// lines it draws. Any key event hides the tip.
const ClassInfo ToolTipPane::classInfo(nullptr, &Pane::classInfo);

ToolTipPane::ToolTipPane() : Pane(2, 0) { SetText(""); }

ToolTipPane::~ToolTipPane() {
  if (GetInstance() == this) HideTip();
}

void ToolTipPane::ShowTip(Pane* parent, const char* text, int32_t v, int32_t h, Pane* sibling, const void* owner) {
  ToolTipPane* tip = GetInstance();
  // A new pane is made only when GetInstance gives none.
  if (!tip) tip = new ToolTipPane();
  HideTip();
  if (text) tip->SetText(text);
  // The size set by SetText is offset by v rows and h columns. The pane is then pushed left or up
  // only when it passes the parent's right or bottom edge: a right of 250 against a limit of 200
  // moves it 50 to the left. The left and top edges are not checked.
  Rect frame = *tip->BoundsRect();
  frame = Rect{frame.top + v, frame.left + h, frame.bottom + v, frame.right + h};
  if (parent) {
    const Rect* limit = parent->BoundsRect();
    if (frame.right > limit->right) {
      const int32_t d = frame.right - limit->right;
      frame.left -= d;
      frame.right -= d;
    }
    if (frame.bottom > limit->bottom) {
      const int32_t d = frame.bottom - limit->bottom;
      frame.top -= d;
      frame.bottom -= d;
    }
  }
  tip->Attach(frame, sibling, parent);
  tip->RegisterInput(sibling, parent);
  tip->shown_ = 1;
  tip->owner_ = owner;
}

void ToolTipPane::HideTip() {
  ToolTipPane* tip = GetInstance();
  // Does nothing for a tip that is not shown, so repeated calls change nothing.
  if (!tip || !tip->shown_) return;
  tip->UnregisterInput();
  tip->Detach();
  tip->shown_ = 0;
  tip->owner_ = nullptr;
}

const void* ToolTipPane::GetTipOwner() {
  ToolTipPane* tip = GetInstance();
  return tip && tip->shown_ ? tip->owner_ : nullptr;
}

void ToolTipPane::DestroyInstance() {
  if (ToolTipPane* tip = GetInstance()) {
    HideTip();
    BlackHole::DestroyPaneNow(tip);
  }
}

bool ToolTipPane::OnKeyEvent(Event&) {
  HideTip();
  // Returns false, so the tip does not report the key as handled.
  return false;
}

void ToolTipPane::SetText(const char* text) {
  if (!text) text = "";
  const int32_t n = static_cast<int32_t>(std::strlen(text));
  const std::string_view view(text, static_cast<size_t>(n));
  // The table of line starts grows with the text: a long text cannot run
  // past it; only the first lines are shown.
  starts_.assign(1, 0);
  // candidate is the last byte of the first character that reaches column 32 on the current line.
  // A break at column 38 falls after it, or at the breaking character when there is no candidate.
  // For 50 bytes of "a" the break comes at 38, the line ends at 32, and starts becomes 0, 33, 50.
  int32_t candidate = -1;
  for (int32_t i = 0; i < n;) {
    const int32_t length = static_cast<int32_t>(std::max<size_t>(plat::CharLength(view, static_cast<size_t>(i)), 1));
    const int32_t last = std::min(i + length, n) - 1;  // the character's last byte
    const int32_t col = last - starts_.back();
    if (text[last] == '\n' || col >= kBreakColumn) {
      const int32_t end = text[last] == '\n' ? last : (candidate >= 0 ? candidate : last);
      starts_.push_back(end + 1);
      candidate = -1;
    } else if (col >= kCandidateColumn && candidate < 0) {
      candidate = last;
    }
    i = last + 1;
  }
  starts_.push_back(n);
  // The size follows the longest shown line and the number of lines. The example above gives 6 ×
  // 33 + 4 = 202 wide and 12 × 2 + 4 = 28 high.
  const int32_t lines = std::min<int32_t>(static_cast<int32_t>(starts_.size()) - 1, kMaxLinesShown);
  int32_t longest = 0;
  for (int32_t j = 0; j < lines; ++j) longest = std::max(longest, starts_[j + 1] - starts_[j]);
  const int32_t width = 6 * longest + 4, height = 12 * lines + 4;
  Resize(Rect{0, 0, height, width});
  BeginDraw();
  SetForeColorRGB(0, 0, 0);
  const Rect all{0, 0, height, width};
  FillRect(&all);
  SetForeColorRGB(187, 187, 187);
  FrameRect(&all);
  for (int32_t j = 0; j < lines; ++j) {
    MovePenTo(2, 14 + 12 * j);
    DrawText(text + starts_[j], starts_[j + 1] - starts_[j], 0, 0);
  }
  EndDraw();
}
