// The trade's count window.
#include "dialogs/AddItemWithCountDialog.h"

#include <optional>

#include "core/Error.h"
#include "core/Event.h"
#include "core/Language.h"
#include "core/ParseAmount.h"
#include "dialogs/ExchangeDialog.h"
#include "dialogs/ExchangeMessage.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"

const ClassInfo AddItemWithCountDialog::classInfo(nullptr, &DialogPane::classInfo);

namespace {

constexpr int32_t kCountTitleColour = 255;
constexpr int32_t kCountFieldColour = 20;
constexpr int32_t kCountBackColour = 31;
constexpr int16_t kCountFieldCap = 20;
constexpr uint8_t kCountCancelType = 4;

// A function-local static, so every count window shares one Layout, built on the first call.
AddItemWithCountDialog::Layout& CountLayoutSlot() {
  static AddItemWithCountDialog::Layout layout;
  return layout;
}

}  // namespace

// Returns the cached layout once it is loaded. Without a GUI it returns it unloaded, so the
// constructor records a failure. After a fatal error loaded stays false, so the next call reads
// the layout file again.
const AddItemWithCountDialog::Layout& AddItemWithCountDialog::LoadLayout() {
  Layout& l = CountLayoutSlot();
  if (l.loaded) return l;
  GUI* gui = GUI::GetInstance();
  if (!gui) return l;
  // The layout current before stays current for whoever reads it next.
  LayoutScope scope(kLayout);
  int32_t frame = 0;
  gui->GetControlImageName(0, &l.backgroundName, &frame, "Noname");
  PixMap background;
  gui->LoadControlImage(0, &background, "Noname");
  l.background = background.bounds;
  gui->GetControlRect(&l.ok, "OK");
  gui->GetControlRect(&l.cancel, "Cancel");
  gui->GetControlRect(&l.title, "Title");
  gui->GetControlRect(&l.text, "Text");
  l.loaded = !GetFatalError();
  return l;
}

// Resets the shared layout to its defaults, so the next LoadLayout reads the file afresh.
void AddItemWithCountDialog::ForgetLayout() { CountLayoutSlot() = Layout{}; }

// Only the first kReadBytes (4) characters are copied into a zero-filled buffer and parsed with
// bounds 0 and 9999. For example "42" gives 42, "300" gives 255, and "12345" is read as "1234" and
// held at 255.
bool AddItemWithCountDialog::ReadCount(const char* text, uint8_t* out) {
  if (!text) return false;
  char head[kReadBytes + 1] = {};
  for (int i = 0; i < kReadBytes && text[i]; ++i) head[i] = text[i];
  const std::optional<uint32_t> count = ParseAmount(head, 0, 9999);
  if (!count) return false;
  *out = static_cast<uint8_t>(*count < kMaxCount ? *count : kMaxCount);
  return true;
}

AddItemWithCountDialog::AddItemWithCountDialog(ExchangeDialog* trade, uint32_t partnerId, uint8_t slot)
    : DialogPane("", 1, 1), trade_(trade), partnerId_(partnerId), slot_(slot) {
  // A layout that failed to load makes the constructor record the failure and return before any
  // control exists.
  const Layout& l = LoadLayout();
  if (!l.loaded) {
    RecordFailure();
    return;
  }
  SetGuiBackground(l.backgroundName.c_str());
  Rect ok = l.ok, cancel = l.cancel;
  auto* okButton = new ImageButtonControlPane(kOkButton, &ok, nullptr, nullptr, nullptr);
  // Neither button takes focus; SetFocusControl below puts it on the text field.
  okButton->SetFocusable(0);
  AddControl(okButton);
  if (GetFatalError()) return;
  auto* cancelButton = new ImageButtonControlPane(kCancelButton, &cancel, nullptr, nullptr, nullptr);
  cancelButton->SetFocusable(0);
  AddControl(cancelButton);
  if (GetFatalError()) return;
  AddControl(new StaticTextControlPane(Language::GetMessage(kTitleMessage), 1, kCountTitleColour, kCountBackColour,
                                       &l.title, 0, 4, -1));
  if (GetFatalError()) return;
  auto* field = new TextEditControlPane("", 1, kCountFieldColour, kCountBackColour, &l.text, 0, 0);
  // The field accepts up to 20 characters, but ReadCount looks only at the first four.
  field->SetMaxLength(kCountFieldCap);
  AddControl(field);
  if (GetFatalError()) return;
  SetFocusControl(kText);
  SetDefaultControl(kOk);
  SetCancelControl(kCancel);

  // The window is centred on x = 320 relative to the background's left edge and sits kDown below
  // its top. For example, a background at left 0 with width 300 gives left 170 and right 470.
  const int32_t width = l.background.Width();
  const int32_t left = l.background.left + kCentreX - width / 2;
  const int32_t top = l.background.top + kDown;
  Pane* parent = pane_roles::BackPane();
  if (!parent) parent = ScreenPane::GetInstance();
  Attach(Rect{top, left, top + l.background.Height(), left + width}, nullptr, parent);
  if (GetFatalError()) return;
  RegisterInput(nullptr, parent);
}

AddItemWithCountDialog::~AddItemWithCountDialog() {
  Detach();
  UnregisterInput();
}

bool AddItemWithCountDialog::HandlePacket(Event& event) {
  // The trade window beneath sees every packet too.
  if (closed_ || !event.buffer || event.length <= 0) return false;
  // Only a cancellation the trade window applies too: a short one is
  // ignored by both.
  ExchangeMessage m;
  if (ReadExchangeMessage(event.buffer, static_cast<uint32_t>(event.length), &m) == ExchangeRead::kRead &&
      m.type == kCountCancelType)
    Close();
  return false;
}

void AddItemWithCountDialog::OnControlEvent(int32_t index, int32_t) {
  if (closed_) return;
  if (index == kOk) {
    auto* field = dynamic_cast<TextEditControlPane*>(GetControl(kText));
    // The buffer is zero-filled and one byte longer than the kReadBytes requested, so the text
    // stays terminated.
    char text[kReadBytes + 1] = {};
    if (field) field->GetText(text, kReadBytes);
    uint8_t count = 0;
    // No number: nothing is sent and the window stays to be mended.
    if (!ReadCount(text, &count)) return;
    // A trade that ended meanwhile takes no offer.
    if (trade_.Get() && !trade_.Get()->IsClosed()) exchange_request::SendOfferCount(partnerId_, slot_, count);
    Close();
  } else if (index == kCancel) {
    Close();
  }
}

void AddItemWithCountDialog::UpdateControls() {
  ControlPane* ok = GetControl(kOk);
  const auto* field = dynamic_cast<const TextEditControlPane*>(GetControl(kText));
  if (!ok || !field) return;
  // OK is enabled for any non-empty text; text that is not a number still reaches ReadCount and is
  // refused there.
  const bool on = !field->IsEmpty();
  if (on && !ok->IsEnabled()) ok->Enable();
  if (!on && ok->IsEnabled()) ok->Disable();
}

void AddItemWithCountDialog::Close() {
  // A second call does nothing, and closed_ also stops HandlePacket and OnControlEvent from acting
  // afterwards.
  if (closed_) return;
  closed_ = true;
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}
