// The shop's quantity window.
#include "dialogs/EmployeeQuantityInputDialogPane.h"

#include <cstring>
#include <optional>

#include "core/Error.h"
#include "core/ParseAmount.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/EmployeeDialogPane.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"

const ClassInfo EmployeeQuantityInputDialogPane::classInfo(nullptr, &DialogPane::classInfo);

EmployeeQuantityInputDialogPane::EmployeeQuantityInputDialogPane(const char* prompt, EmployeeDialogPane* owner,
                                                                 uint32_t timer, uint32_t target)
    : DialogPane("Quantity", 1, 1), owner_(owner), timer_(timer), target_(target) {
  Rect frame;
  GUI* gui = LoadDialogLayout(*this, kLayout, &frame);
  if (!gui) {
    RecordFailure();
    return;
  }
  // A null prompt is treated as an empty one, which gives a zero width below.
  if (!prompt) prompt = "";
  AddControl(gui->CreateImageButton("OK"));
  if (!GetFatalError()) AddControl(gui->CreateImageButton("Cancel"));
  if (GetFatalError()) return;
  // The prompt's box is centred on the prompt, at 6 pixels a byte.
  gui->LoadControlRectAndColors("Text");
  Rect text = GUI::ControlRect;
  const int32_t width = 6 * static_cast<int32_t>(std::strlen(prompt));
  const int32_t centre = (text.left + text.right) / 2;
  // For example, a box from 20 to 220 with a 40-byte prompt gives a width of 240 and a centre of
  // 120. The left edge moves to 0, and since 220 is at most 240 the right edge widens to 240. A
  // short prompt only moves the left edge.
  text.left = centre - width / 2;
  if (text.right <= text.left + width) text.right = text.left + width;
  AddControl(new StaticTextControlPane(prompt, 0, GUI::Color0, GUI::Color1, &text, 0, 4, -1));
  if (GetFatalError()) return;
  gui->LoadControlRectAndColors("Edit");
  const Rect edit = GUI::ControlRect;
  // The amount field starts empty and takes the focus, so the owner types straight into it.
  AddControl(new TextEditControlPane("", 0, GUI::Color0, GUI::Color1, &edit, 0, 0));
  if (GetFatalError()) return;
  SetDefaultControl(kOk);
  SetCancelControl(kCancel);
  SetFocusControl(kNumber);

  Pane* parent = pane_roles::BackPane();
  if (!parent) parent = ScreenPane::GetInstance();
  // Input is registered only after the attach has succeeded.
  Attach(EmployeeDialogPane::CentredFrame(frame), nullptr, parent);
  if (GetFatalError()) return;
  RegisterInput(nullptr, parent);
}

EmployeeQuantityInputDialogPane::~EmployeeQuantityInputDialogPane() {
  Detach();
  UnregisterInput();
}

void EmployeeQuantityInputDialogPane::OnControlEvent(int32_t index, int32_t) {
  // A closed window ignores all events.
  if (closed_) return;
  // Cancel closes without arming anything.
  if (index == kCancel) {
    Close();
    return;
  }
  // Any other control, including the typed field and the prompt, is ignored.
  if (index != kOk) return;
  EmployeeDialogPane* owner = owner_.Get();
  // If the shop is gone or closed, OK skips the send but still closes the window.
  if (owner && !owner->IsClosed()) {
    auto* field = dynamic_cast<TextEditControlPane*>(GetControl(kNumber));
    char text[kReadBytes + 1] = {};
    if (field) field->GetText(text, kReadBytes);
    // No amount (a sign, a blank, past 32 bits): the window stays to be
    // mended, and nothing goes out.
    const std::optional<uint32_t> amount = ParseAmount(text, 0, UINT32_MAX);
    if (!amount) return;
    // The request carries this window's own timer and target, so each open window answers only its
    // own request.
    owner->ArmRequest(timer_, target_, *amount);
  }
  Close();
}

void EmployeeQuantityInputDialogPane::Close() {
  // Close works once: later calls return at once. The first call detaches the pane, drops its
  // input registration and hands it to the BlackHole.
  if (closed_) return;
  closed_ = true;
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}
