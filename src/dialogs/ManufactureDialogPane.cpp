// The manufacture window: building it, the server's pages, the requests,
// the additional item and the inventory changes that end it.
#include "dialogs/ManufactureDialogPane.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

#include "core/ByteCursor.h"
#include "core/Error.h"
#include "core/Event.h"
#include "core/EventMan.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/InventoryItemDoor.h"
#include "display/ImageLib.h"
#include "link/Socket.h"
#include "packet/SAddInventory.h"
#include "packet/SManual.h"
#include "packet/SRemoveInventory.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/DraggedPane.h"
#include "panes/GUI.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "platform/CodePage.h"
#include "world/MapPane.h"

// The window's class info names DialogPane's as its base.
const ClassInfo ManufactureDialogPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {

// Inventory changes to slots outside 1 to this value are ignored.
constexpr uint8_t kManufactureLastSlot = 60;
// An item icon at or above this value is shown as icon minus it, so 0x8005 becomes 5. A lower
// value shows icon 0.
constexpr uint16_t kManufactureFirstItemIcon = 0x8001;
// Seven characters, the same width "%3d/%-3d" gives for numbers of up to three digits.
constexpr const char* kManufactureEmptyCounter = "  0/0  ";

// The one open window. Set by the constructor once its controls exist, cleared in Leave, and Open
// refuses while it is set.
ManufactureDialogPane* g_manufactureWindow = nullptr;

// A picture box: an item icon at its top-left corner over the plain fill,
// a copy of an item's slot pane, or the fill alone. The copy is kept, since
// the slot pane may change or go before the box is painted again.
class ManufactureBoxControl : public ControlPane {
 public:
  explicit ManufactureBoxControl(const Rect* rect) : ControlPane(kPicture, rect) {}
  using ControlPane::Show;
  // Drops any kept copy, and an icon of -1 leaves only the fill.
  void Show(int32_t icon) {
    icon_ = icon;
    copy_.reset();
    Invalidate(nullptr);
  }
  // The source's whole picture, as far as the box reaches.
  void ShowCopy(Canvas* source) {
    icon_ = -1;
    copy_.reset();
    Rect from, box;
    source->GetBounds(&from);
    GetBounds(&box);
    const int32_t w = std::min(from.Width(), box.Width()), h = std::min(from.Height(), box.Height());
    if (w > 0 && h > 0) {
      auto copy = std::make_unique<Canvas>();
      copy->SetCreationMode(Canvas::kCreateMemory);
      if (copy->Create(w, h) == 0) {
        const Rect part{from.top, from.left, from.top + h, from.left + w};
        const Rect to{0, 0, h, w};
        copy->CopyBitsSoft(source, &part, &to, 0, 0);
        copy_ = std::move(copy);
      }
    }
    Invalidate(nullptr);
  }
  int32_t Icon() const { return icon_; }
  bool IsCopied() const { return copy_ != nullptr; }
  // The fill is always painted first. A kept copy wins over the icon, and the icon is drawn at its
  // own size at the top-left. A picture without pixels leaves the fill alone.
  void Draw() override {
    SetForeColorIndex(ManufactureDialogPane::kBoxColour);
    FillRect(nullptr);
    if (copy_) {
      const Rect whole = *copy_->BoundsRect();
      CopyBitsSoft(copy_.get(), &whole, &whole, 0, 0);
      return;
    }
    if (icon_ < 0) return;
    PixMap picture;
    IconImageLib::GetIcon(IconImageLib::kItem, icon_, &picture);
    if (!picture.pBaseAddr) return;
    const Rect to{0, 0, picture.bounds.Height(), picture.bounds.Width()};
    DrawPixMap(&picture, &picture.bounds, &to, 0, 0);
  }

 private:
  int32_t icon_ = -1;
  std::unique_ptr<Canvas> copy_;
};

std::string ManufactureText(const pck_block& block, size_t cap) {
  // Null data gives an empty text.
  const std::string_view whole(reinterpret_cast<const char*>(block.data), block.data ? block.length : 0);
  // A longer text is cut where a character ends, never inside one.
  return std::string(whole.size() > cap ? plat::CutText(whole, cap) : whole);
}

ManufactureBoxControl* ManufactureBox(const DialogPane& dialog, int32_t index) {
  // Null when the control at index is missing or is not a picture box.
  return dynamic_cast<ManufactureBoxControl*>(dialog.GetControl(index));
}

void ManufactureSend(const uint8_t* bytes, size_t length) {
  // The length is narrowed to int16_t. With no link, the packet is dropped.
  if (Socket* link = Socket::GetLink()) link->SendPacket(bytes, static_cast<int16_t>(length));
}

}  // namespace

ManufactureDialogPane* ManufactureDialogPane::GetInstance() { return g_manufactureWindow; }

ManufactureDialogPane* ManufactureDialogPane::Open(const SManual* opening) {
  // Refuses a null, truncated or non-opening manual, and any manual while a window is already
  // open.
  if (!opening || opening->IsTruncated() || opening->pageKind != SManual::kOpening || g_manufactureWindow)
    return nullptr;
  auto* dialog = new ManufactureDialogPane(*opening);
  // A constructor that stopped early leaves the pane out of the tree or without input. Close then
  // releases it and hands it to the BlackHole.
  if (!dialog->IsInTree() || !dialog->IsRegisteredForInput()) {
    dialog->Close();
    return nullptr;
  }
  // Opened on a manual that is no longer in its slot: already closed.
  if (dialog->IsClosed()) return nullptr;
  return dialog;
}

ManufactureDialogPane::ManufactureDialogPane(const SManual& opening) : DialogPane("ManufactureDialog", 1, 0) {
  Rect frame;
  // Each control is added only while no fatal error stands. The first failure returns at once,
  // leaving the pane unattached for Open to detect.
  GUI* gui = LoadDialogLayout(*this, kLayout, &frame);
  if (!gui) {
    RecordFailure();
    return;
  }

  AddControl(gui->CreateImageButton("OK"));
  if (!GetFatalError()) AddControl(gui->CreateImageButton("CANCEL"));
  if (GetFatalError()) return;
  // The rest shows no focus frame.
  SetActiveFlag(0);
  AddControl(gui->CreateImageButton("NEXT"));
  if (!GetFatalError()) AddControl(gui->CreateImageButton("PREV"));
  if (GetFatalError()) return;
  gui->LoadControlRectAndColors("NUM");
  Rect r = GUI::ControlRect;
  AddControl(new StaticTextControlPane(kManufactureEmptyCounter, 1, GUI::Color0, GUI::Color1, &r, 0, 4, -1));
  if (GetFatalError()) return;
  gui->GetControlRect(&r, "TILE");
  AddControl(new ManufactureBoxControl(&r));
  if (GetFatalError()) return;
  gui->LoadControlRectAndColors("NAME");
  r = GUI::ControlRect;
  AddControl(new StaticTextControlPane("메뉴얼", 1, GUI::Color0, GUI::Color1, &r, 0, 4, -1));
  if (GetFatalError()) return;
  gui->LoadControlRectAndColors("DESC");
  r = GUI::ControlRect;
  AddControl(new StaticTextControlPane2("디스크립션", 1, GUI::Color0, GUI::Color1, &r, 0, 1));
  if (GetFatalError()) return;
  gui->LoadControlRectAndColors("INGREDIENT");
  r = GUI::ControlRect;
  AddControl(new StaticTextControlPane2("재료 리스트", 1, GUI::Color0, GUI::Color1, &r, 0, 1));
  if (GetFatalError()) return;
  gui->GetControlRect(&r, "ADDITIONAL");
  AddControl(new ManufactureBoxControl(&r));
  if (GetFatalError()) return;

  // Past the layout's lookups, which throw on a broken data set.
  g_manufactureWindow = this;
  // The global is set only here, after every layout lookup, so a constructor that failed there
  // leaves no dangling window pointer.
  inventory_door::ShowInventoryPage();

  Pane* parent = pane_roles::BackPane();
  if (!parent) parent = ScreenPane::GetInstance();
  if (!parent) {
    RecordFailure();
    return;
  }
  Rect bounds;
  parent->GetBounds(&bounds);
  // Centres the window horizontally and keeps the layout's vertical place. A parent 800 wide and a
  // frame 400 wide move the frame 200 to the right.
  const int32_t dh = (bounds.Width() - frame.Width()) / 2;
  Attach(Rect{frame.top, frame.left + dh, frame.bottom, frame.right + dh}, nullptr, parent);
  if (GetFatalError()) return;
  RegisterInput(nullptr, parent);
  if (GetFatalError()) return;

  SetDraggable(0);
  SetAcceptsDrops(1);
  // The input level and the disabled map mouse both last until Leave.
  modal_.Hold(kInputLevel);
  SetInputLevel(kInputLevel);
  if (MapPane* map = MapPane::GetInstance()) map->DisableMouse();
  SetDefaultControl(kCancel);
  SetCancelControl(kCancel);
  // Last, after attach and input registration, since an opening whose manual slot is empty closes
  // the window.
  ApplyManual(opening);
}

ManufactureDialogPane::~ManufactureDialogPane() {
  // Leave runs its release only once, so a destructor after Close does not release twice.
  Leave();
  Detach();
  UnregisterInput();
}

void ManufactureDialogPane::Leave() {
  // Clears the global only when it still points at this window.
  if (g_manufactureWindow == this) g_manufactureWindow = nullptr;
  if (left_) return;
  left_ = true;
  // Only the window's own level goes: a trade open beneath keeps its own.
  modal_.Release();
  if (MapPane* map = MapPane::GetInstance()) map->EnableMouse();
}

void ManufactureDialogPane::Close() {
  // Runs once: the window leaves, detaches, unregisters input and goes to the BlackHole.
  if (closed_) return;
  closed_ = true;
  Leave();
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

// ---------------------------------------------------------------- the server

bool ManufactureDialogPane::HandlePacket(Event& event) {
  // Manual packets return ApplyManual's answer. Inventory changes and everything else return
  // false.
  if (closed_ || !event.packet) return false;
  const server_pck& packet = *event.packet;
  if (const auto* manual = dynamic_cast<const SManual*>(&packet)) return ApplyManual(*manual);
  // The inventory sees these too.
  if (const auto* added = dynamic_cast<const SAddInventory*>(&packet)) {
    if (!added->IsTruncated()) OnAddInventory(added->slot);
    return false;
  }
  if (const auto* removed = dynamic_cast<const SRemoveInventory*>(&packet)) {
    if (!removed->IsTruncated()) OnRemoveInventory(removed->slot);
    return false;
  }
  return false;
}

void ManufactureDialogPane::ResetManual() {
  // Clears the manual and the page, and page_ -1 is what Refresh shows as empty.
  context_ = kNoContext;
  manualSlot_ = 0;
  pageCount_ = 0;
  ResetPage();
}

void ManufactureDialogPane::ResetPage() {
  page_ = -1;
  picture_ = 0;
  name_.clear();
  description_.clear();
  ingredients_.clear();
  additionalAllowed_ = 0;
  additionalSlot_ = 0;
}

bool ManufactureDialogPane::ApplyManual(const SManual& manual) {
  // Converts a parsed manual to the same ManualPage the raw payload reader builds, with texts cut
  // to kNameCap or kTextCap.
  ManualPage page;
  page.kind = manual.pageKind;
  page.cut = manual.IsTruncated();
  page.context = manual.value1;
  page.slot = manual.itemSlot;
  page.pageCount = manual.pageCount;
  page.page = manual.pageNumber;
  page.picture = manual.picture;
  page.name = ManufactureText(manual.name, kNameCap);
  page.description = ManufactureText(manual.description, kTextCap);
  page.ingredients = ManufactureText(manual.ingredients, kTextCap);
  page.additional = manual.lastByte;
  return ApplyPage(page);
}

size_t ManufactureDialogPane::ReadLengthText(const uint8_t* data, size_t available, int32_t width, size_t max,
                                             std::string* out) {
  // Reads a big-endian length of width bytes, then that many text bytes. Width 2 with bytes 00 05
  // gives length 5 and returns 7. A bad width, null data or a text past the end returns 0, while
  // an empty text still returns width.
  if (width < 1 || width > 4 || !data) return 0;
  BEReader r(data, available);
  uint32_t length = 0;
  for (int32_t i = 0; i < width; ++i) length = length << 8 | r.ReadU8();
  const uint8_t* text = r.Take(length);
  if (!r.Ok()) return 0;
  const std::string_view whole(reinterpret_cast<const char*>(text), length);
  if (out) *out = std::string(whole.size() > max ? plat::CutText(whole, max) : whole);
  return static_cast<size_t>(width) + length;
}

bool ManufactureDialogPane::ApplyManualPayload(const uint8_t* payload, uint32_t length) {
  BEReader r(payload, payload ? length : 0);
  // The layout is opcode, context, slot and kind. An opening adds a u8 page count. A recipe adds a
  // u8 page, a u16 picture, a name with a 1-byte length, description and ingredients with 2-byte
  // lengths, and the additional byte. Any short read marks the page cut.
  if (r.ReadU8() != SManual::kOpcode || !r.Ok()) return false;
  ManualPage page;
  page.context = r.ReadU8();
  page.slot = r.ReadU8();
  page.kind = r.ReadU8();
  page.cut = !r.Ok();
  if (!page.cut && page.kind == SManual::kOpening) {
    page.pageCount = r.ReadU8();
    page.cut = !r.Ok();
  } else if (!page.cut && page.kind == SManual::kRecipe) {
    page.page = r.ReadU8();
    page.picture = r.ReadU16();
    const struct {
      std::string* out;
      int32_t width;
      size_t cap;
    } texts[] = {{&page.name, 1, kNameCap}, {&page.description, 2, kTextCap}, {&page.ingredients, 2, kTextCap}};
    for (const auto& t : texts) {
      if (!r.Ok()) break;
      // The remaining bytes are length minus the reader's position, and an unreadable text fails
      // the reader so the later texts are not read.
      const size_t used = ReadLengthText(payload + r.Position(), length - r.Position(), t.width, t.cap, t.out);
      if (used == 0) r.Fail();
      else r.Skip(used);
    }
    page.additional = r.ReadU8();
    page.cut = !r.Ok();
  }
  return ApplyPage(page);
}

bool ManufactureDialogPane::ApplyPage(const ManualPage& page) {
  // A kind that is neither opening nor recipe only refreshes the display and returns false.
  if (page.kind != SManual::kOpening && page.kind != SManual::kRecipe) {
    Refresh();
    return false;
  }
  // A cut page is the window's, and changes nothing.
  if (page.cut) return true;
  if (page.kind == SManual::kOpening) {
    ResetManual();
    context_ = static_cast<int8_t>(page.context);
    manualSlot_ = page.slot;
    // The manual's slot must still hold an item, or the window closes at once.
    if (!inventory_door::SlotItem(manualSlot_)) {
      ResetManual();
      Refresh();
      Close();
      return true;
    }
    pageCount_ = static_cast<int16_t>(page.pageCount);
    // The first page is requested. The display stays empty, with page_ -1, until the recipe page
    // answers.
    if (pageCount_ > 0) RequestPage(0);
    Refresh();
    return true;
  }
  // ResetPage also clears additionalSlot_, so a dropped additional item is forgotten on every new
  // page.
  ResetPage();
  page_ = page.page;
  picture_ = page.picture;
  name_ = page.name;
  description_ = page.description;
  ingredients_ = page.ingredients;
  additionalAllowed_ = page.additional;
  Refresh();
  return true;
}

void ManufactureDialogPane::OnAddInventoryPayload(const uint8_t* payload, uint32_t length) {
  BEReader r(payload, payload ? length : 0);
  // Skips the opcode byte and reads the slot. A payload shorter than two bytes is ignored.
  r.Skip(1);
  const uint8_t slot = r.ReadU8();
  if (r.Ok()) OnAddInventory(slot);
}

void ManufactureDialogPane::OnRemoveInventoryPayload(const uint8_t* payload, uint32_t length) {
  BEReader r(payload, payload ? length : 0);
  r.Skip(1);
  const uint8_t slot = r.ReadU8();
  if (r.Ok()) OnRemoveInventory(slot);
}

bool ManufactureDialogPane::ApplyBlockInputPayload(const uint8_t* payload, uint32_t length) {
  BEReader r(payload, payload ? length : 0);
  r.Skip(1);
  const uint8_t lock = r.ReadU8();
  EventMan* events = EventMan::GetInstance();
  if (!r.Ok() || !events) return true;
  // Lock 0 locks input and any other value unlocks it. A short payload, or no event manager,
  // changes nothing, and the answer is always true.
  if (lock == 0)
    events->LockInput();
  else
    events->UnlockInput();
  return true;
}

void ManufactureDialogPane::OnRemoveInventory(uint8_t slot) {
  if (slot < 1 || slot > kManufactureLastSlot) return;
  // Removing the additional item's slot empties its box, and removing the manual's slot closes the
  // window.
  if (slot == additionalSlot_) {
    additionalSlot_ = 0;
    Refresh();
  }
  if (slot == manualSlot_) Close();
}

void ManufactureDialogPane::OnAddInventory(uint8_t slot) {
  // Only an addition into the additional slot matters. The box is emptied, and the window also
  // closes when that slot is the manual's.
  if (slot < 1 || slot > kManufactureLastSlot || slot != additionalSlot_) return;
  additionalSlot_ = 0;
  Refresh();
  if (slot == manualSlot_) Close();
}

// ---------------------------------------------------------------- the controls

void ManufactureDialogPane::SetText(int32_t control, const char* text) {
  // A fixed text control takes the text directly. An edit field's text is replaced and its caret
  // put at the start.
  if (auto* fixed = dynamic_cast<StaticTextControlPane*>(GetControl(control))) {
    fixed->SetText(text);
  } else if (auto* field = dynamic_cast<TextEditControlPane*>(GetControl(control)); field && field->Editor()) {
    field->Editor()->ReplaceText(text);
    field->Editor()->SetSelection(0, 0);
  }
}

void ManufactureDialogPane::Enable(int32_t control, bool on) {
  ControlPane* c = GetControl(control);
  if (!c) return;
  // Calls Enable or Disable only when the state actually changes.
  if (on && !c->IsEnabled()) c->Enable();
  if (!on && c->IsEnabled()) c->Disable();
}

void ManufactureDialogPane::ShowEmpty() {
  Enable(kOk, false);
  Enable(kPrev, false);
  Enable(kNext, false);
  SetText(kNumber, kManufactureEmptyCounter);
  if (ManufactureBoxControl* tile = ManufactureBox(*this, kTile)) tile->Show(-1);
  if (ManufactureBoxControl* extra = ManufactureBox(*this, kAdditional)) extra->Show(-1);
  SetText(kName, " ");
  SetText(kDescription, " ");
  SetText(kIngredients, " ");
}

void ManufactureDialogPane::Refresh() {
  if (page_ == -1 || pageCount_ == 0) {
    ShowEmpty();
    return;
  }
  Enable(kOk, true);
  Enable(kPrev, page_ > 0);
  Enable(kNext, page_ < pageCount_ - 1);
  char counter[16];
  // page_ 2 of 5 gives "  3/5  ". Prev is enabled for page_ above 0, Next below 4.
  std::snprintf(counter, sizeof counter, "%3d/%-3d", page_ + 1, pageCount_);
  SetText(kNumber, counter);
  if (ManufactureBoxControl* tile = ManufactureBox(*this, kTile)) tile->Show(picture_);
  SetText(kName, name_.c_str());
  SetText(kDescription, description_.c_str());
  SetText(kIngredients, ingredients_.c_str());
  // The additional item is looked up anew on each refresh, so a slot that has emptied shows as an
  // empty box.
  const std::optional<inventory_door::Item> item =
      additionalSlot_ != 0 ? inventory_door::SlotItem(additionalSlot_) : std::nullopt;
  ShowAdditional(item ? &*item : nullptr);
}

void ManufactureDialogPane::ShowAdditional(const inventory_door::Item* item) {
  ManufactureBoxControl* extra = ManufactureBox(*this, kAdditional);
  if (!extra) return;
  // A slot pane is copied in preference to the item's icon.
  if (!item)
    extra->Show(-1);
  else if (item->pane)
    extra->ShowCopy(item->pane);
  else
    extra->Show(item->icon >= kManufactureFirstItemIcon ? item->icon - kManufactureFirstItemIcon : 0);
}

bool ManufactureDialogPane::AdditionalIsCopied() const {
  const ManufactureBoxControl* extra = ManufactureBox(*this, kAdditional);
  return extra && extra->IsCopied();
}

int32_t ManufactureDialogPane::TileIcon() const {
  const ManufactureBoxControl* tile = ManufactureBox(*this, kTile);
  return tile ? tile->Icon() : -1;
}

int32_t ManufactureDialogPane::AdditionalIcon() const {
  const ManufactureBoxControl* extra = ManufactureBox(*this, kAdditional);
  return extra ? extra->Icon() : -1;
}

void ManufactureDialogPane::OnControlEvent(int32_t index, int32_t) {
  if (closed_) return;
  switch (index) {
    case kOk:
      // OK sends the make request only while a page is shown. Next and Prev only request a page,
      // and the display changes when the server answers.
      if (page_ == -1 || pageCount_ == 0) return;
      RequestMake();
      Refresh();
      return;
    case kCancel:
      Close();
      return;
    case kNext:
      if (page_ < pageCount_ - 1) RequestPage(page_ + 1);
      return;
    case kPrev:
      if (page_ > 0) RequestPage(page_ - 1);
      return;
    default:
      return;
  }
}

void ManufactureDialogPane::RequestPage(int32_t page) {
  // Five bytes: opcode, context, manual slot, kPageRequest and the page's low byte.
  const uint8_t request[5] = {kRequestOpcode, static_cast<uint8_t>(context_), manualSlot_, kPageRequest,
                              static_cast<uint8_t>(page)};
  ManufactureSend(request, sizeof request);
}

void ManufactureDialogPane::RequestMake() {
  // Opcode, context, manual slot, kMakeRequest, the name's length, the name and the additional
  // slot. When the writer overflows, nothing is sent.
  uint8_t request[6 + kNameCap];
  BEWriter w(request, sizeof request);
  w.PutU8(kRequestOpcode);
  w.PutI8(context_);
  w.PutU8(manualSlot_);
  w.PutU8(kMakeRequest);
  w.PutU8(static_cast<uint8_t>(name_.size()));
  w.PutBytes(name_.data(), name_.size());
  w.PutU8(additionalSlot_);
  if (w.Ok()) ManufactureSend(request, w.Size());
}

// ---------------------------------------------------------------- the additional item

bool ManufactureDialogPane::AcceptDrop(DropRecord* drop, uint8_t hovering) {
  // Every drop lands here, taken or not: nothing falls through to the map.
  if (closed_ || !drop || hovering || additionalAllowed_ != 1 || drop->kind != kInventoryDrop) return true;
  // Only an inventory drop, not while hovering and only while the page allows an additional item,
  // can set the slot.
  const std::optional<inventory_door::Item> item = inventory_door::DroppedItem(drop->source);
  if (!item) return true;
  additionalSlot_ = item->slot;
  ShowAdditional(&*item);
  return true;
}

bool ManufactureDialogPane::OnMouseEvent(Event& event) {
  if (event.kind == kLeftDoubleClick && additionalAllowed_ == 1 && !closed_) {
    Rect box;
    if (ControlPane* extra = GetControl(kAdditional)) {
      extra->GetFrame(&box);
      // A double-click inside the additional box's frame, with right and bottom edges excluded,
      // clears the item. Anywhere else, the event goes to the base dialog.
      if (event.v >= box.top && event.v < box.bottom && event.h >= box.left && event.h < box.right) {
        additionalSlot_ = 0;
        Refresh();
        return true;
      }
    }
  }
  return DialogPane::OnMouseEvent(event);
}
