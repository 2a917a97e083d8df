// The NPC menu session.
#include "dialogs/MerchantSession.h"

#include "core/Event.h"
#include "dialogs/MerchantDialogPane.h"
#include "dialogs/MerchantMenuRegistry.h"
#include "packet/Opcodes.h"
#include "panes/BlackHole.h"
#include "panes/DialogPane.h"
#include "panes/NpcDialogLayout.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenDimmer.h"
#include "panes/ScreenPane.h"

const ClassInfo MerchantSession::classInfo(nullptr, &Pane::classInfo);

namespace {
constexpr uint32_t kMerchantTypeOffset = 1;
}  // namespace

MerchantSession::MerchantSession(const uint8_t* payload, uint32_t length) : Pane(kNeverComposed, 0) {
  LoadNpcDialogLayout();
  Pane* parent = pane_roles::BackPane();
  if (!parent) parent = ScreenPane::GetInstance();
  const Rect screen{0, 0, MerchantDialogPane::kScreenHeight, MerchantDialogPane::kScreenWidth};
  Attach(screen, nullptr, parent);
  if (GetFatalError()) {
    Close();
    return;
  }
  RegisterInput(nullptr, parent);
  if (GetFatalError()) {
    Close();
    return;
  }
  if (payload && length > 0 && payload[0] == ServerOp::MerchantMenu) {
    BuildMenu(payload, length);
  } else {
    // Nothing would ever be shown: the session would only lock the input.
    Close();
  }
}

MerchantSession::~MerchantSession() {
  HideShown();
  // A dimmer left behind would hold every input of the screen.
  ThrowDimmer();
  BlackHole* bin = BlackHole::GetInstance();
  for (MerchantDialogPane*& d : dialogs_) {
    if (d && bin) bin->ThrowPane(d);
    d = nullptr;
  }
  UnregisterInput();
  Detach();
}

void MerchantSession::HideShown() {
  MerchantDialogPane* shown = GetShownDialog();
  if (!shown) return;
  shown->Detach();
  shown->UnregisterInput();
}

bool MerchantSession::OnMouseEvent(Event&) { return true; }

bool MerchantSession::OnKeyEvent(Event& event) {
  // A session without a dialog would otherwise hold the keyboard for good.
  if (!closed_ && !GetShownDialog() && event.kind == kKeyDown && event.keyCode == DialogPane::kKeyEscape) Close();
  return true;
}

bool MerchantSession::HandlePacket(Event& event) {
  if (closed_ || !event.buffer || event.length <= 0) return false;
  const uint32_t length = static_cast<uint32_t>(event.length);
  switch (event.buffer[0]) {
    case ServerOp::MerchantMenu:
      return BuildMenu(event.buffer, length);
    case ServerOp::MessageDialog:
      return CloseAndPass();
    default:
      return false;
  }
}

bool MerchantSession::BuildMenu(const uint8_t* payload, uint32_t length) {
  ThrowDimmer();
  MerchantDialogPane* dialog = nullptr;
  if (payload && length > kMerchantTypeOffset) {
    if (merchant_menus::Creator create = merchant_menus::Find(payload[kMerchantTypeOffset])) {
      dialog = create(payload, length);
      if (dialog && GetFatalError()) {
        if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(dialog);
        dialog = nullptr;
      }
    }
  }
  if (dialog) OpenDialog(dialog);
  // A menu that shows nothing must not leave the map without input until a
  // 0x30 that may never come.
  if (!GetShownDialog()) Close();
  return true;
}

void MerchantSession::OpenDialog(MerchantDialogPane* dialog) {
  if (!dialog || closed_) return;
  const int8_t slot = count_ == 0 ? 0 : 1;
  MerchantDialogPane* shown = GetShownDialog();
  if (shown) {
    HideShown();
    // The session's first dialog is kept, hidden, while later ones replace
    // one another.
    if (!(current_ == 0 && slot == 1)) {
      if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(shown);
      dialogs_[current_] = nullptr;
    }
  }
  if (count_ < slot + 1) count_ = static_cast<int8_t>(slot + 1);
  current_ = slot;
  dialogs_[slot] = dialog;
  dialog->SetSession(this);
  dialog->Open();
  if (!dialog->IsInTree() || !dialog->IsRegisteredForInput()) {
    dialog->Detach();
    dialog->UnregisterInput();
    dialogs_[slot] = nullptr;
    current_ = kNoSlot;
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(dialog);
  }
}

void MerchantSession::Close() {
  if (closed_) return;
  closed_ = true;
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

void MerchantSession::SendNpcClick(uint32_t npcId) { merchant_reply::SendNpcClick(npcId); }

void MerchantSession::CreateDimmer() {
  // One dimmer at a time: a second darkening would outlive its field.
  ThrowDimmer();
  dimmer_ = LiveRef<ScreenDimmer>(new ScreenDimmer(kDimmerShade));
}

void MerchantSession::ThrowDimmer() {
  ScreenDimmer* dimmer = dimmer_.Get();
  dimmer_ = LiveRef<ScreenDimmer>();
  if (!dimmer) return;
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(dimmer);
}
