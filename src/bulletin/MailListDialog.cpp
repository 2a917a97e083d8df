// The mail list dialog: its buttons, keys, replies and paging.
#include "bulletin/MailListDialog.h"

#include <algorithm>

#include "bulletin/BulletinAlerts.h"
#include "bulletin/BulletinProtocol.h"
#include "bulletin/BulletinSession.h"
#include "bulletin/MailListPane.h"
#include "core/Event.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/ScreenPane.h"
#include "panes/ScrollableControlPane.h"

const ClassInfo MailListDialog::classInfo(nullptr, &BulletinDialogPane::classInfo);

MailListDialog::MailListDialog(const Rect& frame, const bulletin::ListBody& body)
    : BulletinDialogPane(0), mailbox_(body.list), firstCount_(body.count) {
  LayoutScope layout(kLayout);
  GUI* gui = layout.Gui();
  if (!gui) return;
  if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  SetTitle(body.title.c_str());
  const int32_t width = frame.Width() - kRowInset;
  list_ = new MailListPane(static_cast<int16_t>(std::clamp(width, 0, 0x7FFF)), firstCount_, mailbox_);
  for (const bulletin::ListEntry& e : body.entries) {
    list_->AddEntry(e);
    if (GetFatalError() != 0) break;
  }
  for (const char* button : {"View", "New", "Reply", "Delete", "Up", "Quit"})
    AddControl(gui->CreateImageButton(button));
  Rect listRect;
  gui->GetControlRect(&listRect, "MailList");
  AddControl(new ScrollableControlPane(&listRect, list_));
  if (GetFatalError() != 0) return;
  if (body.closeFlag == 0) GetControl(kQuit)->Disable();
  SetFocusControl(kList);
  SetDefaultControl(kView);
  SetCancelControl(kQuit);
  SetFrame(frame);
  SetMail(1);
  UpdateControls();
  MarkBuilt();
}

MailListDialog::~MailListDialog() = default;

void MailListDialog::Open() {
  BulletinDialogPane::Open();
  if (opened_ || !(TreeFlags() & kRegistered)) return;
  opened_ = true;
  if (firstCount_ > 0) RequestOlder();
}

bool MailListDialog::OnKeyEvent(Event& event) {
  if (event.kind == kKeyDown) {
    const bool selected = list_ && list_->SelectedRow();
    switch (event.keyCode) {
      case 'V':
      case 'v':
        if (!selected) break;
        ViewSelected();
        return true;
      case kKeyDelete:
        if (!selected) break;
        ConfirmDelete();
        return true;
      case 'R':
      case 'r':
        if (!selected) break;
        ReplySelected();
        return true;
      case 'N':
      case 'n':
        if (BulletinSession* owner = Owner()) owner->OpenNewMail(nullptr);
        return true;
      case kKeyEscape:
        Up();
        return true;
      case ScreenPane::kScreenshotKey:
        // The mail dialogs take no screenshots.
        return true;
      default:
        break;
    }
  }
  return DialogPane::OnKeyEvent(event);
}

void MailListDialog::OnControlEvent(int32_t index, int32_t) {
  switch (index) {
    case kView:
      ViewSelected();
      break;
    case kNew:
      if (BulletinSession* owner = Owner()) owner->OpenNewMail(nullptr);
      break;
    case kReply:
      ReplySelected();
      break;
    case kDelete:
      ConfirmDelete();
      break;
    case kUp:
      Up();
      break;
    case kQuit:
      Close();
      break;
    default:
      break;
  }
}

void MailListDialog::Up() {
  BulletinSession* owner = Owner();
  if (owner && !owner->UpCloses())
    owner->Back();
  else
    Close();
}

void MailListDialog::UpdateControls() {
  const bool selected = list_ && list_->SelectedRow() != nullptr;
  for (int32_t index : {static_cast<int32_t>(kView), static_cast<int32_t>(kReply), static_cast<int32_t>(kDelete)}) {
    ControlPane* c = GetControl(index);
    if (!c) continue;
    if (selected && !c->IsEnabled())
      c->Enable();
    else if (!selected && c->IsEnabled())
      c->Disable();
  }
}

void MailListDialog::ViewSelected() {
  const ArticleRow* row = list_ ? list_->SelectedRow() : nullptr;
  if (!row) return;
  const int16_t number = row->number;
  // Shown before the request leaves, so that an answer inside the send
  // takes it away again.
  if (BulletinSession* owner = Owner()) owner->ShowWaitIndicator();
  bulletin::SendReadRequest(static_cast<uint16_t>(mailbox_), static_cast<uint16_t>(number), 0);
}

void MailListDialog::ReplySelected() {
  const ArticleRow* row = list_ ? list_->SelectedRow() : nullptr;
  BulletinSession* owner = Owner();
  if (!row || !owner) return;
  const std::string sender = row->author;
  owner->OpenNewMail(sender.c_str());
}

void MailListDialog::ConfirmDelete() { BulletinAlerts::Current().OpenConfirmDelete(*this, true); }

void MailListDialog::DeleteSelected() {
  const ArticleRow* row = list_ ? list_->SelectedRow() : nullptr;
  if (!row) return;
  deleting_ = row->number;
  ShowWaitIndicator();
  bulletin::SendDeleteRequest(static_cast<uint16_t>(mailbox_), static_cast<uint16_t>(deleting_), true);
}

bool MailListDialog::OnReply(const uint8_t* payload, uint32_t length) {
  uint8_t type = 0;
  const uint8_t* body = nullptr;
  size_t size = 0;
  if (!bulletin::SplitReply(payload, length, &type, &body, &size)) return false;
  if (type == bulletin::kMailListReply) return MergeList(body, size);
  if (type != bulletin::kDeleteResultReply) return false;
  std::string text;
  if (!bulletin::ReadDeleteResult(body, size, &text)) {
    bulletin::LogRefusedReply(type, size);
    ThrowWaitIndicator();
    return true;
  }
  OnDeleteResult(text);
  return true;
}

bool MailListDialog::MergeList(const uint8_t* body, size_t size) {
  int16_t mailbox = 0;
  if (!bulletin::ReadListNumber(body, size, &mailbox) || mailbox != mailbox_) return false;
  bulletin::ListBody list;
  if (!bulletin::ReadList(body, size, &list)) {
    bulletin::LogRefusedReply(bulletin::kMailListReply, size);
    return true;
  }
  olderPending_ = false;
  for (const bulletin::ListEntry& e : list.entries) {
    list_->AddEntry(e);
    if (GetFatalError() != 0) break;
  }
  UpdateControls();
  return true;
}

void MailListDialog::OnDeleteResult(const std::string& text) {
  ThrowWaitIndicator();
  BulletinAlerts::Current().OpenDeleteReply(*this, text, true);
}

void MailListDialog::RemoveSelectedRow() {
  if (deleting_ != 0) RemoveMail(deleting_);
  deleting_ = 0;
  UpdateControls();
}

void MailListDialog::RemoveMail(int16_t number) {
  if (list_) list_->RemoveNumber(number);
  UpdateControls();
}

void MailListDialog::RequestOlder() {
  if (!list_ || olderPending_) return;
  const int32_t n = list_->GetItemCount();
  const int32_t from = n > 0 ? list_->Row(n - 1)->number - 1 : bulletin::kNewestNumber;
  if (from <= 0) return;
  olderPending_ = true;
  bulletin::SendListRequest(static_cast<uint16_t>(mailbox_), static_cast<uint16_t>(from), bulletin::kPageCount);
}

void MailListDialog::RequestNewest() {
  bulletin::SendListRequest(static_cast<uint16_t>(mailbox_), bulletin::kNewestNumber, bulletin::kPageCount);
}
