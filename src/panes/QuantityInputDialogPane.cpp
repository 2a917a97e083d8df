// The quantity dialog.
#include "panes/QuantityInputDialogPane.h"

#include <cstring>

#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"

// Builds the dialog from its layout with OK, Cancel, a prompt and an edit field, and attaches it
// during construction. On OK, OnControlEvent reads the first run of digits from the field and
// hands the number to the owner as timer data under timerId, with extraValue beside it. Either
// button then closes the dialog. Close detaches the dialog and passes it to the black hole, and
// closed_ keeps any later event from acting again.
const ClassInfo QuantityInputDialogPane::classInfo(nullptr, &DialogPane::classInfo);

QuantityInputDialogPane::QuantityInputDialogPane(const char* prompt, Pane* owner, int32_t timerId, int32_t extraValue)
    : DialogPane("Quantity", 1, 1), owner_(owner), timerId_(timerId), extraValue_(extraValue) {
  GUI* gui = GUI::GetInstance();
  if (!gui) {
    RecordFailure();
    return;
  }
  gui->LoadLayout(kLayout);
  gui->GetImageName(0, "Noname");
  SetGuiBackground(GUI::ImageName.c_str());
  Rect frame;
  gui->GetControlRect(&frame, "Noname");

  AddControl(gui->CreateImageButton("OK"));
  AddControl(gui->CreateImageButton("Cancel"));

  gui->LoadControlRectAndColors("Text");
  const Rect t = GUI::ControlRect;
  const int32_t n = prompt ? static_cast<int32_t>(std::strlen(prompt)) : 0;
  // Centred on the prompt rectangle at 6 pixels a byte, widened to the
  // right when the prompt is longer.
  const int32_t left = (t.left + t.right) / 2 - 3 * n;
  // Example: a prompt rectangle from 100 to 300 with a 10-byte prompt gives left 170 and keeps
  // right at 300; a 50-byte prompt gives left 50 and right 350.
  const Rect promptRect{t.top, left, t.bottom, t.right > left + 6 * n ? t.right : left + 6 * n};
  AddControl(new StaticTextControlPane(prompt, 0, GUI::Color0, GUI::Color1, &promptRect, 0, 4, -1));

  gui->LoadControlRectAndColors("Edit");
  const Rect field = GUI::ControlRect;
  AddControl(new TextEditControlPane("", 0, GUI::Color0, GUI::Color1, &field, 0, 0));

  SetDefaultControl(kOk);
  SetCancelControl(kCancel);
  SetFocusControl(kField);

  const int32_t w = frame.right - frame.left;
  // Example: a frame at left 0 and 200 wide gives dh 220, so the dialog spans 220 to 420, its
  // middle at 320, and sits 100 pixels lower than the layout placed it.
  const int32_t dv = 100, dh = 320 - w / 2;
  const Rect at{frame.top + dv, frame.left + dh, frame.bottom + dv, frame.right + dh};
  // Until the game screen names its back pane, the root: a top-level pane
  // would be composed behind the root while still taking every mouse event.
  Pane* parent = pane_roles::BackPane();
  if (!parent) parent = ScreenPane::GetInstance();
  RegisterInput(nullptr, parent);
  Attach(at, nullptr, parent);
}

QuantityInputDialogPane::~QuantityInputDialogPane() = default;

bool QuantityInputDialogPane::ReadQuantity(const char* text, int32_t* out) {
  if (!text) return false;
  const char* p = text;
  while (*p && (*p < '0' || *p > '9')) ++p;
  if (!*p) return false;
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // The value is clamped at each step, so the 64-bit sum cannot overflow; any longer run of
    // digits reads as INT32_MAX.
    if (value > INT32_MAX) value = INT32_MAX;
  }
  *out = static_cast<int32_t>(value);
  return true;
}

void QuantityInputDialogPane::OnControlEvent(int32_t index, int32_t) {
  if (closed_ || (index != kOk && index != kCancel)) return;
  if (index == kOk) {
    // The owner is asked for alive: it may have gone while the dialog was
    // open.
    Pane* owner = owner_.Get();
    auto* field = dynamic_cast<TextEditControlPane*>(GetControl(kField));
    if (owner && field) {
      char text[kReadBytes + 1];
      field->GetText(text, kReadBytes);
      int32_t value = 0;
      if (ReadQuantity(text, &value))
        owner->SetTimer(static_cast<uint32_t>(timerId_), 0, static_cast<uintptr_t>(value),
                        static_cast<uintptr_t>(static_cast<intptr_t>(extraValue_)));
    }
  }
  Close();
}

void QuantityInputDialogPane::Close() {
  closed_ = true;
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}
