// The trade's item choice.
#include "dialogs/AddItemDialog.h"

#include <optional>

#include "core/Error.h"
#include "core/Event.h"
#include "dialogs/ExchangeDialog.h"
#include "dialogs/ExchangeItemListPane.h"
#include "dialogs/ExchangeMessage.h"
#include "dialogs/InventoryItemDoor.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "panes/ScrollableControlPane.h"

const ClassInfo AddItemDialog::classInfo(nullptr, &DialogPane::classInfo);

namespace {

// An exchange message of this type is the server's cancellation of the item choice; HandlePacket
// compares it with the type of each fully read message.
constexpr uint8_t kItemChoiceCancelType = 4;

}  // namespace

// Each step that can fail is followed by a GetFatalError check and an early return, so a failed
// build leaves the dialog with no parent and no input registration.
AddItemDialog::AddItemDialog(ExchangeDialog* trade, uint32_t partnerId)
    : DialogPane("", 1, 0), trade_(trade), hasTrade_(trade != nullptr), partnerId_(partnerId) {
  GUI* gui = GUI::GetInstance();
  if (!gui || !gui->LoadLayout(kLayout)) {
    RecordFailure();
    return;
  }
  Rect frame;
  gui->GetControlRect(&frame, "Noname");
  // Rect fields run top, left, bottom, right, so the frame moves kDown down and kRight right: a
  // Noname rect of {0, 0, 100, 200} becomes {20, 115, 120, 315}.
  frame = Rect{frame.top + kDown, frame.left + kRight, frame.bottom + kDown, frame.right + kRight};
  AddControl(gui->CreateImageButton("Close"));
  if (!GetFatalError()) AddControl(gui->CreateImageButton("Cancel"));
  if (GetFatalError()) return;
  // Slots for which SlotItem yields no value are skipped, so the list holds only filled slots,
  // each keyed by its slot number.
  auto* list = new MyItemListPane;
  for (uint8_t slot = kFirstSlot; slot <= kLastSlot; ++slot)
    if (const std::optional<inventory_door::Item> item = inventory_door::SlotItem(slot))
      list->AddItem(slot, item->icon, item->name.c_str());
  Rect r;
  gui->GetControlRect(&r, "List");
  AddControl(new ScrollableControlPane(&r, list));
  if (GetFatalError()) return;
  // These indices follow the order of the AddControl calls above: Close, then Cancel, then the
  // scroll host of the list.
  SetFocusControl(kList);
  SetDefaultControl(kClose);
  SetCancelControl(kCancel);

  // Falls back to the screen when no back pane exists.
  Pane* parent = pane_roles::BackPane();
  if (!parent) parent = ScreenPane::GetInstance();
  Attach(frame, nullptr, parent);
  if (GetFatalError()) return;
  RegisterInput(nullptr, parent);
}

AddItemDialog::~AddItemDialog() {
  Detach();
  UnregisterInput();
}

// The list control is the scroll host, and the item list is the pane it hosts; either cast failing
// yields null.
MyItemListPane* AddItemDialog::List() const {
  auto* host = dynamic_cast<ScrollableControlPane*>(GetControl(kList));
  return host ? dynamic_cast<MyItemListPane*>(host->Host()) : nullptr;
}

// A closed dialog, a null buffer or a non-positive length leaves the packet alone, and every path
// returns false.
bool AddItemDialog::HandlePacket(Event& event) {
  // The trade window beneath sees every packet too.
  if (closed_ || !event.buffer || event.length <= 0) return false;
  ExchangeMessage m;
  if (ReadExchangeMessage(event.buffer, static_cast<uint32_t>(event.length), &m) == ExchangeRead::kRead &&
      m.type == kItemChoiceCancelType)
    Close();
  return false;
}

void AddItemDialog::OnControlEvent(int32_t index, int32_t) {
  if (closed_) return;
  if (index == kClose) {
    const MyItemListPane* list = List();
    // Slot 0 stands for no selection, and a missing list counts as no selection.
    const uint8_t slot = list ? list->GetSelectedSlot() : 0;
    // A trade that ended meanwhile takes no offer.
    const bool tradeOpen = !hasTrade_ || (trade_.Get() && !trade_.Get()->IsClosed());
    // Close runs in every case, with or without an offer.
    if (slot != 0 && tradeOpen) exchange_request::SendOfferItem(partnerId_, slot);
    Close();
  } else if (index == kCancel) {
    Close();
  }
}

void AddItemDialog::UpdateControls() {
  ControlPane* close = GetControl(kClose);
  const MyItemListPane* list = List();
  if (!close || !list) return;
  // Close is enabled exactly when a slot is selected, and it is toggled only on a change of state.
  const bool on = list->GetSelectedSlot() != 0;
  if (on && !close->IsEnabled()) close->Enable();
  if (!on && close->IsEnabled()) close->Disable();
}

void AddItemDialog::Close() {
  // A second call does nothing, and closed_ also stops HandlePacket and OnControlEvent from acting
  // afterwards.
  if (closed_) return;
  closed_ = true;
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}
