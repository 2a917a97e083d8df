// The item slots: the icon, the name with its count, press and drag, the
// use request, and the drop and give actions that drop targets schedule.
#include "panels/ItemPane.h"

#include <cstdio>

#include "core/Event.h"
#include "core/Language.h"
#include "core/Seams.h"
#include "display/ImageLib.h"
#include "link/PacketField.h"
#include "packet/Opcodes.h"
#include "panels/DraggedInvItemPane.h"
#include "panels/GameWindows.h"
#include "panels/PanelSupport.h"
#include "panels/SidePanelDoor.h"
#include "panes/BlackHole.h"
#include "panes/LineInputPane.h"
#include "panes/Screen.h"
#include "panes/TextEditPane.h"

const ClassInfo ItemPane::classInfo(nullptr, &Pane::classInfo);
const ClassInfo InvItemPane::classInfo(nullptr, &ItemPane::classInfo);
const ClassInfo ContainerItemPane::classInfo(nullptr, &InvItemPane::classInfo);

namespace {

// Reads digits from `from` up to `end` or the first non-digit, accumulating in 64 bits so it can
// clamp at INT32_MAX. An empty range gives 0; "10)" gives 10.
int32_t ItemSuffixNumber(const char* from, const char* end) {
  int64_t value = 0;
  for (const char* p = from; p < end && *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

// The one amount input and the slot it belongs to.
struct ItemAmountInput {
  LiveRef<NumLineInputPane> input;
  // owner is only compared against `this`, never dereferenced.
  const InvItemPane* owner = nullptr;
};
ItemAmountInput& PendingItemAmount() {
  static ItemAmountInput pending;
  return pending;
}

void DropItemAmountInput() {
  ItemAmountInput& pending = PendingItemAmount();
  NumLineInputPane* input = pending.input.Get();
  // pending is cleared before the pane is torn down, so GetAmountInput already answers null while
  // it goes.
  pending = ItemAmountInput{};
  if (!input) return;
  input->UnregisterInput();
  input->Detach();
  panels::ThrowAway(input);
}

ItemDescriptionBox*& InstalledItemDescriptionBox() {
  static ItemDescriptionBox* box = nullptr;
  return box;
}

// The hover box sits 17 pixels below and 12 right of the pointer, kept 12 pixels off the bottom of
// a 640 by 480 screen.
constexpr int32_t kItemHoverDown = 17, kItemHoverRight = 12, kItemHoverMargin = 12;
constexpr int32_t kItemHoverScreenWidth = 640, kItemHoverScreenHeight = 480;

}  // namespace

ItemDescriptionBox* ItemDescriptionBox::Current() { return InstalledItemDescriptionBox(); }

void ItemDescriptionBox::Install(ItemDescriptionBox* box) { InstalledItemDescriptionBox() = box; }

void ItemDescriptionBox::Uninstall(ItemDescriptionBox* box) {
  // A box clears the published pointer only when it is the one installed, so an older box leaving
  // cannot unpublish a newer one.
  if (InstalledItemDescriptionBox() == box) InstalledItemDescriptionBox() = nullptr;
}

int32_t SplitNameSuffix(const char* name, int32_t* first, int32_t* second) {
  if (first) *first = -1;
  if (second) *second = -1;
  if (!name) return 0;
  const auto length = static_cast<int32_t>(std::char_traits<char>::length(name));
  int32_t state = 0, close = -1, slash = -1, open = -1;
  // Scans from the end for ')', then '/', then '(', then a blank directly before that '('.
  // Characters between matches are skipped. Trace for "Fireball (3/10)": close 14, slash 11, open
  // 9, blank 8; second is 10, first is 3, and 8 is returned.
  for (int32_t i = length - 1; i >= 0; --i) {
    const char c = name[i];
    if (state == 0 && c == ')') {
      state = 1;
      close = i;
    } else if (state == 1 && c == '/') {
      state = 2;
      slash = i;
    } else if (state == 2 && c == '(') {
      state = 3;
      open = i;
    } else if (state == 3 && c == ' ' && i == open - 1) {
      if (second) *second = ItemSuffixNumber(name + slash + 1, name + close);
      const char* digit = name + open + 1;
      while (digit < name + slash && (*digit < '0' || *digit > '9')) ++digit;
      if (first) *first = ItemSuffixNumber(digit, name + slash);
      return i;
    }
  }
  return length;
}

// ---------------------------------------------------------------- ItemPane

ItemPane::ItemPane(uint16_t icon, const char* name) : Pane(1, 0), icon_(icon), name_(panels::CutText(name, kNameCap)) {
  // The pane is the 32-pixel slot square at its own origin.
  Resize(Rect{0, 0, kSlotSize, kSlotSize});
}

void ItemPane::SetName(const char* name) { name_ = panels::CutText(name, kNameCap); }

void ItemPane::Draw() {
  PixMap icon;
  IconImageLib::GetIcon(IconImageLib::kItem, ItemIconNumber(icon_), &icon);
  // An icon without pixel data draws nothing.
  if (!icon.pBaseAddr) return;
  DrawPixMap(&icon, &icon.bounds, &icon.bounds, 0, 0);
}

// ---------------------------------------------------------------- InvItemPane

std::string InvItemPane::KeptName(const char* name, uint8_t stackable, int32_t count) {
  if (!stackable) return panels::CutText(name, kNameCap);
  char suffix[24];
  // For a count of 5 the suffix is "[ 5 ]" (5 bytes), so the name is cut to 124 bytes before it is
  // appended.
  std::snprintf(suffix, sizeof suffix, "[ %d ]", count);
  // The count stays whole: the name gives way to it.
  const std::string base =
      panels::CutText(name, kNameCap - static_cast<int32_t>(std::char_traits<char>::length(suffix)));
  return base + suffix;
}

InvItemPane::InvItemPane(uint8_t slot, uint16_t icon, const char* name, int32_t count, uint8_t stackable,
                         int32_t value1, int32_t value2, int32_t dragKind)
    : ItemPane(icon, KeptName(name, stackable, count).c_str()),
      slot_(slot),
      dragKind_(dragKind),
      value1_(value1),
      value2_(value2),
      count_(count),
      stackable_(stackable) {
  // The cache place of this slot number is reset, so the first hover of the new pane describes its
  // own item.
  if (ItemDescriptionBox* box = ItemDescriptionBox::Current()) box->ForgetSlot(slot);
}

InvItemPane* InvItemPane::CopyForDrag(const InvItemPane& source) {
  auto* copy =
      new InvItemPane(source.slot_, source.GetIcon(), source.GetName(), source.count_, 0, 0, 0, kInventoryItem);
  copy->stackable_ = source.stackable_;
  return copy;
}

InvItemPane::~InvItemPane() {
  // Only the input this slot opened is dropped; another slot's input stays.
  if (PendingItemAmount().owner == this) DropItemAmountInput();
  if (ItemDescriptionBox* box = ItemDescriptionBox::Current())
    if (box->Owner() == this) box->Hide();
}

void InvItemPane::Detach() {
  if (ItemDescriptionBox* box = ItemDescriptionBox::Current())
    if (box->Owner() == this) box->Hide();
  ItemPane::Detach();
}

std::string InvItemPane::DescriptionText(const char* keptName, int32_t value1, int32_t value2,
                                         const std::string& description) {
  std::string text = "{=u";
  text += keptName ? keptName : "";
  // The values line appears only when value2 is above 0; value1 3 and value2 10 add "3 / 10".
  if (value2 > 0) text += "\n{=e" + std::to_string(value1) + " / " + std::to_string(value2);
  if (!description.empty()) text += "\n{=s" + description;
  return text;
}

std::string InvItemPane::DescriptionName(const char* keptName, bool stackable) {
  std::string name = keptName ? keptName : "";
  // "Arrow[ 20 ]" gives "Arrow". A name without '[' is kept whole, because find returns npos.
  if (stackable) name = name.substr(0, name.find('['));
  return name;
}

Point InvItemPane::DescriptionPlace(Point paneOrigin, int32_t v, int32_t h, int32_t textHeight) {
  int32_t x = paneOrigin.h + h + kItemHoverRight;
  int32_t y = paneOrigin.v + v + kItemHoverDown;
  // Worked case: origin h 400 and pointer h 250 give x 662. 662 + 156 reaches 640, so x becomes
  // 494.
  if (x + kDescriptionWidth >= kItemHoverScreenWidth) x -= kDescriptionBoxWidth;
  // With origin v 300, pointer v 100 and text height 60, y is 417. 417 + 60 + 12 reaches 480, so y
  // becomes 417 - 89 = 328.
  if (y + textHeight + kItemHoverMargin >= kItemHoverScreenHeight) y -= textHeight + kItemHoverMargin + kItemHoverDown;
  return Point{y, x};
}

void InvItemPane::Hover(const Event& event) {
  ItemDescriptionBox* box = ItemDescriptionBox::Current();
  if (!box) return;
  if (!SlotPress::Inside(*BoundsRect(), event.v, event.h)) {
    if (box->Owner() == this) box->Hide();
    return;
  }
  std::string text;
  // The text, and with it the table lookup, is built only when the box belongs to another pane.
  // While this slot owns it, moves only reposition the text shown now.
  if (box->Owner() != this)
    text =
        DescriptionText(GetName(), value1_, value2_, box->Describe(slot_, DescriptionName(GetName(), stackable_ != 0)));
  Point origin;
  if (Screen* screen = Screen::GetInstance()) screen->GetPaneOrigin(origin, this);
  // The new text first, so that the place follows its height.
  if (!text.empty())
    box->ShowText(kDescriptionWidth, text.c_str(), origin.h + event.h + kItemHoverRight,
                  origin.v + event.v + kItemHoverDown, this);
  // Placing after the new text is shown lets TextHeight reflect that text when the bottom-edge
  // flip is decided.
  const Point at = DescriptionPlace(origin, event.v, event.h, box->TextHeight());
  box->ShowText(kDescriptionWidth, nullptr, at.h, at.v, this);
}

NumLineInputPane* InvItemPane::GetAmountInput() { return PendingItemAmount().input.Get(); }

bool InvItemPane::HandlePress(Event& event, bool dragAllowed) {
  switch (event.kind) {
    case kLeftDown:
      // A press outside the slot is not taken, so the event can go on to other panes.
      if (!SlotPress::Inside(*BoundsRect(), event.v, event.h)) return false;
      press_.Press(event.v, event.h, *BoundsRect());
      return true;
    case kMouseMove:
      // Moves count only after a press inside the slot and when dragging is allowed.
      if (!press_.pressed || !dragAllowed) return false;
      if (press_.LeavesSquare(event.v, event.h)) StartDrag();
      return true;
    case kLeftUp:
      return press_.Release();
    default:
      return false;
  }
}

bool InvItemPane::OnMouseEvent(Event& event) {
  if (event.kind == kLeftDoubleClick) {
    if (!SlotPress::Inside(*BoundsRect(), event.v, event.h)) return false;
    Use();
    return true;
  }
  // After hovering, the event still goes to HandlePress, which refuses a move while nothing is
  // pressed.
  if (event.kind == kMouseMove && !press_.pressed) Hover(event);
  return HandlePress(event, dragEnabled_ != 0);
}

void InvItemPane::StartDrag() {
  // The dragged pane is made by the factory only inside StartFrom, from the press point. A nonzero
  // result is kept in status_.
  if (const int32_t error = PanelDraggedPane::StartFrom([&] { return new DraggedInvItemPane(this, dragKind_); },
                                                        press_.at.v, press_.at.h))
    status_ = error;
}

void InvItemPane::Use() {
  if (GameWindows::Current().IsItemDenied(GetName(), panels::CurrentMapNumber())) return;
  // The request is the use opcode followed by the slot byte.
  const uint8_t packet[2] = {ClientOp::UseItem, slot_};
  panels::SendPacket(packet, 2);
}

void InvItemPane::SendDrop(uint32_t cellX, uint32_t cellY, uint32_t count) {
  if (panels::ItemRequestsHeld()) return;
  // The 10 bytes sent are opcode, slot, cell x (u16), cell y (u16) and count (u32).
  uint8_t packet[11];  // the field helpers write one byte past each field
  PacketPutU8(ClientOp::DropItem, packet);
  PacketPutU8(slot_, packet + 1);
  PacketPutU16(static_cast<uint16_t>(cellX), packet + 2);
  PacketPutU16(static_cast<uint16_t>(cellY), packet + 4);
  PacketPutU32(count, packet + 6);
  panels::SendPacket(packet, 10);
}

void InvItemPane::SendGive(uint32_t targetId, uint32_t count) {
  if (panels::ItemRequestsHeld()) return;
  // Layout: opcode, slot, target id (u32), count (u32); 10 bytes sent, with the extra byte for the
  // last helper's overrun.
  uint8_t packet[11];
  PacketPutU8(ClientOp::ItemTarget, packet);
  PacketPutU8(slot_, packet + 1);
  PacketPutU32(targetId, packet + 2);
  PacketPutU32(count, packet + 6);
  panels::SendPacket(packet, 10);
}

void InvItemPane::OpenAmountInput(uint32_t cellX, uint32_t cellY) {
  // Any open input is dropped first, so at most one exists.
  DropItemAmountInput();
  char prompt[200];
  std::snprintf(prompt, sizeof prompt,
                "%s [ 0 - %d ]: ", panels::CutText(Language::GetMessage(kAmountPromptMessage), 160).c_str(), count_);
  const Rect& frame = kAmountInputFrame;
  auto* input =
      new NumLineInputPane(static_cast<int16_t>(frame.Width()), static_cast<int16_t>(frame.Height()), 255, 0, prompt);
  // A failed construction destroys the input at once, before anything refers to it.
  if (GetFatalError()) {
    status_ = GetFatalError();
    BlackHole::DestroyPaneNow(input);
    return;
  }
  if (TextEditPane* editor = input->Editor()) editor->SetMaxLength(kAmountInputMaxBytes);
  // The slot may leave (0x10) while the input is open: it is asked for
  // alive when the amount comes.
  const LiveRef<InvItemPane> self(this);
  input->SetValueCallback([self, cellX, cellY](int32_t amount) {
    InvItemPane* slot = self.Get();
    // A zero or negative amount sends nothing.
    if (!slot || amount <= 0) return;
    slot->SendDrop(cellX, cellY, static_cast<uint32_t>(amount));
  });
  Pane* parent = panels::FloatingParent();
  input->Attach(frame, nullptr, parent);
  // Registration is tried only after a clean attach; either failure undoes both steps.
  if (!GetFatalError()) input->RegisterInput(nullptr, parent);
  if (GetFatalError()) {
    status_ = GetFatalError();
    input->UnregisterInput();
    input->Detach();
    BlackHole::DestroyPaneNow(input);
    return;
  }
  PendingItemAmount() = ItemAmountInput{LiveRef<NumLineInputPane>(input), this};
  // The input takes the description line's place, as the chat lines do.
  side_panel_door::HideDescriptionSoon();
}

bool InvItemPane::OnTimer(uint32_t id, uintptr_t, uintptr_t b) {
  const auto value = static_cast<uint32_t>(b);
  if (id == kDropOnCellTimer) {
    // b = 0x00030007 gives cell x 3 and cell y 7.
    const uint32_t cellX = value >> 16, cellY = value & 0xFFFF;
    // Gold opens the gold window. A stackable item with at least two asks for the amount. Anything
    // else, including a stack of one, drops a single item.
    if (slot_ == kGoldSlot)
      GameWindows::Current().OpenDropGold(cellX, cellY);
    else if (stackable_ && count_ >= 2)
      OpenAmountInput(cellX, cellY);
    else
      SendDrop(cellX, cellY, 1);
  } else if (id == kGiveTimer) {
    // For a give, b is the target's id. Gold opens the gold give window; any other item gives one.
    if (slot_ == kGoldSlot)
      GameWindows::Current().OpenGiveGold(value);
    else
      SendGive(value, 1);
  }
  // Every timer id is reported as taken.
  return true;
}

// ---------------------------------------------------------------- ContainerItemPane

ContainerItemPane::ContainerItemPane(uint8_t container, uint8_t slot, uint16_t icon, const char* name, int32_t count)
    : InvItemPane(slot, icon, name, count, 0, 0, 0, kContainerItem), container_(container) {}

bool ContainerItemPane::OnMouseEvent(Event& event) {
  if (event.kind == kLeftDoubleClick) {
    if (!SlotPress::Inside(*BoundsRect(), event.v, event.h)) return false;
    if (!panels::ItemRequestsHeld()) {
      // The take request is opcode, container, container slot, take mode. While requests are held,
      // the double click is still taken but nothing is sent.
      const uint8_t packet[4] = {ClientOp::ItemPaneRequest, container_, GetSlot(), kTakeMode};
      panels::SendPacket(packet, 4);
    }
    return true;
  }
  // Hover is never called here, so container items show no description. Dragging is always
  // allowed.
  return HandlePress(event, true);
}

// Registers a check named "ItemDescriptionBox" that holds while a box is installed.
QV_SEAM("ItemDescriptionBox", [] { return InstalledItemDescriptionBox() != nullptr; });
