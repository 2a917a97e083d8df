// The board and mail session: history, replies, waiting and closing.
#include "bulletin/BulletinSession.h"

#include "bulletin/ArticleDialog.h"
#include "bulletin/ArticleListDialog.h"
#include "bulletin/BoardListDialog.h"
#include "bulletin/BoardModerator.h"
#include "bulletin/BulletinDialogPane.h"
#include "bulletin/BulletinProtocol.h"
#include "bulletin/MailDialog.h"
#include "bulletin/MailListDialog.h"
#include "bulletin/NewArticleDialog.h"
#include "bulletin/NewMailDialog.h"
#include "core/Event.h"
#include "core/Language.h"
#include "packet/Opcodes.h"
#include "panels/BtmButtonsPane.h"
#include "panels/GameScreenPanes.h"
#include "panels/PanelSupport.h"
#include "panels/WindowButtonsPane.h"
#include "panes/AlertPane.h"
#include "panes/DialogPane.h"
#include "panes/MainScreenLayout.h"
#include "panes/PaneRoles.h"
#include "panes/Screen.h"
#include "panes/ScreenDimmer.h"
#include "panes/ScreenPane.h"

// Keeps a history of up to ten board and mail dialogs with a current index, fed by the server's
// board replies. HandlePacket lets through only 0x31 packets, OnReply decodes them, and the Open
// methods build dialogs that PushBuilt and PushDialog place in the history. Back, Forward and
// PushDialog take the shown dialog out of both trees before opening another, so only the current
// one is in them. Close marks the session closed and hands it to panels::ThrowAway; the destructor
// then throws away the dialogs, the alerts and the wait indicator.
const ClassInfo BulletinSession::classInfo(nullptr, &Pane::classInfo);

namespace {
constexpr Rect kBulletinSessionFrame{0, 0, 480, 640};
}  // namespace

BulletinSession::BulletinSession(uint8_t startMode, const uint8_t*, uint32_t) : Pane(kNeverComposed, 0) {
  // The board frame is copied once here; later dialogs still read the layout's frame afresh.
  GetBoardFrame(&boardFrame_);
  Pane* parent = pane_roles::BackPane();
  if (!parent) parent = ScreenPane::GetInstance();
  Attach(kBulletinSessionFrame, nullptr, parent);
  RegisterInput(nullptr, parent);
  // Attach or RegisterInput may have failed, so each undo step is taken only when its tree flag
  // shows it was done.
  if (GetFatalError() != 0) {
    // Nothing is sent; the session leaves through the bin rather than
    // standing outside both trees for good.
    closed_ = true;
    if (TreeFlags() & kRegistered) UnregisterInput();
    if (TreeFlags() & kInTree) Detach();
    panels::ThrowAway(this);
    return;
  }
  // upCloses_ is 1 only for start mode 0.
  upCloses_ = startMode == 0 ? 1 : 0;
  // Taken down with the game screen; without one it would stand as the
  // registry's root.
  if (!game_screen::Recorded().empty()) game_screen::Record(this);
  // Set before sending, so that a list reply arriving inside the send still opens its dialog.
  awaitingList_ = 1;
  bulletin::SendOpenRequest();
}

BulletinSession::~BulletinSession() {
  // The shown dialog leaves both trees before the history slots are thrown away and cleared.
  HideCurrent();
  for (BulletinDialogPane*& d : history_) {
    ThrowDialog(d);
    d = nullptr;
  }
  count_ = 0;
  current_ = kNoDialog;
  // Called while the session is still in the tree, because ThrowOwnAlerts does nothing once it is
  // detached.
  ThrowOwnAlerts();
  if (TreeFlags() & kRegistered) UnregisterInput();
  if (TreeFlags() & kInTree) Detach();
  // A dimmer left behind would swallow all input with no session to end it.
  ThrowWaitIndicator();
  if (BoardModerator* moderator = BoardModerator::Current()) moderator->Close();
}

void BulletinSession::GetBoardFrame(Rect* out) { *out = MainLayout().boardDialogRect; }

bool BulletinSession::OnKeyEvent(Event& event) {
  // Before the first dialog arrives (or when none ever does) Escape is the
  // one way out: the session would otherwise hold every key for good.
  if (!closed_ && current_ == kNoDialog && event.kind == kKeyDown && event.keyCode == DialogPane::kKeyEscape) Close();
  // Every key is taken, open or closed, so nothing behind the session receives keys.
  return true;
}

bool BulletinSession::HandlePacket(Event& event) {
  // Only live link data whose first byte is the board opcode is handled, and only while open;
  // anything else returns false and goes to other handlers.
  if (closed_ || !event.IsLinkData() || !event.buffer || event.length < 1 || event.buffer[0] != ServerOp::Board)
    return false;
  return OnReply(event.buffer, static_cast<uint32_t>(event.length));
}

bool BulletinSession::OnReply(const uint8_t* payload, uint32_t length) {
  // The indicator goes for every reply, including ones SplitReply refuses and types with no case
  // here, and the method always returns true.
  ThrowWaitIndicator();
  uint8_t type = 0;
  const uint8_t* body = nullptr;
  size_t size = 0;
  if (!bulletin::SplitReply(payload, length, &type, &body, &size)) return true;
  switch (type) {
    case bulletin::kBoardListReply: {
      bulletin::BoardListBody list;
      if (!bulletin::ReadBoardList(body, size, &list)) {
        bulletin::LogRefusedReply(type, size);
        break;
      }
      OpenBoardList(list);
      break;
    }
    case bulletin::kArticleListReply:
    case bulletin::kMailListReply: {
      // A list reply with no request pending is dropped. The flag is cleared before the body is
      // read, so a malformed list still ends the wait.
      if (!awaitingList_) break;
      awaitingList_ = 0;
      bulletin::ListBody list;
      if (!bulletin::ReadList(body, size, &list)) {
        bulletin::LogRefusedReply(type, size);
        break;
      }
      if (type == bulletin::kArticleListReply)
        OpenArticleList(list);
      else
        OpenMailList(list);
      break;
    }
    case bulletin::kArticleReply:
    case bulletin::kMailReply: {
      // A gone item says only its number 0; any other is read whole.
      bulletin::ItemBody item;
      // ReadItemNumber reads only the number, so a gone item (number 0) reaches OpenArticle or
      // OpenMail with its other fields at their defaults; that is where the gone alert is shown.
      if (!bulletin::ReadItemNumber(body, size, &item.number) ||
          (item.number != 0 && !bulletin::ReadItem(body, size, &item))) {
        bulletin::LogRefusedReply(type, size);
        break;
      }
      if (type == bulletin::kArticleReply)
        OpenArticle(item);
      else
        OpenMail(item);
      break;
    }
    default:
      break;
  }
  return true;
}

void BulletinSession::OpenBoardList(const bulletin::BoardListBody& body) {
  Rect frame;
  GetBoardFrame(&frame);
  PushBuilt(new BoardListDialog(frame, body, boardFrame_));
}

void BulletinSession::OpenArticleList(const bulletin::ListBody& body) {
  Rect frame;
  GetBoardFrame(&frame);
  auto* dialog = new ArticleListDialog(frame, body);
  PushBuilt(dialog);
  // PushBuilt may throw the dialog away, so currentList_ follows it only when it became the
  // current dialog.
  if (CurrentDialog() == dialog) currentList_ = dialog->BoardNumber();
}

void BulletinSession::OpenMailList(const bulletin::ListBody& body) {
  Rect frame;
  GetBoardFrame(&frame);
  auto* dialog = new MailListDialog(frame, body);
  PushBuilt(dialog);
  if (CurrentDialog() == dialog) currentList_ = dialog->MailboxNumber();
}

void BulletinSession::OpenArticle(const bulletin::ItemBody& item) {
  if (item.number == 0) {
    ShowGoneAlert(kArticleGoneMessage);
    return;
  }
  Rect frame;
  GetBoardFrame(&frame);
  PushBuilt(new ArticleDialog(frame, item));
}

void BulletinSession::OpenMail(const bulletin::ItemBody& item) {
  if (item.number == 0) {
    ShowGoneAlert(kMailGoneMessage);
    return;
  }
  Rect frame;
  GetBoardFrame(&frame);
  PushBuilt(new MailDialog(frame, item));
}

void BulletinSession::OpenNewArticle() {
  Rect frame;
  GetBoardFrame(&frame);
  PushBuilt(new NewArticleDialog(frame));
}

void BulletinSession::OpenNewMail(const char* receiver) {
  Rect frame;
  GetBoardFrame(&frame);
  PushBuilt(new NewMailDialog(frame, receiver));
}

void BulletinSession::ShowGoneAlert(int message) {
  // Already done for replies by OnReply; this covers callers that come another way.
  ThrowWaitIndicator();
  // Centred on the session, which covers the screen; it throws itself away.
  new AlertPane(Language::GetMessage(message), this, kAlertButton, AlertPane::kNoSecondButton, nullptr);
}

void BulletinSession::PushBuilt(BulletinDialogPane* dialog) {
  // A dialog is thrown away rather than pushed when its build failed or the fatal-error code is
  // set.
  if (GetFatalError() != 0 || !dialog->IsBuilt()) {
    ThrowDialog(dialog);
    return;
  }
  PushDialog(dialog);
}

void BulletinSession::PushDialog(BulletinDialogPane* dialog) {
  if (!dialog) return;
  if (closed_) {
    ThrowDialog(dialog);
    return;
  }
  // Forward history is dropped first. For example, with count 5 and current 2, slots 3 and 4 are
  // thrown and count becomes 3. With no dialog (current -1) every slot from 0 up is cleared and
  // count becomes 0.
  for (int8_t i = static_cast<int8_t>(current_ + 1); i < count_; ++i) {
    ThrowDialog(history_[i]);
    history_[i] = nullptr;
  }
  count_ = static_cast<int8_t>(current_ + 1);
  BulletinDialogPane* shown = CurrentDialog();
  if (shown) HideCurrent();
  // A transient dialog is replaced in its own slot, so current and count stay the same.
  if (shown && shown->IsTransient()) {
    ThrowDialog(shown);
    history_[current_] = dialog;
  } else {
    // At count 10 the current dialog is at slot 9. Slot 0 is thrown, the rest shift down to count
    // 9 and current 8, and the increments below bring them back to 10 and 9.
    if (count_ == kHistorySize) {
      // A full history gives up its oldest dialog (never the current one,
      // which is the newest).
      ThrowDialog(history_[0]);
      for (int8_t i = 1; i < count_; ++i) history_[i - 1] = history_[i];
      history_[count_ - 1] = nullptr;
      --count_;
      --current_;
    }
    ++current_;
    ++count_;
    history_[current_] = dialog;
  }
  // The owner is set before Open, so the dialog can reach the session while it opens.
  dialog->SetOwner(this);
  dialog->Open();
}

void BulletinSession::Back() {
  // Going back from the first dialog, or with none, closes the whole session.
  if (current_ <= 0) {
    Close();
    return;
  }
  HideCurrent();
  --current_;
  if (BulletinDialogPane* d = CurrentDialog()) d->Open();
}

void BulletinSession::Forward() {
  // With no dialog, Forward closes the session; at the newest dialog it does nothing.
  if (current_ == kNoDialog) {
    Close();
    return;
  }
  if (current_ + 1 >= count_) return;
  HideCurrent();
  ++current_;
  if (BulletinDialogPane* d = CurrentDialog()) d->Open();
}

void BulletinSession::Close() {
  // closed_ makes a second call do nothing, and it also stops HandlePacket and PushDialog from
  // then on.
  if (closed_) return;
  closed_ = true;
  // The window button row and the bottom row's mail button are released, because the session no
  // longer backs them.
  if (WindowButtonsPane* row = WindowButtonsPane::GetInstance()) row->ClearPressedButton();
  if (BtmButtonsPane* bottom = BtmButtonsPane::GetInstance()) bottom->ReleaseButton(BtmButtonsPane::kMailButton);
  ThrowWaitIndicator();
  // ThrowOwnAlerts needs the session still in the tree, so it runs before Detach; the history
  // dialogs go later, in the destructor.
  ThrowOwnAlerts();
  if (TreeFlags() & kRegistered) UnregisterInput();
  if (TreeFlags() & kInTree) Detach();
  panels::ThrowAway(this);
}

void BulletinSession::ThrowOwnAlerts() {
  // The dialogs' alerts stand beside them, under the session: they go with
  // it rather than hang on without their owners.
  Screen* screen = Screen::GetInstance();
  if (!screen || !(TreeFlags() & kInTree)) return;
  // Each child under the session is compared with all ten history slots; any child found in none
  // of them is thrown away.
  for (Pane* child : screen->ChildPanes(this)) {
    bool inHistory = false;
    for (BulletinDialogPane* d : history_) inHistory = inHistory || d == child;
    if (!inHistory) panels::ThrowAway(child);
  }
}

BulletinDialogPane* BulletinSession::GetDialog(int8_t index) const {
  // The range check makes kNoDialog (-1) give null. Otherwise the slot is returned as it stands,
  // which may be a forward-history dialog past current.
  return index >= 0 && index < kHistorySize ? history_[index] : nullptr;
}

BulletinDialogPane* BulletinSession::GetPreviousDialog(const BulletinDialogPane* dialog) const {
  // Starts at 1 because the first dialog has no predecessor. Null when the dialog is first or not
  // in the history.
  for (int8_t i = 1; i < count_; ++i)
    if (history_[i] == dialog) return history_[i - 1];
  return nullptr;
}

void BulletinSession::ShowWaitIndicator() {
  // While the dimmer the reference points to is still alive it is reused, so at most one stands.
  if (wait_.Get()) return;
  wait_ = LiveRef<Pane>(new ScreenDimmer(kWaitShade));
}

void BulletinSession::ThrowWaitIndicator() {
  Pane* wait = wait_.Get();
  // The reference is cleared before the pane is thrown away.
  wait_ = LiveRef<Pane>();
  panels::ThrowAway(wait);
}

void BulletinSession::BeginListRequest() {
  // Must come before the list request is sent; see the constructor for why.
  awaitingList_ = 1;
  ShowWaitIndicator();
}

void BulletinSession::HideCurrent() {
  BulletinDialogPane* shown = CurrentDialog();
  if (!shown) return;
  // Detached, then unregistered, each only if its flag is set; the dialog stays in its history
  // slot for Back and Forward.
  if (shown->TreeFlags() & kInTree) shown->Detach();
  if (shown->TreeFlags() & kRegistered) shown->UnregisterInput();
}

void BulletinSession::ThrowDialog(BulletinDialogPane* dialog) { panels::ThrowAway(dialog); }
