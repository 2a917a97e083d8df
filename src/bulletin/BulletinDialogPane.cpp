// The board and mail dialogs' base: attaching, replies, keys and waiting.
#include "bulletin/BulletinDialogPane.h"

#include "bulletin/BulletinProtocol.h"
#include "bulletin/BulletinSession.h"
#include "core/Event.h"
#include "packet/Opcodes.h"
#include "panels/BtmButtonsPane.h"
#include "panels/PanelSupport.h"
#include "panels/WindowButtonsPane.h"
#include "panes/BlackHole.h"
#include "panes/ControlPane.h"
#include "panes/GUI.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenDimmer.h"
#include "panes/ScreenPane.h"

const ClassInfo BulletinDialogPane::classInfo(nullptr, &DialogPane::classInfo);

// The transient flag is only stored for IsTransient; owner and wait indicator start empty.
BulletinDialogPane::BulletinDialogPane(uint8_t transient) : DialogPane("", 1, 1), transient_(transient) {}

BulletinDialogPane::~BulletinDialogPane() { ThrowWaitIndicator(); }

// Owner may be null (no session, or one no longer live); every caller in this class tests for
// that.
BulletinSession* BulletinDialogPane::Owner() const { return static_cast<BulletinSession*>(owner_.Get()); }

void BulletinDialogPane::SetOwner(BulletinSession* owner) { owner_ = LiveRef<Pane>(owner); }

// The parent is chosen in order: the owner session, then the back pane, then the screen pane.
void BulletinDialogPane::Open() {
  Rect frame;
  GetFrame(&frame);
  Pane* parent = Owner();
  if (!parent) parent = pane_roles::BackPane();
  if (!parent) parent = ScreenPane::GetInstance();
  Attach(frame, nullptr, parent);
  RegisterInput(nullptr, parent);
  // A fatal error while attaching or registering undoes the attach, and the dialog gets no drag
  // area.
  if (GetFatalError() != 0) {
    Detach();
    return;
  }
  Rect board;
  BulletinSession::GetBoardFrame(&board);
  SetDragRect(board);
}

bool BulletinDialogPane::HandlePacket(Event& event) {
  // Only link data whose first byte is the board opcode reaches OnReply, as the whole payload
  // including that byte; anything else is left to other handlers.
  if (!event.IsLinkData() || !event.buffer || event.length < 1 || event.buffer[0] != ServerOp::Board) return false;
  return OnReply(event.buffer, static_cast<uint32_t>(event.length));
}

bool BulletinDialogPane::OnKeyEvent(Event& event) {
  // Every key kind: a key the input method relays closes the dialog too.
  WindowButtonsPane* row = WindowButtonsPane::GetInstance();
  BtmButtonsPane* bottom = BtmButtonsPane::GetInstance();
  // F12 is tested before Ctrl, so Ctrl+F12 also goes to the screen pane.
  if (event.keyCode == kKeyF12) {
    ScreenPane* screen = ScreenPane::GetInstance();
    return screen && screen->OnKeyEvent(event);
  }
  // With Ctrl held, every other key goes only to the focused control, so the hotkey letters below
  // are not acted on.
  if (event.modifiers & kModCtrl) {
    ControlPane* focused = GetControl(GetFocusControl());
    return focused && focused->OnKeyEvent(event);
  }
  switch (event.keyCode) {
    case 'E':
    case 'e':
    case 'Q':
    case 'q':
    case 'R':
    case 'r':
      // Close runs before the button row handles the key, so the board is closed first.
      Close();
      if (row) {
        row->ClearPressedButton();
        row->OnKeyEvent(event);
      }
      return true;
    case 'W':
    case 'w':
      Close();
      if (row) row->OnKeyEvent(event);
      if (bottom) bottom->ReleaseButton(BtmButtonsPane::kMailButton);
      return true;
    case kKeyF7:
      Close();
      if (bottom) bottom->ReleaseButton(BtmButtonsPane::kMailButton);
      return true;
    default:
      break;
  }
  return DialogPane::OnKeyEvent(event);
}

bool BulletinDialogPane::OnMailKeyEvent(Event& event) {
  // The mail dialogs take no screenshots.
  if (event.kind == kKeyDown && event.keyCode == ScreenPane::kScreenshotKey) return true;
  return DialogPane::OnKeyEvent(event);
}

// On a malformed answer the wait indicator is also thrown away, so the dialog is not left dimmed.
bool BulletinDialogPane::ReadDeleteReply(const uint8_t* body, size_t size, std::string* text) {
  if (bulletin::ReadDeleteResult(body, size, text)) return true;
  bulletin::LogRefusedReply(bulletin::kDeleteResultReply, size);
  ThrowWaitIndicator();
  return false;
}

void BulletinDialogPane::Close() {
  // With an owner, closing is left wholly to the session and this dialog does not detach itself
  // here.
  if (BulletinSession* owner = Owner()) {
    owner->Close();
    return;
  }
  // Each step is guarded by its tree flag, so closing a dialog never attached, or already
  // detached, only hands it to the black hole.
  if (TreeFlags() & kInTree) Detach();
  if (TreeFlags() & kRegistered) UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

void BulletinDialogPane::ShowWaitIndicator() {
  // A second call while one is shown does nothing, keeping at most one dimmer.
  if (wait_.Get()) return;
  wait_ = LiveRef<Pane>(new ScreenDimmer(kWaitShade));
}

void BulletinDialogPane::ThrowWaitIndicator() {
  Pane* wait = wait_.Get();
  // The reference is cleared before the pane is thrown away, so HasWaitIndicator is false at once
  // and a repeated call passes null.
  wait_ = LiveRef<Pane>();
  panels::ThrowAway(wait);
}

void BulletinDialogPane::GoBack() {
  if (BulletinSession* owner = Owner()) owner->Back();
}
