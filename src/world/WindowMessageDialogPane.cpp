// The map view's message window.
#include "world/WindowMessageDialogPane.h"

#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/MainScreenLayout.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"

const ClassInfo WindowMessageDialogPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {
// The scrolling text area: never focused, so that Enter and Escape always
// reach the close button.
class MessageWindowTextArea : public ScrollableControlPane {
 public:
  MessageWindowTextArea(const Rect* rect, TextEditPane* editor) : ScrollableControlPane(rect, editor) {
    SetFocusable(0);
  }
};
}  // namespace

WindowMessageDialogPane::WindowMessageDialogPane(const Rect& frame, const uint8_t* text, uint32_t length, uint8_t style)
    : DialogPane("", 0, 1) {
  if (text && length > 0) text_.assign(reinterpret_cast<const char*>(text), length);
  const int32_t w = frame.right - frame.left;
  const int32_t h = frame.bottom - frame.top;
  columns_ = (w - 40) / kCell;
  rows_ = (h - 50) / kCell;
  const Rect textRect{16, 20, rows_ * kCell + 16, columns_ * kCell + 26};

  if (style == kScrolling) {
    int32_t bw = MainLayout().standardButtonWidth, bh = MainLayout().standardButtonHeight;
    if (bw <= 0 || bh <= 0) {
      Rect b;
      GetStandardButtonBounds(&b);
      bw = b.Width();
      bh = b.Height();
    }
    const Rect button{h - 10 - bh, w - 10 - bw, h - 10, w - 10};
    AddControl(new ImageButtonControlPane(kCloseButton, &button, nullptr, nullptr, nullptr));
    const int32_t ew = columns_ * kCell, eh = rows_ * kCell;
    editor_ = new TextEditPane(ew, eh, ew, eh, 20, 31, 0, 1, 2);
    // The editor takes what fits its limit; the window keeps the whole text.
    if (!text_.empty()) editor_->InsertText(text_.c_str());
    editor_->SetEditable(0);
    editor_->ScrollToOffset(0);
    editor_->SetSelection(0, 0);
    AddControl(new MessageWindowTextArea(&textRect, editor_));
  } else {
    const Rect corner{0, 0, 2, 2};
    AddControl(new ButtonControlPane(&corner));
    AddControl(new StaticTextControlPane(text_.c_str(), 1, 20, 31, &textRect, 0, 4, -1));
    SetBackgroundImage(kWoodImage);
  }
  SetCancelControl(0);
  SetDefaultControl(0);

  Pane* parent = pane_roles::BackPane();
  if (!parent) parent = pane_roles::MainMenuPane();
  // Neither exists only between screens: the root keeps the window
  // reachable instead of leaving it outside the tree.
  if (!parent) parent = ScreenPane::GetInstance();
  Attach(frame, nullptr, parent);
  RegisterInput(nullptr, parent);
}

WindowMessageDialogPane::~WindowMessageDialogPane() = default;

void WindowMessageDialogPane::OnControlEvent(int32_t index, int32_t /*code*/) {
  if (index == 0) Close();
}

void WindowMessageDialogPane::Close() {
  if (closed_) return;
  closed_ = true;
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}
