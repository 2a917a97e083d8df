// The alert: layout from the text, placement, and closing.
#include "panes/AlertPane.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/Event.h"
#include "packet/SBlockInput.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/MainScreenLayout.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"

const ClassInfo AlertPane::classInfo(nullptr, &DialogPane::classInfo);

AlertPane::Layout AlertPane::Measure(const char* text, int32_t lineChars, bool twoButtons, int32_t buttonWidth,
                                     int32_t buttonHeight) {
  // A line of no characters would divide by zero.
  const int64_t chars = std::max<int32_t>(lineChars, 1);
  const char* s = text ? text : "";
  int64_t total = 0;
  for (;;) {
    const char* end = std::strchr(s, 0x0A);
    const int64_t n = end ? end - s : static_cast<int64_t>(std::strlen(s));
    total += chars * std::max<int64_t>(1, (n + chars - 1) / chars);
    if (!end) break;
    s = end + 1;
  }
  // The pixel count is a 16-bit size: held at its largest instead of
  // wrapping to a negative one.
  const int32_t pixels = static_cast<int32_t>(std::min<int64_t>(kPixelsPerChar * total, INT16_MAX));
  const int64_t lineWidth = kPixelsPerChar * chars;
  Layout l;
  const int32_t inner = static_cast<int32_t>(std::max<int64_t>(buttonWidth, std::min<int64_t>(pixels, lineWidth)));
  l.width = inner + 2 * kMargin;
  const int32_t rows = static_cast<int32_t>((pixels - 1) / lineWidth);
  l.height = buttonHeight + kLineHeight * rows + 42;
  const int32_t top = l.height - kMargin - buttonHeight, bottom = l.height - kMargin;
  const Rect last{top, l.width - kMargin - buttonWidth, bottom, l.width - kMargin};
  if (twoButtons) {
    l.secondButton = last;
    const int32_t right = l.width - 22 - buttonWidth;
    l.firstButton = Rect{top, right - buttonWidth, bottom, right};
  } else {
    l.firstButton = last;
  }
  l.text = Rect{kMargin, kMargin, l.height - 18 - buttonHeight, l.width - kMargin};
  return l;
}

AlertPane::AlertPane(const char* text, Pane* owner, int32_t button1, int32_t button2, const Rect* area)
    : DialogPane("", 1, 1) {
  Build(text, owner, button1, button2, area, kDefaultLineChars);
}

AlertPane::AlertPane(const char* text, Pane* owner, int32_t button1, int32_t button2, int32_t lineChars)
    : DialogPane("", 1, 1) {
  Build(text, owner, button1, button2, nullptr, lineChars);
}

AlertPane::~AlertPane() = default;

void AlertPane::Build(const char* text, Pane* owner, int32_t button1, int32_t button2, const Rect* area,
                      int32_t lineChars) {
  text_ = text ? text : "";
  const bool two = button2 != kNoSecondButton;
  int32_t bw = MainLayout().standardButtonWidth, bh = MainLayout().standardButtonHeight;
  if (bw <= 0 || bh <= 0) {
    // Before the game screen's layout is read: the same picture's size.
    Rect b;
    GetStandardButtonBounds(&b);
    bw = b.Width();
    bh = b.Height();
  }
  const Layout l = Measure(text_.c_str(), lineChars, two, bw, bh);

  AddControl(new ImageButtonControlPane(button1, &l.firstButton, nullptr, nullptr, nullptr));
  AddControl(new StaticTextControlPane(text_.c_str(), 1, kTextColour, 0, &l.text, 0, 0, -1));
  if (two) AddControl(new ImageButtonControlPane(button2, &l.secondButton, nullptr, nullptr, nullptr));
  SetDefaultControl(0);
  SetCancelControl(two ? 2 : 0);

  // Beside the owner, in its parent. An owner at the top level (or none)
  // puts the alert under the root pane: a top-level pane is composed
  // behind the root while still taking every mouse event.
  ScreenPane* root = ScreenPane::GetInstance();
  Pane* parent = owner ? owner->GetParent() : nullptr;
  if (!parent) parent = root;
  Rect centre = area ? *area : Rect{0, 0, 480, 640};
  if (!area && owner) owner->GetFrame(&centre);
  const int32_t cy = (centre.top + centre.bottom) / 2, cx = (centre.left + centre.right) / 2;
  const int32_t top = cy - l.height / 2, left = cx - l.width / 2;
  owner_ = LiveRef<Pane>(owner);
  Attach(Rect{top, left, top + l.height, left + l.width}, nullptr, parent);
  if (GetFatalError()) {
    Detach();
    while (GetControlCount() > 0) {
      ControlPane* c = GetControl(GetControlCount() - 1);
      RemoveControl(GetControlCount() - 1);
      c->Shutdown();
      delete c;
    }
    RecordFailure();
    return;
  }
  RegisterInput(nullptr, parent);
  SetInputLevel(kTopInputLevel);
}

void AlertPane::OnControlEvent(int32_t index, int32_t) {
  if (closed_ || (index != 0 && index != 2)) return;
  if (index == 0)
    OnFirstButton();
  else
    OnSecondButton();
  Close();
}

void AlertPane::Close() {
  // A second activation in the same pass (a packet after a click) finds
  // the alert closed and runs no hook again.
  if (closed_) return;
  closed_ = true;
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

bool AlertPane::HandleBlockInput(const SBlockInput* packet) {
  if (packet && packet->GetOpcode() == SBlockInput::kOpcode && packet->mode == SBlockInput::kLock)
    OnControlEvent(2, ControlPane::kHitButton);
  return false;
}

bool AlertPane::HandlePacket(Event& event) { return HandleBlockInput(dynamic_cast<const SBlockInput*>(event.packet)); }
