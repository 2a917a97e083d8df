// The hired-merchant shop window: building it, the server's 0x4F packets,
// drawing, the tooltip, the owner's requests and the timers they leave from.
#include "dialogs/EmployeeDialogPane.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/ByteCursor.h"
#include "core/Error.h"
#include "core/Event.h"
#include "core/Language.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/EmployeeItemPropertyDialogPane.h"
#include "dialogs/EmployeeQuantityInputDialogPane.h"
#include "dialogs/InventoryItemDoor.h"
#include "display/ImageLib.h"
#include "link/Socket.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/DraggedPane.h"
#include "panes/GUI.h"
#include "panes/ScreenPane.h"
#include "panes/ToolTipPane.h"
#include "world/MapPane.h"

const ClassInfo EmployeeDialogPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {

// A request that does not fit in 256 bytes fails the writer's Ok check and is never sent. The
// largest request here is 7 header bytes plus 12 field bytes.
constexpr size_t kEmployeeRequestBytes = 256;
constexpr uint8_t kEmployeeRequestSubType = 1;
// Icons count from 0x8001: 0x8001 is picture 0 and 0x8005 is picture 4. Any icon below 0x8001 also
// gives picture 0.
constexpr uint16_t kEmployeeFirstIcon = 0x8001;

Rect EmployeeMoved(const Rect& r, int32_t dv, int32_t dh) {
  return Rect{r.top + dv, r.left + dh, r.bottom + dv, r.right + dh};
}

// Text centred in a rectangle at 6 pixels a byte, the pen on its bottom.
void EmployeeCentredText(Pane& pane, const Rect& r, const char* text) {
  // The text is centred at three pixels per byte on each side. In a rectangle from left 100 to
  // right 200, "1234" starts at 150 - 12 = 138.
  const int32_t n = static_cast<int32_t>(std::strlen(text));
  pane.MovePenTo((r.left + r.right) / 2 - 3 * n, r.bottom);
  pane.DrawText(text, n, 0, 0);
}

}  // namespace

Rect EmployeeDialogPane::CentredFrame(const Rect& layoutFrame) {
  // The frame moves kDown (100) pixels down and kCentreX - width/2 pixels right. A layout frame
  // {0, 0, 150, 200} lands at {100, 220, 250, 420}.
  return EmployeeMoved(layoutFrame, kDown, kCentreX - layoutFrame.Width() / 2);
}

int32_t EmployeeDialogPane::ItemPictureNumber(uint16_t icon) {
  return icon >= kEmployeeFirstIcon ? icon - kEmployeeFirstIcon : 0;
}

EmployeeDialogPane* EmployeeDialogPane::Open(const uint8_t* payload, uint32_t length) {
  EmployeeShopRecords::Header header;
  // Only a whole-shop packet of the shop sub-type opens a window. Other 0x4F packets go to an open
  // window's HandleShopPacket.
  if (!EmployeeShopRecords::ReadShopHeader(payload, length, &header) ||
      header.subType != EmployeeShopRecords::kShopSubType || header.mode != EmployeeShopRecords::kWholeShop)
    return nullptr;
  EmployeeShopRecords shop;
  BEReader body(payload + EmployeeShopRecords::kHeaderBytes, length - EmployeeShopRecords::kHeaderBytes);
  if (!shop.ReadItemList(body)) return nullptr;
  auto* dialog = new EmployeeDialogPane(header.shopId, std::move(shop));
  // A construction that failed to attach or register is closed and yields null. The opened request
  // goes out only for a window that stands.
  if (!dialog->IsInTree() || !dialog->IsRegisteredForInput()) {
    dialog->Close();
    return nullptr;
  }
  dialog->SendOpened();
  return dialog;
}

EmployeeDialogPane::EmployeeDialogPane(uint32_t shopId, EmployeeShopRecords shop)
    : DialogPane("Employee", 1, 1), shopId_(shopId), shop_(std::move(shop)) {
  SetPassesUnhandledKeys(1);
  SetAcceptsDrops(1);
  Rect frame;
  GUI* gui = LoadDialogLayout(*this, kLayout, &frame);
  // LoadDialogLayout leaves recording the failure to the pane, which does it here.
  if (!gui) {
    RecordFailure();
    return;
  }
  gui->GetControlRect(&titleRect_, "Title");
  gui->GetControlRect(&moneyRect_, "Money");
  gui->GetControlRect(&statusRect_, "Status");
  Rect topLeft, topRight, bottomLeft, number;
  gui->GetControlRect(&topLeft, "ItemTopLeft");
  gui->GetControlRect(&topRight, "ItemTopRight");
  gui->GetControlRect(&bottomLeft, "ItemBottomLeft");
  gui->GetControlRect(&number, "NumberTopLeft");
  // The cell spacing comes from the layout's neighbouring cells. With stepH = 40 and stepV = 40,
  // cell 7 (row 1, column 2) is topLeft moved 40 down and 80 right.
  const int32_t stepH = topRight.left - topLeft.left;
  const int32_t stepV = bottomLeft.top - topLeft.top;
  for (int32_t j = 0; j < kCells; ++j) {
    cells_[j] = EmployeeMoved(topLeft, j < 5 ? 0 : stepV, (j % 5) * stepH);
    // Each count rectangle moves by the same offset as its cell.
    numberRects_[j] = EmployeeMoved(number, cells_[j].top - topLeft.top, cells_[j].left - topLeft.left);
  }

  // The order of AddControl fixes the indices: OK is 0, Dismiss 1, WithdrawMoney 2, and the cells
  // start at kFirstCell (3). Each control is added only while no fatal error is pending.
  AddControl(gui->CreateImageButton("OK"));
  if (!GetFatalError()) AddControl(gui->CreateImageButton("Dismiss"));
  if (!GetFatalError()) AddControl(gui->CreateImageButton("WithdrawMoney"));
  if (GetFatalError()) return;
  GetControl(kWithdrawMoney)->SetActive(0);
  for (int32_t j = 0; j < kCells && !GetFatalError(); ++j) AddControl(new ButtonControlPane(&cells_[j]));
  if (GetFatalError()) return;
  // OK is both the default and the cancel control, so Enter and Escape both close the window.
  SetDefaultControl(kOk);
  SetCancelControl(kOk);

  Pane* parent = MapPane::GetInstance();
  if (!parent) parent = ScreenPane::GetInstance();
  const Rect at = CentredFrame(frame);
  // Input is registered before the window is attached. Open checks both, so a failure in either
  // step closes the window.
  RegisterInput(nullptr, parent);
  if (GetFatalError()) return;
  Attach(at, nullptr, parent);
  if (GetFatalError()) return;
  // The inventory page is shown so that items can be dragged onto the shop.
  inventory_door::ShowInventoryPage();
}

EmployeeDialogPane::~EmployeeDialogPane() {
  HideOwnTip();
  Detach();
  UnregisterInput();
}

void EmployeeDialogPane::Close() {
  if (closed_) return;
  closed_ = true;
  HideOwnTip();
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

void EmployeeDialogPane::HideOwnTip() {
  // Only a tip this window owns is hidden, so a tip shown by another pane stays.
  if (ToolTipPane::GetTipOwner() == this) ToolTipPane::HideTip();
}

// ---------------------------------------------------------------- the server

bool EmployeeDialogPane::HandlePacket(Event& event) {
  if (closed_ || !event.buffer || event.length <= 0) return false;
  return HandleShopPacket(event.buffer, static_cast<uint32_t>(event.length));
}

bool EmployeeDialogPane::HandleShopPacket(const uint8_t* payload, uint32_t length) {
  EmployeeShopRecords::Header header;
  // A packet of another sub-type or another shop id is left for other handlers. The mode picks
  // what ApplyBody does with the body.
  if (!EmployeeShopRecords::ReadShopHeader(payload, length, &header) ||
      header.subType != EmployeeShopRecords::kShopSubType || header.shopId != shopId_)
    return false;
  EmployeeShopRecords::Applied applied;
  if (!shop_.ApplyBody(header.mode, payload + EmployeeShopRecords::kHeaderBytes,
                       length - static_cast<uint32_t>(EmployeeShopRecords::kHeaderBytes), &applied))
    return false;
  // A packet that applies without changing anything is still consumed (true) but does not repaint.
  if (applied == EmployeeShopRecords::Applied::kChanged) Changed();
  return true;
}

void EmployeeDialogPane::Changed() { Invalidate(nullptr); }

// ---------------------------------------------------------------- drawing

void EmployeeDialogPane::Draw() {
  // The base dialog draws first and the texts go on top of it. The status shows records against
  // cells, for example "3 / 10".
  DialogPane::Draw();
  SetForeColorIndex(kTextColour);
  SetBackColorIndex(0);
  EmployeeCentredText(*this, titleRect_, shop_.Title().c_str());
  char text[32];
  std::snprintf(text, sizeof text, "%u", shop_.Money());
  EmployeeCentredText(*this, moneyRect_, text);
  std::snprintf(text, sizeof text, "%d / %d", shop_.RowCount(), kCells);
  EmployeeCentredText(*this, statusRect_, text);
  for (int32_t j = 0; j < kCells; ++j) {
    const EmployeeItemRecord* r = shop_.RecordAtCell(j);
    // Cells without a record stay blank. An icon is placed at its cell's top-left, with its own
    // bounds as the offset.
    if (!r) continue;
    PixMap icon;
    IconImageLib::GetIcon(IconImageLib::kItem, ItemPictureNumber(r->icon), &icon);
    if (icon.pBaseAddr) {
      const Rect to = EmployeeMoved(icon.bounds, cells_[j].top, cells_[j].left);
      DrawPixMap(&icon, &icon.bounds, &to, 1, 0);
    }
    std::snprintf(text, sizeof text, "%d", r->count);
    EmployeeCentredText(*this, numberRects_[j], text);
  }
}

// ---------------------------------------------------------------- the owner

int32_t EmployeeDialogPane::CellAt(int32_t v, int32_t h) const {
  for (int32_t j = 0; j < kCells; ++j) {
    const Rect& c = cells_[j];
    // Only cells with a record count, and each range is half-open: a point on the bottom or right
    // edge is outside.
    if (shop_.RecordAtCell(j) && v >= c.top && v < c.bottom && h >= c.left && h < c.right) return j;
  }
  return -1;
}

std::string EmployeeDialogPane::TipText(int32_t cell) const {
  const EmployeeItemRecord* r = shop_.RecordAtCell(cell);
  if (!r) return std::string();
  char text[320];
  // A record "Sword" with count 3 and price 500 gives "Sword[ 3 ] : sell 500". snprintf cuts an
  // overlong name at the 320-byte buffer.
  std::snprintf(text, sizeof text, "%s[ %d ] : sell %u", r->name.c_str(), r->count, r->price);
  return text;
}

bool EmployeeDialogPane::OnMouseEvent(Event& event) {
  if (event.kind == kMouseMove && !closed_) {
    const int32_t cell = CellAt(event.v, event.h);
    if (cell >= 0) {
      const std::string tip = TipText(cell);
      Rect frame;
      GetFrame(&frame);
      // The tip goes in the parent's coordinates at the pointer, 16 pixels lower. The base handler
      // runs for every event afterwards.
      ToolTipPane::ShowTip(GetParent(), tip.c_str(), frame.top + event.v + kTipDrop, frame.left + event.h, nullptr,
                           this);
      inventory_door::ShowPanelDescription(tip.c_str());
    } else {
      HideOwnTip();
    }
  }
  return DialogPane::OnMouseEvent(event);
}

void EmployeeDialogPane::OnControlEvent(int32_t index, int32_t) {
  // The tip is hidden before every control event, including those that then close the window.
  HideOwnTip();
  if (closed_) return;
  switch (index) {
    case kOk:
      Close();
      return;
    case kDismiss:
      SetTimer(kDismissTimer, 0);
      return;
    case kWithdrawMoney:
      // The withdraw quantity window's target is 0, the item id that stands for the money.
      OpenQuantity(kWithdrawMessage, kWithdrawTimer, 0);
      return;
    default:
      break;
  }
  // Control index 5 is cell 2. Empty cells and records holding no item open nothing.
  const EmployeeItemRecord* r = shop_.RecordAtCell(index - kFirstCell);
  if (!r || !r->HoldsItem()) return;
  new EmployeeItemPropertyDialogPane(r->itemId, r->icon, r->name.c_str(), r->count, r->price, r->thirdValue, this);
}

void EmployeeDialogPane::OpenQuantity(int32_t message, uint32_t timer, uint32_t target) {
  new EmployeeQuantityInputDialogPane(Language::GetMessage(message), this, timer, target);
}

bool EmployeeDialogPane::AcceptDrop(DropRecord* drop, uint8_t hovering) {
  if (closed_ || !drop || drop->kind != kInventoryDrop) return false;
  const std::optional<inventory_door::Item> item = inventory_door::DroppedItem(drop->source);
  if (!item) return false;
  // While hovering, the window only answers that it accepts the drop; no request is armed until
  // the drop itself.
  if (hovering) return true;
  // A single piece goes in whole; a stack or money asks how much first.
  if (!item->stackable && item->slot != kMoneySlot)
    SetTimer(kPutItemTimer, 0, item->slot, static_cast<uint32_t>(item->count));
  else
    OpenQuantity(kPutItemMessage, kPutItemTimer, item->slot);
  return true;
}

void EmployeeDialogPane::SetPendingPrice(uint32_t price, uint32_t flag) {
  pendingPrice_ = price;
  pendingPriceFlag_ = flag;
}

void EmployeeDialogPane::ArmRequest(uint32_t timer, uintptr_t a, uintptr_t b) {
  // Ids above kDismissTimer name no request and are ignored.
  if (closed_ || timer > kDismissTimer) return;
  SetTimer(timer, 0, a, b);
}

bool EmployeeDialogPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // The timer is consumed even after close, but sends nothing.
  if (closed_) return true;
  switch (id) {
    case kPutItemTimer:
      SendPutItem(static_cast<uint8_t>(a), static_cast<uint32_t>(b));
      break;
    case kWithdrawTimer:
      SendWithdraw(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
      break;
    case kSetPriceTimer:
      SendSetPrice(static_cast<uint32_t>(a));
      break;
    case kTakeBackTimer:
      SendTakeBack(static_cast<uint32_t>(a));
      break;
    case kDismissTimer:
      SendDismiss();
      // The dismiss request is sent before the window closes; Close sets closed_, so no later
      // timer sends again.
      Close();
      break;
    default:
      break;
  }
  return true;
}

// ---------------------------------------------------------------- requests

void EmployeeDialogPane::SendRequest(uint8_t action, const uint8_t* fields, size_t length) {
  uint8_t request[kEmployeeRequestBytes];
  BEWriter w(request, sizeof request);
  // Seven header bytes: opcode, sub-type 1, the shop id as u32 and the action. Putting slot 3 with
  // count 2 makes a 12-byte request.
  w.PutU8(kRequestOpcode);
  w.PutU8(kEmployeeRequestSubType);
  w.PutU32(shopId_);
  w.PutU8(action);
  w.PutBytes(fields, length);
  if (!w.Ok()) return;
  // With no link, the request is dropped without notice.
  if (Socket* link = Socket::GetLink()) link->SendPacket(request, static_cast<int16_t>(w.Size()));
}

void EmployeeDialogPane::SendPutItem(uint8_t slot, uint32_t count) {
  uint8_t f[5];
  BEWriter w(f, sizeof f);
  w.PutU8(slot);
  w.PutU32(count);
  SendRequest(kPutItem, f, w.Size());
}

void EmployeeDialogPane::SendWithdraw(uint32_t itemId, uint32_t amount) {
  uint8_t f[12];
  BEWriter w(f, sizeof f);
  // Twelve field bytes: the item id, the amount and two zero u16s.
  w.PutU32(itemId);
  w.PutU32(amount);
  w.PutU16(0);
  w.PutU16(0);
  SendRequest(kWithdraw, f, w.Size());
}

void EmployeeDialogPane::SendSetPrice(uint32_t itemId) {
  uint8_t f[12];
  BEWriter w(f, sizeof f);
  w.PutU32(itemId);
  // The price and flag come from the last SetPendingPrice, which must happen before this timer
  // fires.
  w.PutU32(pendingPrice_);
  w.PutU32(pendingPriceFlag_);
  SendRequest(kSetPrice, f, w.Size());
}

void EmployeeDialogPane::SendTakeBack(uint32_t itemId) {
  uint8_t f[4];
  BEWriter w(f, sizeof f);
  w.PutU32(itemId);
  SendRequest(kTakeBack, f, w.Size());
}

// Dismiss and opened carry no fields, so each is a 7-byte request.
void EmployeeDialogPane::SendDismiss() { SendRequest(kDismissAction, nullptr, 0); }
void EmployeeDialogPane::SendOpened() { SendRequest(kOpened, nullptr, 0); }
