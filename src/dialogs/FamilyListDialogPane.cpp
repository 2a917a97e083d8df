// The family list dialog: its rows from the layout, the store behind them,
// the server's family text and the drawing of the two name boxes.
#include "dialogs/FamilyListDialogPane.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/ClientPlayerName.h"
#include "core/Event.h"
#include "core/General.h"
#include "core/Seams.h"
#include "dialogs/DialogLayout.h"
#include "link/Socket.h"
#include "packet/Packet.h"
#include "packet/SBlockInput.h"
#include "packet/SFamilyName.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"

// Builds and runs the family list dialog; one slot remembers the open instance. Open makes a new
// one, or brings the remembered one to the front. The constructor loads the layout and adds OK
// plus one text field per numbered Text control. It then places the dialog and asks the server for
// the family name. The reply, as SFamilyName or a raw payload, sets the family text drawn in the
// Family box beside the own name in the Self box. OK, or a server input lock, passes the dialog to
// the row store hook and closes it. StoreRows writes up to kStoredRows fields into the installed
// FamilyListStore and saves it.
const ClassInfo FamilyListDialogPane::classInfo(nullptr, &DialogPane::classInfo);

FamilyListStore::~FamilyListStore() = default;

namespace {
constexpr uint8_t kFamilyRequestOpcode = 0x7A;
constexpr int32_t kFamilyClickCode = 7;

// Only the pointer is kept; nothing here deletes the store.
FamilyListStore*& FamilyStoreSlot() {
  static FamilyListStore* store = nullptr;
  return store;
}

// Close and the destructor clear this, so Open builds a new dialog once the old one goes.
FamilyListDialogPane*& OpenFamilyDialogSlot() {
  static FamilyListDialogPane* open = nullptr;
  return open;
}

// The pen for a text centred in a box, the 12-pixel font standing on its
// bottom edge.
Point FamilyCentredPen(const Rect& box, size_t length) {
  const auto n = static_cast<int32_t>(length);
  // Each byte is taken as kCellWidth wide: ten bytes start 5 × kCellWidth left of the box's
  // centre.
  return Point{box.bottom, (box.left + box.right) / 2 - FamilyListDialogPane::kCellWidth * n / 2};
}
}  // namespace

void FamilyListDialogPane::InstallStore(FamilyListStore* store) { FamilyStoreSlot() = store; }

FamilyListStore* FamilyListDialogPane::Store() { return FamilyStoreSlot(); }

FamilyListDialogPane* FamilyListDialogPane::OpenDialog() { return OpenFamilyDialogSlot(); }

FamilyListDialogPane* FamilyListDialogPane::Open() {
  FamilyListDialogPane* open = OpenFamilyDialogSlot();
  if (!open) return new FamilyListDialogPane;
  // In front again, in both trees, where it stands.
  Pane* parent = open->GetParent();
  if (!parent) parent = ScreenPane::GetInstance();
  Rect frame;
  open->GetFrame(&frame);
  open->Detach();
  open->UnregisterInput();
  open->RegisterInput(nullptr, parent);
  open->Attach(frame, nullptr, parent);
  return open;
}

// ---------------------------------------------------------------- building

FamilyListDialogPane::FamilyListDialogPane() : DialogPane("FamilyList", 1, 1) {
  if (const char* own = ClientPlayerName()) ownName_ = own;
  Rect frame;
  GUI* gui = LoadDialogLayout(*this, kLayout, &frame);
  // With no layout, closed_ makes packets and OK do nothing. The pane is never attached or
  // remembered.
  if (!gui) {
    RecordFailure();
    closed_ = true;
    return;
  }
  AddControl(gui->CreateImageButton("OK"));
  gui->GetControlRect(&selfRect_, "Self");
  gui->GetControlRect(&familyRect_, "Family");
  // Rows as long as the layout names them; only the first twenty start
  // with a stored name.
  for (int32_t row = 0;; ++row) {
    const std::string name = "Text" + std::to_string(row);
    if (!gui->HasControl(name.c_str())) break;
    Rect rect;
    gui->GetControlRect(&rect, name.c_str());
    // Without the rowText_ hook the fields start empty. Longer texts are cut to kRowTextCap bytes.
    std::string text = rowText_ ? rowText_(row) : std::string();
    if (text.size() > static_cast<size_t>(kRowTextCap)) text.resize(kRowTextCap);
    AddControl(new TextEditControlPane(text.c_str(), 1, kTextColour, kBackColour, &rect, 0, 0));
    ++rowCount_;
  }
  SetDefaultControl(kOkButton);
  SetCancelControl(kOkButton);
  // Focus is set only when a row exists, since kFirstRow names the first field.
  if (rowCount_ > 0) SetFocusControl(kFirstRow);

  // The dialog is centred on kCentreX and pushed kDown pixels down from the layout's place.
  const int32_t dh = kCentreX - frame.Width() / 2;
  const Rect placed{frame.top + kDown, frame.left + dh, frame.bottom + kDown, frame.right + dh};
  Pane* root = ScreenPane::GetInstance();
  RegisterInput(nullptr, root);
  Attach(placed, nullptr, root);
  // The slot is set after attaching, and the request goes last, so the dialog is in place when the
  // reply arrives.
  OpenFamilyDialogSlot() = this;
  RequestFamilyName();
}

FamilyListDialogPane::~FamilyListDialogPane() {
  if (OpenFamilyDialogSlot() == this) OpenFamilyDialogSlot() = nullptr;
}

// ---------------------------------------------------------------- packets

bool FamilyListDialogPane::HandlePacket(Event& event) {
  const server_pck* packet = event.packet;
  // Once closed, packets fall through with false, so other panes still get them.
  if (!packet || closed_) return false;
  switch (packet->GetOpcode()) {
    case SFamilyName::kOpcode:
      if (const auto* p = dynamic_cast<const SFamilyName*>(packet)) return OnFamilyName(*p);
      return false;
    case SBlockInput::kOpcode:
      if (const auto* p = dynamic_cast<const SBlockInput*>(packet)) OnBlockInput(*p);
      // The lock is never consumed, so other panes still see it.
      return false;
    default:
      return false;
  }
}

// Only the first field counts; the rows are stored as OK stores them.
bool FamilyListDialogPane::OnBlockInput(const SBlockInput& packet) {
  // Only a kLock on a shown, open dialog acts, as an OK click: rows stored, dialog closed.
  if (packet.mode == SBlockInput::kLock && IsShown() && !closed_) OnControlEvent(kOkButton, kFamilyClickCode);
  return false;
}

bool FamilyListDialogPane::OnFamilyName(const SFamilyName& packet) {
  // The stated length is limited to the text buffer, so a larger length reads no further.
  SetFamilyText(packet.text, std::min<size_t>(packet.textLength, sizeof packet.text));
  return true;
}

bool FamilyListDialogPane::OnFamilyNamePayload(const uint8_t* payload, uint32_t length) {
  if (!payload) return true;
  pck_reader in(payload, length);
  // Skips the opcode. A null or short payload still counts as handled but leaves the text as it
  // was.
  in.Skip(1);
  uint8_t text[256] = {};
  const uint32_t n = in.ReadString8(text);
  if (!in.Overrun()) SetFamilyText(text, std::min<size_t>(n, sizeof text));
  return true;
}

void FamilyListDialogPane::SetFamilyText(const uint8_t* text, size_t length) {
  const char* bytes = reinterpret_cast<const char*>(text);
  // The text stops at the first zero byte, within both length and kFamilyTextCap.
  familyText_.assign(bytes, strnlen(bytes, std::min(length, kFamilyTextCap)));
  Invalidate(nullptr);
}

void FamilyListDialogPane::RequestFamilyName() {
  Socket* link = Socket::GetLink();
  if (!link) return;
  // The request is the opcode byte alone.
  const uint8_t request[1] = {kFamilyRequestOpcode};
  link->SendPacket(request, 1);
}

// ---------------------------------------------------------------- rows

void FamilyListDialogPane::OnControlEvent(int32_t index, int32_t) {
  if (index != kOkButton || closed_) return;
  // Without the rowStore_ hook, OK closes without storing.
  if (rowStore_) rowStore_(*this);
  Close();
}

std::string FamilyListDialogPane::GetFamilyEntry(int32_t row) {
  FamilyListStore* store = Store();
  // Rows at or beyond kStoredRows never have stored entries.
  if (!store || row < 0 || row >= kStoredRows) return {};
  return store->Entry(row);
}

std::string FamilyListDialogPane::GetRowText(int32_t row) const {
  if (row < 0 || row >= rowCount_) return {};
  const auto* field = dynamic_cast<const TextEditControlPane*>(GetControl(kFirstRow + row));
  if (!field) return {};
  // The buffer has room for kRowReadCap bytes and a zero, so the text stays terminated.
  char text[kRowReadCap + 1] = {};
  field->GetText(text, kRowReadCap);
  return text;
}

void FamilyListDialogPane::StoreRows(FamilyListDialogPane& dialog) {
  FamilyListStore* store = Store();
  if (!store) return;
  const int32_t rows = std::min(dialog.rowCount_, kStoredRows);
  for (int32_t row = 0; row < rows; ++row) {
    char name[kRowReadCap + 1] = {};
    const std::string text = dialog.GetRowText(row);
    // Copying into a zeroed buffer keeps it terminated before TruncateText cuts it to kNameCap.
    std::memcpy(name, text.data(), std::min(text.size(), static_cast<size_t>(kRowReadCap)));
    TruncateText(name, kNameCap);
    store->SetEntry(row, name);
  }
  // Saves once, after all rows are set.
  store->Save();
}

void FamilyListDialogPane::Close() {
  // The guard makes Close run once, so a lock after OK does nothing more.
  if (closed_) return;
  closed_ = true;
  if (OpenFamilyDialogSlot() == this) OpenFamilyDialogSlot() = nullptr;
  Detach();
  UnregisterInput();
  // BlackHole destroys the pane later; without it the pane is destroyed here, and nothing may
  // touch this afterwards.
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(this);
  else
    BlackHole::DestroyPaneNow(this);
}

// ---------------------------------------------------------------- drawing

void FamilyListDialogPane::Draw() {
  DialogPane::Draw();
  SetForeColorIndex(kTextColour);
  // The family text and the own name are each centred in their box; an empty one is skipped.
  const std::pair<const std::string*, const Rect*> texts[2] = {{&familyText_, &familyRect_}, {&ownName_, &selfRect_}};
  for (const auto& [text, box] : texts) {
    if (text->empty()) continue;
    const Point pen = FamilyCentredPen(*box, text->size());
    MovePenTo(pen.h, pen.v);
    DrawText(text->c_str(), static_cast<int32_t>(text->size()), 0, 0);
  }
}

QV_SEAM("FamilyListDialogPane.Store", [] { return FamilyStoreSlot() != nullptr; });
