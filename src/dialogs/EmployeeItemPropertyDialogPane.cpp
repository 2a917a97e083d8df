// The shop's item property window.
#include "dialogs/EmployeeItemPropertyDialogPane.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "core/Error.h"
#include "core/ParseAmount.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/EmployeeDialogPane.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"

const ClassInfo EmployeeItemPropertyDialogPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {
constexpr int32_t kPropertyLabelInk = 20;
constexpr int32_t kPropertyLabelTop = 14;
constexpr int32_t kPropertyLabelBottom = 2;
}  // namespace

// The ten fields are copied before any layout work, so the Draw and OnControlEvent methods can
// read them even if the constructor returns early on a failure.
EmployeeItemPropertyDialogPane::EmployeeItemPropertyDialogPane(uint32_t itemId, uint16_t icon, const char* name,
                                                               int32_t count, uint32_t price, uint32_t thirdValue,
                                                               EmployeeDialogPane* owner)
    : DialogPane("Property", 1, 1),
      owner_(owner),
      flag_(thirdValue),
      price_(price),
      count_(count),
      name_(name ? name : ""),
      icon_(icon),
      itemId_(itemId) {
  Rect frame;
  // If the layout cannot be loaded, the failure is recorded and the pane is never attached or
  // registered for input.
  GUI* gui = LoadDialogLayout(*this, kLayout, &frame);
  if (!gui) {
    RecordFailure();
    return;
  }
  // The controls are added in the order of the Control enum values (OK 0, Cancel 1, Clr 2, price
  // 3, name 4, count 5, Sell label 6). Each step is skipped once a fatal error is set, so a
  // failure stops the window before it is attached.
  AddControl(gui->CreateImageButton("OK"));
  if (!GetFatalError()) AddControl(gui->CreateImageButton("Cancel"));
  if (!GetFatalError()) AddControl(gui->CreateImageButton("Clr"));
  if (GetFatalError()) return;

  char text[32];
  gui->LoadControlRectAndColors("Sell");
  const Rect sell = GUI::ControlRect;
  Rect priceRect = sell;
  // The price field starts kPriceIndent pixels right of the "Sell" box, which leaves room for the
  // "Sell " label built below. For example, a box with left 40 gives a field starting at 70.
  priceRect.left += kPriceIndent;
  std::snprintf(text, sizeof text, "%u", price_);
  auto* priceField = new TextEditControlPane(text, 0, GUI::Color0, GUI::Color1, &priceRect, 0, 0);
  // Select-all on focus means a new typed price replaces the old one rather than adding to it.
  priceField->SetSelectAllOnFocus(1);
  AddControl(priceField);
  if (GetFatalError()) return;

  gui->LoadControlRectAndColors("Name");
  const Rect nameRect = GUI::ControlRect;
  AddControl(new StaticTextControlPane(name_.c_str(), 0, GUI::Color0, GUI::Color1, &nameRect, 0, 4, -1));
  if (GetFatalError()) return;

  // The count stands right-aligned, at 6 pixels a byte.
  gui->LoadControlRectAndColors("Number");
  Rect countRect = GUI::ControlRect;
  std::snprintf(text, sizeof text, "%d", count_);
  // For example, a count of 250 prints as "250" (3 bytes), so the left edge becomes right minus
  // 18.
  countRect.left = countRect.right - 6 * static_cast<int32_t>(std::strlen(text));
  AddControl(new StaticTextControlPane(text, 0, GUI::Color0, GUI::Color1, &countRect, 0, 4, -1));
  if (GetFatalError()) return;

  // The label sits in the indent left of the price field and ends 2 pixels above the box's bottom
  // edge. With sell.bottom 100 it spans 86 to 98 vertically.
  const Rect label{sell.bottom - kPropertyLabelTop, sell.left, sell.bottom - kPropertyLabelBottom,
                   sell.left + kPriceIndent};
  AddControl(new StaticTextControlPane("Sell ", 0, kPropertyLabelInk, 0, &label, 0, 4, -1));
  if (GetFatalError()) return;
  gui->GetControlRect(&pictureRect_, "Item");

  SetDefaultControl(kOk);
  SetCancelControl(kCancel);
  SetFocusControl(kPrice);

  Pane* parent = pane_roles::BackPane();
  if (!parent) parent = ScreenPane::GetInstance();
  // The window is attached under the back pane, or under the screen when no back pane exists.
  // Input is registered only if that attach succeeded.
  Attach(EmployeeDialogPane::CentredFrame(frame), nullptr, parent);
  if (GetFatalError()) return;
  RegisterInput(nullptr, parent);
}

EmployeeItemPropertyDialogPane::~EmployeeItemPropertyDialogPane() {
  Detach();
  UnregisterInput();
}

void EmployeeItemPropertyDialogPane::Draw() {
  DialogPane::Draw();
  PixMap icon;
  // The item's picture is drawn over the frame at pictureRect_'s top-left, offset by the icon's
  // own bounds. With no pixels loaded, only the frame is drawn.
  IconImageLib::GetIcon(IconImageLib::kItem, EmployeeDialogPane::ItemPictureNumber(icon_), &icon);
  if (!icon.pBaseAddr) return;
  const Rect& b = icon.bounds;
  const Rect to{pictureRect_.top + b.top, pictureRect_.left + b.left, pictureRect_.top + b.bottom,
                pictureRect_.left + b.right};
  DrawPixMap(&icon, &b, &to, 1, 0);
}

void EmployeeItemPropertyDialogPane::OnControlEvent(int32_t index, int32_t) {
  // Once closed, any late control events are ignored.
  if (closed_) return;
  EmployeeDialogPane* owner = owner_.Get();
  // A shop that has closed counts as gone, the same as one that no longer exists.
  if (owner && owner->IsClosed()) owner = nullptr;
  switch (index) {
    case kOk: {
      // The shop is gone: nothing to set a price in.
      if (!owner) break;
      // flag_ is set to 1 before the price is read, so the shop receives 1 with any price sent
      // from here.
      flag_ = 1;
      auto* field = dynamic_cast<TextEditControlPane*>(GetControl(kPrice));
      char text[kReadBytes + 1] = {};
      if (field) field->GetText(text, kReadBytes);
      // A text that is no amount leaves the price as it was.
      if (const std::optional<uint32_t> typed = ParseAmount(text, 0, UINT32_MAX)) price_ = *typed;
      // A price of 0 returns before Close, so the window stays open and nothing is sent.
      if (price_ == 0) return;
      // The pending price is stored on the shop before the set-price request is armed with the
      // item id.
      owner->SetPendingPrice(price_, flag_);
      owner->ArmRequest(EmployeeDialogPane::kSetPriceTimer, itemId_, 0);
      break;
    }
    case kClear:
      // Take-back sends the whole count shown in the window.
      if (owner) owner->ArmRequest(EmployeeDialogPane::kTakeBackTimer, itemId_, static_cast<uint32_t>(count_));
      break;
    case kCancel:
      break;
    default:
      // Other controls, such as the price field, return here without closing the window.
      return;
  }
  Close();
}

void EmployeeItemPropertyDialogPane::Close() {
  // The closed_ guard makes a repeated Close do nothing. The first call detaches the pane, drops
  // its input registration and hands it to the BlackHole.
  if (closed_) return;
  closed_ = true;
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}
