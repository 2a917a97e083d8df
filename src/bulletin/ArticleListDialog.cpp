// The article list dialog: its buttons, keys, replies and paging.
#include "bulletin/ArticleListDialog.h"

#include <algorithm>
#include <vector>

#include "bulletin/ArticleListPane.h"
#include "bulletin/BoardModerator.h"
#include "bulletin/BulletinAlerts.h"
#include "bulletin/BulletinProtocol.h"
#include "bulletin/BulletinSession.h"
#include "core/Event.h"
#include "core/EventMan.h"
#include "core/Language.h"
#include "panes/AlertPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/ScrollableControlPane.h"
#include "world/UserPane.h"

const ClassInfo ArticleListDialog::classInfo(nullptr, &BulletinDialogPane::classInfo);

bool ArticleListDialog::PlayerIsPrivileged() {
  const UserPane* player = UserPane::GetInstance();
  return player && player->GetStatusKind() > 0;
}

ArticleListDialog::ArticleListDialog(const Rect& frame, const bulletin::ListBody& body)
    : BulletinDialogPane(0), board_(body.list), firstCount_(body.count), privileged_(PlayerIsPrivileged()) {
  LayoutScope layout(kLayout);
  GUI* gui = layout.Gui();
  if (!gui) return;
  if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  SetTitle(body.title.c_str());
  Rect listRect;
  gui->GetControlRect(&listRect, "ArticleList");
  const int32_t width = listRect.Width() - kRowInset - Pane::scrollBarThickness;
  list_ = new ArticleListPane(static_cast<int16_t>(std::clamp(width, 0, 0x7FFF)), firstCount_, board_, privileged_);
  for (const bulletin::ListEntry& e : body.entries) {
    list_->MergeEntry(e);
    if (GetFatalError() != 0) break;
  }
  AddControl(gui->CreateImageButton("View"));
  AddControl(gui->CreateImageButton("New"));
  AddControl(gui->CreateImageButton("Delete"));
  AddControl(gui->CreateImageButton("Up"));
  AddControl(gui->CreateImageButton("Close"));
  AddControl(new ScrollableControlPane(&listRect, list_));
  if (privileged_) AddControl(gui->CreateImageButton("Hilight"));
  if (GetFatalError() != 0) return;
  if (body.closeFlag == 0) GetControl(kClose)->Disable();
  SetFocusControl(kList);
  SetDefaultControl(kView);
  SetCancelControl(kClose);
  SetFrame(frame);
  UpdateControls();
  MarkBuilt();
}

ArticleListDialog::~ArticleListDialog() = default;

void ArticleListDialog::Open() {
  BulletinDialogPane::Open();
  if (opened_ || !(TreeFlags() & kRegistered)) return;
  opened_ = true;
  if (firstCount_ > 0) RequestOlder();
}

bool ArticleListDialog::OnKeyEvent(Event& event) {
  if (event.kind == kKeyDown) {
    switch (event.keyCode) {
      case 'V':
      case 'v':
        ViewSelected();
        return true;
      case 'N':
      case 'n':
        if (BulletinSession* owner = Owner()) owner->OpenNewArticle();
        return true;
      case kKeyEscape:
        Up();
        return true;
      case kKeyDelete:
        DeletePressed(event.modifiers);
        return true;
      default:
        break;
    }
  } else if (event.kind == kImeKey && event.keyCode == kKeyDelete) {
    // A key pressed while composing comes only this way: it still deletes,
    // once.
    DeletePressed(event.modifiers);
  }
  return BulletinDialogPane::OnKeyEvent(event);
}

void ArticleListDialog::OnControlEvent(int32_t index, int32_t) {
  switch (index) {
    case kView:
      ViewSelected();
      break;
    case kNew:
      if (BulletinSession* owner = Owner()) owner->OpenNewArticle();
      break;
    case kDelete: {
      EventMan* events = EventMan::GetInstance();
      DeletePressed(events ? events->GetModifiers() : 0);
      break;
    }
    case kUp:
      Up();
      break;
    case kClose:
      Close();
      break;
    case kHilight:
      HighlightSelected();
      break;
    default:
      break;
  }
}

void ArticleListDialog::Up() {
  BulletinSession* owner = Owner();
  if (owner && !owner->UpCloses())
    owner->Back();
  else
    Close();
}

void ArticleListDialog::UpdateControls() {
  const bool selected = list_ && list_->SelectedRow() != nullptr;
  for (int32_t index : {static_cast<int32_t>(kView), static_cast<int32_t>(kDelete), static_cast<int32_t>(kHilight)}) {
    if (index == kHilight && !privileged_) continue;
    ControlPane* c = GetControl(index);
    if (!c) continue;
    if (selected && !c->IsEnabled())
      c->Enable();
    else if (!selected && c->IsEnabled())
      c->Disable();
  }
}

void ArticleListDialog::ViewSelected() {
  const ArticleRow* row = list_ ? list_->SelectedRow() : nullptr;
  if (!row) return;
  const int16_t number = row->number;
  // Shown before the request leaves, so that an answer inside the send
  // takes it away again.
  if (BulletinSession* owner = Owner()) owner->ShowWaitIndicator();
  bulletin::SendReadRequest(static_cast<uint16_t>(board_), static_cast<uint16_t>(number), 0);
}

void ArticleListDialog::HighlightSelected() {
  const ArticleRow* row = list_ ? list_->SelectedRow() : nullptr;
  if (!row) return;
  const int16_t selected = row->number;
  ShowWaitIndicator();
  MarkedRows* marks = list_->Marks();
  if (privileged_ && marks) {
    // A copy: answers inside the sends merge rows while this runs.
    const std::vector<int16_t> numbers = marks->Entries();
    for (int16_t number : numbers) list_->InvalidateRow(list_->IndexOfNumber(number));
    marks->Clear();
    for (int16_t number : numbers)
      bulletin::SendHighlightRequest(static_cast<uint16_t>(board_), static_cast<uint16_t>(number));
  } else {
    bulletin::SendHighlightRequest(static_cast<uint16_t>(board_), static_cast<uint16_t>(selected));
  }
}

void ArticleListDialog::DeletePressed(uint8_t modifiers) {
  if (privileged_ && (modifiers & kModShift)) RunModeratorStep();
  BulletinAlerts::Current().OpenConfirmDelete(*this, true);
}

void ArticleListDialog::RunModeratorStep() {
  BoardModerator* moderator = BoardModerator::Current();
  MarkedRows* marks = list_ ? list_->Marks() : nullptr;
  if (!moderator || !marks) return;
  int32_t handed = 0;
  for (int16_t number : marks->Entries()) {
    const ArticleRow* row = list_->Row(list_->IndexOfNumber(number));
    if (!row) continue;
    moderator->AddUser(row->author);
    ++handed;
  }
  if (handed > 0) moderator->Notify();
}

bool ArticleListDialog::OnReply(const uint8_t* payload, uint32_t length) {
  uint8_t type = 0;
  const uint8_t* body = nullptr;
  size_t size = 0;
  if (!bulletin::SplitReply(payload, length, &type, &body, &size)) return false;
  switch (type) {
    case bulletin::kArticleListReply:
      return MergeList(body, size);
    case bulletin::kDeleteResultReply: {
      std::string text;
      if (!bulletin::ReadDeleteResult(body, size, &text)) {
        bulletin::LogRefusedReply(type, size);
        ThrowWaitIndicator();
        return true;
      }
      OnDeleteResult(text);
      return true;
    }
    case bulletin::kHighlightResultReply: {
      uint8_t result = 0;
      if (!bulletin::ReadHighlightResult(body, size, &result)) {
        bulletin::LogRefusedReply(type, size);
        ThrowWaitIndicator();
        return true;
      }
      OnHighlightResult(result);
      return true;
    }
    default:
      return false;
  }
}

bool ArticleListDialog::MergeList(const uint8_t* body, size_t size) {
  int16_t board = 0;
  if (!bulletin::ReadListNumber(body, size, &board) || board != board_) return false;
  bulletin::ListBody list;
  if (!bulletin::ReadList(body, size, &list)) {
    bulletin::LogRefusedReply(bulletin::kArticleListReply, size);
    return true;
  }
  olderPending_ = false;
  for (const bulletin::ListEntry& e : list.entries) {
    list_->MergeEntry(e);
    if (GetFatalError() != 0) break;
  }
  UpdateControls();
  return true;
}

void ArticleListDialog::OnHighlightResult(uint8_t result) {
  ThrowWaitIndicator();
  if (result != 1)
    new AlertPane(Language::GetMessage(kHighlightFailedMessage), this, kAlertButton, AlertPane::kNoSecondButton,
                  nullptr);
  RequestNewest();
}

void ArticleListDialog::OnDeleteResult(const std::string& text) {
  ThrowWaitIndicator();
  BulletinAlerts& alerts = BulletinAlerts::Current();
  if (!alerts.IsDeleteReplyOpen()) alerts.OpenDeleteReply(*this, text, true);
}

void ArticleListDialog::SendDelete() {
  const ArticleRow* row = list_ ? list_->SelectedRow() : nullptr;
  if (!row) return;
  const int16_t selected = row->number;
  ShowWaitIndicator();
  MarkedRows* marks = list_->Marks();
  if (privileged_ && marks) {
    // The marks stay: the delete answer removes their rows.
    const std::vector<int16_t> numbers = marks->Entries();
    for (int16_t number : numbers)
      bulletin::SendDeleteRequest(static_cast<uint16_t>(board_), static_cast<uint16_t>(number), false);
  } else {
    bulletin::SendDeleteRequest(static_cast<uint16_t>(board_), static_cast<uint16_t>(selected), false);
  }
}

void ArticleListDialog::RemoveDeletedRows() {
  const ArticleRow* row = list_ ? list_->SelectedRow() : nullptr;
  if (!row) return;
  MarkedRows* marks = list_->Marks();
  if (privileged_ && marks) {
    const std::vector<int16_t> numbers = marks->Entries();
    marks->Clear();
    for (int16_t number : numbers) list_->RemoveNumber(number);
  } else {
    list_->RemoveItems(list_->Selection(), 1);
  }
  UpdateControls();
}

void ArticleListDialog::RemoveArticle(int16_t number) {
  if (list_) list_->RemoveNumber(number);
  UpdateControls();
}

void ArticleListDialog::RequestOlder() {
  if (!list_ || olderPending_) return;
  const int32_t n = list_->GetItemCount();
  const int32_t from = n > 0 ? list_->Row(n - 1)->number - 1 : bulletin::kNewestNumber;
  if (from <= 0) return;
  olderPending_ = true;
  bulletin::SendListRequest(static_cast<uint16_t>(board_), static_cast<uint16_t>(from), bulletin::kPageCount);
}

void ArticleListDialog::RequestNewest() {
  bulletin::SendListRequest(static_cast<uint16_t>(board_), bulletin::kNewestNumber, bulletin::kPageCount);
}
