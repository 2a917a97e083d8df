// The trade window: building it, the server's 0x42 packets, the player's
// requests, the enabled controls and the partner's marker.
#include "dialogs/ExchangeDialog.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "core/ClientPlayerName.h"
#include "core/Error.h"
#include "core/Event.h"
#include "core/ParseAmount.h"
#include "core/Seams.h"
#include "dialogs/AddItemDialog.h"
#include "dialogs/AddItemWithCountDialog.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/ExchangeItemListPane.h"
#include "dialogs/ExchangeMessage.h"
#include "display/VideoSystem.h"
#include "packet/SExchange.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/DraggedPane.h"
#include "panes/GUI.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"

const ClassInfo ExchangeDialog::classInfo(nullptr, &DialogPane::classInfo);

namespace {

constexpr int32_t kExchangeAlertButton = 15;
// Counts dialogs that were fully attached and registered for input. Each dialog adds to it at most
// once and removes itself once in Leave, guarded by counted_.
int32_t g_exchangeOpenCount = 0;

ExchangeDialog::Hooks& ExchangeHooksSlot() {
  // A single set of hooks is shared by every exchange dialog. A missing hook is tested before each
  // use.
  static ExchangeDialog::Hooks hooks;
  return hooks;
}

// A text control from the layout: its rectangle and its first two colours.
StaticTextControlPane* ExchangeStaticText(GUI& gui, const char* control, const char* text) {
  // GUI::ControlRect and the colours are shared values filled by this load, so they are read
  // immediately after it.
  gui.LoadControlRectAndColors(control);
  const Rect r = GUI::ControlRect;
  return new StaticTextControlPane(text, 1, GUI::Color0, GUI::Color1, &r, 0, 4, -1);
}

}  // namespace

void ExchangeDialog::SetHooks(Hooks hooks) { ExchangeHooksSlot() = std::move(hooks); }
void ExchangeDialog::ResetHooks() { ExchangeHooksSlot() = Hooks{}; }
int32_t ExchangeDialog::OpenCount() { return g_exchangeOpenCount; }

ExchangeDialog* ExchangeDialog::Open(const uint8_t* payload, uint32_t length) {
  ExchangeMessage m;
  // Only a readable message of type 0 opens a trade window.
  if (ReadExchangeMessage(payload, length, &m) != ExchangeRead::kRead || m.type != 0) return nullptr;
  auto* dialog = new ExchangeDialog(m);
  // A constructor that stopped early leaves the dialog unattached or unregistered. That dialog is
  // closed and null is returned.
  if (!dialog->IsInTree() || !dialog->IsRegisteredForInput()) {
    dialog->Close();
    return nullptr;
  }
  return dialog;
}

ExchangeDialog::ExchangeDialog(const ExchangeMessage& opening)
    : DialogPane("", 1, 0), partnerId_(opening.partnerId), partnerName_(opening.text) {
  // A left edge of -1 stays in place unless the layout has a "YourACK" control, in which case the
  // marker is loaded below.
  marker_.left = -1;
  Rect frame;
  GUI* gui = LoadDialogLayout(*this, kLayout, &frame);
  if (!gui) {
    RecordFailure();
    return;
  }
  if (GetFatalError()) return;
  // The frame is centred across the screen and moved down by kDown. For example, a screen 800 wide
  // and a frame 400 wide give dh = 200.
  const int32_t dh = VideoSystem::GetWidth() / 2 - frame.Width() / 2;
  frame_ = Rect{frame.top + kDown, frame.left + dh, frame.bottom + kDown, frame.right + dh};

  AddControl(gui->CreateImageButton("OK"));
  if (!GetFatalError()) AddControl(gui->CreateImageButton("Cancel"));
  if (!GetFatalError()) AddControl(ExchangeStaticText(*gui, "MyID", ClientPlayerName()));
  if (!GetFatalError()) {
    Rect r;
    gui->GetControlRect(&r, "MyExchange");
    AddControl(new ScrollableControlPane(&r, new ExchangeItemListPane));
  }
  if (!GetFatalError()) {
    gui->LoadControlRectAndColors("MyMoney");
    const Rect r = GUI::ControlRect;
    AddControl(new TextEditControlPane("0", 1, GUI::Color0, GUI::Color1, &r, 0, 0));
  }
  if (!GetFatalError()) AddControl(ExchangeStaticText(*gui, "YourID", partnerName_.c_str()));
  if (!GetFatalError()) {
    Rect r;
    gui->GetControlRect(&r, "YourExchange");
    AddControl(new ScrollableControlPane(&r, new ExchangeItemListPane));
  }
  if (!GetFatalError()) {
    StaticTextControlPane* money = ExchangeStaticText(*gui, "YourMoney", "0");
    // The partner's money text is capped at kPartnerMoneyCap characters.
    money->SetMaxLength(kPartnerMoneyCap);
    AddControl(money);
  }
  if (GetFatalError()) return;
  if (gui->HasControl("YourACK")) {
    gui->GetControlRect(&marker_, "YourACK");
    gui->LoadControlImage(0, &unconfirmedMarker_, "YourACK");
    gui->LoadControlImage(1, &confirmedMarker_, "YourACK");
  }

  SetFocusControl(kOk);
  SetDefaultControl(kOk);
  SetCancelControl(kCancel);
  SetAcceptsDrops(1);
  // The dialog takes kInputLevel and, once counted, holds the modal at that level. Leave releases
  // the hold.
  SetInputLevel(kInputLevel);
  SetDraggable(0);

  if (const Hooks& hooks = ExchangeHooksSlot(); hooks.showInventoryPage) hooks.showInventoryPage();

  Pane* parent = pane_roles::BackPane();
  if (!parent) parent = ScreenPane::GetInstance();
  Attach(frame_, nullptr, parent);
  if (GetFatalError()) return;
  RegisterInput(nullptr, parent);
  if (GetFatalError()) return;
  // The count and the hold happen only after the attach and the input registration have both
  // succeeded.
  ++g_exchangeOpenCount;
  counted_ = true;
  modal_.Hold(kInputLevel);
}

ExchangeDialog::~ExchangeDialog() {
  Leave();
  Detach();
  UnregisterInput();
}

void ExchangeDialog::Leave() {
  // Leave runs from both Close and the destructor, and counted_ keeps the count from being lowered
  // twice. It also closes every count window still alive and the item choice, then forgets them.
  if (counted_) {
    counted_ = false;
    --g_exchangeOpenCount;
  }
  modal_.Release();
  for (LiveRef<AddItemWithCountDialog>& ref : countDialogs_)
    if (AddItemWithCountDialog* count = ref.Get()) count->Close();
  countDialogs_.clear();
  if (AddItemDialog* choice = itemChoice_.Get()) choice->Close();
  itemChoice_ = LiveRef<AddItemDialog>();
}

void ExchangeDialog::Close() {
  // The closed_ guard makes Close happen once. The pane is then handed to the BlackHole.
  if (closed_) return;
  closed_ = true;
  Leave();
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

std::vector<AddItemWithCountDialog*> ExchangeDialog::CountDialogs() const {
  std::vector<AddItemWithCountDialog*> out;
  for (const LiveRef<AddItemWithCountDialog>& ref : countDialogs_)
    if (AddItemWithCountDialog* d = ref.Get(); d && !d->IsClosed()) out.push_back(d);
  return out;
}

int32_t ExchangeDialog::StateValue() const {
  // The state packs three flags: 4 for a confirm sent but not yet answered, 2 for own confirmed, 1
  // for partner confirmed. A pending confirm with the partner confirmed gives 5.
  return (confirmPending_ ? 4 : 0) + (ownConfirmed_ ? 2 : 0) + (partnerConfirmed_ ? 1 : 0);
}

// ---------------------------------------------------------------- the player

bool ExchangeDialog::AcceptDrop(DropRecord* drop, uint8_t hovering) {
  // Only inventory drops are accepted, and only on release, not while hovering.
  if (closed_ || !drop || hovering || drop->kind != kInventoryDrop) return false;
  const Hooks& hooks = ExchangeHooksSlot();
  // With no slot hook the slot is -1 and the drop is refused. The slot must fit in one byte, 0 to
  // 255.
  const int32_t slot = hooks.inventorySlotOf ? hooks.inventorySlotOf(drop->source) : -1;
  if (slot < 0 || slot > 255) return false;
  exchange_request::SendOfferItem(partnerId_, static_cast<uint8_t>(slot));
  return true;
}

bool ExchangeDialog::OnMouseEvent(Event& event) {
  if (event.kind == kLeftDoubleClick && !closed_) {
    Rect list;
    if (ControlPane* mine = GetControl(kMyItems)) {
      mine->GetFrame(&list);
      // The hit test includes the list's top and left edges and excludes its bottom and right
      // edges.
      if (event.v >= list.top && event.v < list.bottom && event.h >= list.left && event.h < list.right) {
        OpenItemChoice();
        return true;
      }
    }
  }
  return DialogPane::OnMouseEvent(event);
}

AddItemDialog* ExchangeDialog::OpenItemChoice() {
  if (closed_) return nullptr;
  // At most one item choice is open at a time, and an open one is returned instead of a new one.
  if (AddItemDialog* open = ItemChoice()) return open;
  auto* choice = new AddItemDialog(this, partnerId_);
  // A choice that failed to attach or register is closed, and null is returned.
  if (!choice->IsInTree() || !choice->IsRegisteredForInput()) {
    choice->Close();
    return nullptr;
  }
  // Above the trade's hold on input, as the count window.
  choice->SetInputLevel(kInputLevel);
  itemChoice_ = LiveRef<AddItemDialog>(choice);
  return choice;
}

AddItemDialog* ExchangeDialog::ItemChoice() const {
  AddItemDialog* choice = itemChoice_.Get();
  return choice && !choice->IsClosed() ? choice : nullptr;
}

bool ExchangeDialog::OnKeyEvent(Event& event) {
  // Neither Enter nor Space may confirm the trade by accident.
  if (event.kind == kKeyDown && (event.keyCode == kKeyEnter || event.keyCode == kKeySpace)) return true;
  return DialogPane::OnKeyEvent(event);
}

void ExchangeDialog::OnControlEvent(int32_t index, int32_t) {
  if (closed_) return;
  if (index == kOk) {
    exchange_request::SendConfirm(partnerId_);
    // Until the server's type-5 reply arrives, confirmPending_ keeps OK and the money field
    // disabled through UpdateControls.
    confirmPending_ = true;
  } else if (index == kCancel) {
    // Cancel only sends the request. The window closes when the server's type-4 message arrives.
    exchange_request::SendCancel(partnerId_);
  }
}

void ExchangeDialog::SetFocusControl(int32_t index) {
  // Once the money has been sent, the focus never returns to the money field.
  if (index == kMyMoney && moneyCommitted_) return;
  auto* money = dynamic_cast<TextEditControlPane*>(GetControl(kMyMoney));
  if (GetFocusControl() == kMyMoney && index != kMyMoney && money && money->IsEnabled()) {
    char text[kMoneyReadBytes + 2] = {};
    // The buffer holds one byte past the limit, so a longer text shows up as n > kMoneyReadBytes
    // rather than being cut silently.
    const int16_t n = money->GetText(text, kMoneyReadBytes + 1);
    // Empty, not all digits, past 32 bits, or too long to judge: nothing is
    // sent and the focus stays for the player to mend it.
    const std::optional<uint32_t> amount =
        n > kMoneyReadBytes ? std::nullopt : ParseAmount(text, 0, UINT32_MAX);
    if (!amount) return;
    exchange_request::SendMoney(partnerId_, *amount);
    // The money is sent once, when the focus first leaves the field with a valid amount.
    moneyCommitted_ = true;
  }
  DialogPane::SetFocusControl(index);
}

ExchangeDialog::Controls ExchangeDialog::ControlsFor(int32_t state, Controls now) {
  switch (state) {
    // Controls are given as {ok, cancel, money}. In state 1, only the partner has confirmed. Any
    // state holding 2 or 4 allows only Cancel. States 3, 6 and 7 keep whatever is enabled now.
    case 0:
      return Controls{true, true, true};
    case 1:
      return Controls{true, true, false};
    case 2:
    case 4:
    case 5:
      return Controls{false, true, false};
    default:
      return now;
  }
}

void ExchangeDialog::UpdateControls() {
  ControlPane* ok = GetControl(kOk);
  ControlPane* cancel = GetControl(kCancel);
  ControlPane* money = GetControl(kMyMoney);
  if (!ok || !cancel || !money) return;
  const Controls want = ControlsFor(StateValue(), Controls{ok->IsEnabled(), cancel->IsEnabled(), money->IsEnabled()});
  // A control is toggled only when its state differs from the one wanted.
  for (auto [control, on] : {std::pair{ok, want.ok}, std::pair{cancel, want.cancel}, std::pair{money, want.money}}) {
    if (on && !control->IsEnabled()) control->Enable();
    if (!on && control->IsEnabled()) control->Disable();
  }
}

void ExchangeDialog::Draw() {
  DialogPane::Draw();
  if (!HasMarker()) return;
  // The marker shows the confirmed picture once the partner has confirmed, drawn at marker_'s
  // top-left plus the picture's bounds.
  const PixMap& picture = partnerConfirmed_ ? confirmedMarker_ : unconfirmedMarker_;
  if (!picture.pBaseAddr) return;
  const Rect& b = picture.bounds;
  const Rect to{marker_.top + b.top, marker_.left + b.left, marker_.top + b.bottom, marker_.left + b.right};
  DrawPixMap(&picture, &picture.bounds, &to, 1, 0);
}

// ---------------------------------------------------------------- the server

bool ExchangeDialog::HandlePacket(Event& event) {
  // The length is checked before payload[0] is read.
  if (closed_ || !event.buffer || event.length <= 0) return false;
  const uint8_t* payload = event.buffer;
  // Packets with other opcodes return false so other handlers can take them.
  if (payload[0] != SExchange::kOpcode) return false;
  ExchangeMessage m;
  // A short packet is logged by the reader and consumed unapplied.
  if (ReadExchangeMessage(payload, static_cast<uint32_t>(event.length), &m) == ExchangeRead::kRead)
    HandleExchangePacket(m);
  return true;
}

void ExchangeDialog::HandleExchangePacket(const ExchangeMessage& m) {
  // Type 0, the opening message, and unknown types are ignored here.
  switch (m.type) {
    case 1:
      AskItemCount(m);
      break;
    case 2:
      ShowOfferedItem(m);
      break;
    case 3:
      ShowMoney(m);
      break;
    case 4:
      CancelExchange(m);
      break;
    case 5:
      ShowConfirmation(m);
      break;
    default:
      break;
  }
}

void ExchangeDialog::AskItemCount(const ExchangeMessage& m) {
  // Each type-1 message opens its own count window, so several can be open at once. Each is
  // tracked so that Leave can close it.
  auto* count = new AddItemWithCountDialog(this, partnerId_, m.byte1);
  if (!count->IsInTree() || !count->IsRegisteredForInput()) {
    count->Close();
    return;
  }
  // The count window is raised to the trade's input level so it can take input above the trade's
  // hold.
  count->SetInputLevel(kInputLevel);
  count->SetDraggable(0);
  countDialogs_.emplace_back(count);
}

void ExchangeDialog::ShowOfferedItem(const ExchangeMessage& m) {
  // byte1 0 means the player's own list, and any other value means the partner's list.
  auto* host = dynamic_cast<ScrollableControlPane*>(GetControl(m.byte1 == 0 ? kMyItems : kPartnerItems));
  auto* list = host ? dynamic_cast<ExchangeItemListPane*>(host->Host()) : nullptr;
  if (list) list->SetItem(m.key, m.icon, m.text.c_str());
}

void ExchangeDialog::ShowMoney(const ExchangeMessage& m) {
  char text[16];
  // A 32-bit amount takes at most 10 digits, so 16 bytes are enough.
  std::snprintf(text, sizeof text, "%u", m.amount);
  if (m.byte1 == 0) {
    auto* money = dynamic_cast<TextEditControlPane*>(GetControl(kMyMoney));
    // The player's own amount replaces the text of the editable field.
    if (money && money->Editor()) money->Editor()->ReplaceText(text);
  } else if (auto* money = dynamic_cast<StaticTextControlPane*>(GetControl(kPartnerMoney))) {
    money->SetText(text);
  }
}

void ExchangeDialog::CancelExchange(const ExchangeMessage& m) {
  // The server's text is shown in an alert before the window closes.
  new AlertPane(m.text.c_str(), this, kExchangeAlertButton, AlertPane::kNoSecondButton, nullptr);
  Close();
}

void ExchangeDialog::ShowConfirmation(const ExchangeMessage& m) {
  // A nonzero byte1 is the partner's confirmation, which also redraws the marker. Zero answers the
  // player's own pending confirm.
  if (m.byte1 != 0) {
    partnerConfirmed_ = true;
    if (HasMarker()) Invalidate(&marker_);
  } else {
    confirmPending_ = false;
    ownConfirmed_ = true;
  }
  // When both sides have confirmed, the trade ends with the server's text in an alert, and the
  // window closes.
  if (ownConfirmed_ && partnerConfirmed_) {
    new AlertPane(m.text.c_str(), this, kExchangeAlertButton, AlertPane::kNoSecondButton, nullptr);
    Close();
    return;
  }
  RefreshDefaultButton();
}

// Each named seam reports whether its hook is currently set.
QV_SEAM("ExchangeDialog.inventorySlotOf", [] { return bool(ExchangeHooksSlot().inventorySlotOf); });
QV_SEAM("ExchangeDialog.showInventoryPage", [] { return bool(ExchangeHooksSlot().showInventoryPage); });
