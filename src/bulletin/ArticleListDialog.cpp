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

const ClassInfo ArticleListDialog::classInfo(nullptr, &BulletinListDialog::classInfo);

bool ArticleListDialog::PlayerIsPrivileged() {
  const UserPane* player = UserPane::GetInstance();
  // With no player instance the player counts as not privileged; the value is read once, at
  // construction.
  return player && player->GetStatusKind() > 0;
}

ArticleListDialog::ArticleListDialog(const Rect& frame, const bulletin::ListBody& body)
    : BulletinListDialog(body, bulletin::kArticleListReply), privileged_(PlayerIsPrivileged()) {
  LayoutScope layout(kLayout);
  GUI* gui = layout.Gui();
  if (!gui) return;
  if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  SetTitle(body.title.c_str());
  Rect listRect;
  gui->GetControlRect(&listRect, "ArticleList");
  // For example, a 300-wide list rect with a 16-pixel scroll bar gives 300 - 4 - 16 = 280; the
  // clamp keeps the int16 cast from wrapping.
  const int32_t width = listRect.Width() - kRowInset - Pane::scrollBarThickness;
  list_ =
      new ArticleListPane(static_cast<int16_t>(std::clamp(width, 0, 0x7FFF)), FirstCount(), ListNumber(), privileged_);
  // Must follow the creation of list_, because AddRow merges into it.
  AddRows(body.entries);
  // The order of these additions must match the Control enum: View 0 through List 5, with Hilight
  // 6 existing only for a privileged player.
  AddControl(gui->CreateImageButton("View"));
  AddControl(gui->CreateImageButton("New"));
  AddControl(gui->CreateImageButton("Delete"));
  AddControl(gui->CreateImageButton("Up"));
  AddControl(gui->CreateImageButton("Close"));
  AddControl(new ScrollableControlPane(&listRect, list_));
  if (privileged_) AddControl(gui->CreateImageButton("Hilight"));
  // After a fatal error, focus, defaults and frame are skipped and the dialog stays unbuilt.
  if (GetFatalError() != 0) return;
  // A close flag of 0 leaves Close disabled, so Up is the way out.
  if (body.closeFlag == 0) GetControl(kClose)->Disable();
  SetFocusControl(kList);
  SetDefaultControl(kView);
  SetCancelControl(kClose);
  SetFrame(frame);
  UpdateControls();
  MarkBuilt();
}

ArticleListDialog::~ArticleListDialog() = default;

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
      // Escape goes Up instead of reaching the base's handling.
      case kKeyEscape:
        Up();
        return true;
      // The key's own modifiers decide whether Shift runs the moderator step.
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
  // Key-down cases handled above return early; the IME delete still falls through to the base.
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
      // A button press carries no modifiers, so the current ones are read from the event manager,
      // or 0 without it.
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

ListPane* ArticleListDialog::Rows() const { return list_; }

void ArticleListDialog::AddRow(const bulletin::ListEntry& entry) { list_->MergeEntry(entry); }

void ArticleListDialog::UpdateControls() {
  EnableBySelection({kView, kDelete});
  // Hilight exists only for a privileged player, so only then is it updated.
  if (privileged_) EnableBySelection({kHilight});
}

void ArticleListDialog::HighlightSelected() {
  const ArticleRow* row = list_ ? list_->SelectedRow() : nullptr;
  if (!row) return;
  // A selected row is required even when marks exist; its number is used when there are no marks.
  const int16_t selected = row->number;
  ShowWaitIndicator();
  MarkedRows* marks = list_->Marks();
  if (privileged_ && marks) {
    // A copy: answers inside the sends merge rows while this runs.
    const std::vector<int16_t> numbers = marks->Entries();
    // The marked rows are redrawn before the marks are cleared, so they lose their emphasis.
    for (int16_t number : numbers) list_->InvalidateRow(list_->IndexOfNumber(number));
    marks->Clear();
    // One request is sent per marked number; each answer ends the wait and asks for the newest
    // page again.
    for (int16_t number : numbers)
      bulletin::SendHighlightRequest(static_cast<uint16_t>(ListNumber()), static_cast<uint16_t>(number));
  } else {
    bulletin::SendHighlightRequest(static_cast<uint16_t>(ListNumber()), static_cast<uint16_t>(selected));
  }
}

void ArticleListDialog::DeletePressed(uint8_t modifiers) {
  // The moderator step needs both privilege and Shift; the confirmation opens either way.
  if (privileged_ && (modifiers & kModShift)) RunModeratorStep();
  BulletinAlerts::Current().OpenConfirmDelete(*this, true);
}

void ArticleListDialog::RunModeratorStep() {
  BoardModerator* moderator = BoardModerator::Current();
  MarkedRows* marks = list_ ? list_->Marks() : nullptr;
  if (!moderator || !marks) return;
  int32_t handed = 0;
  // Only marked numbers whose rows are still shown hand over an author; the others are skipped.
  for (int16_t number : marks->Entries()) {
    const ArticleRow* row = list_->Row(list_->IndexOfNumber(number));
    if (!row) continue;
    moderator->AddUser(row->author);
    ++handed;
  }
  // The moderator is notified only when at least one author was handed over.
  if (handed > 0) moderator->Notify();
}

bool ArticleListDialog::OnOwnReply(uint8_t type, const uint8_t* body, size_t size) {
  // Other reply types return false and are left to other handlers.
  if (type != bulletin::kHighlightResultReply) return false;
  uint8_t result = 0;
  // A malformed reply is logged and the wait ends, with no alert and no refresh.
  if (!bulletin::ReadHighlightResult(body, size, &result)) {
    bulletin::LogRefusedReply(type, size);
    ThrowWaitIndicator();
    return true;
  }
  OnHighlightResult(result);
  return true;
}

void ArticleListDialog::OnHighlightResult(uint8_t result) {
  ThrowWaitIndicator();
  // Any result other than 1 shows the failure alert; the newest page is requested either way.
  if (result != 1)
    new AlertPane(Language::GetMessage(kHighlightFailedMessage), this, kAlertButton, AlertPane::kNoSecondButton,
                  nullptr);
  RequestNewest();
}

void ArticleListDialog::OnDeleteResult(const std::string& text) {
  ThrowWaitIndicator();
  BulletinAlerts& alerts = BulletinAlerts::Current();
  // Several deletes may each be answered; while one reply alert is open, the later texts are
  // dropped after the wait ends.
  if (!alerts.IsDeleteReplyOpen()) alerts.OpenDeleteReply(*this, text, true);
}

void ArticleListDialog::SendDelete() {
  const ArticleRow* row = list_ ? list_->SelectedRow() : nullptr;
  // As in HighlightSelected, nothing is sent without a selected row.
  if (!row) return;
  const int16_t selected = row->number;
  ShowWaitIndicator();
  MarkedRows* marks = list_->Marks();
  if (privileged_ && marks) {
    // The marks stay: the delete answer removes their rows.
    const std::vector<int16_t> numbers = marks->Entries();
    for (int16_t number : numbers)
      bulletin::SendDeleteRequest(static_cast<uint16_t>(ListNumber()), static_cast<uint16_t>(number), false);
  } else {
    bulletin::SendDeleteRequest(static_cast<uint16_t>(ListNumber()), static_cast<uint16_t>(selected), false);
  }
}

void ArticleListDialog::RemoveDeletedRows() {
  const ArticleRow* row = list_ ? list_->SelectedRow() : nullptr;
  if (!row) return;
  MarkedRows* marks = list_->Marks();
  // The marks set in SendDelete are cleared here, and each marked number's row is removed if it is
  // still shown.
  if (privileged_ && marks) {
    const std::vector<int16_t> numbers = marks->Entries();
    marks->Clear();
    for (int16_t number : numbers) list_->RemoveNumber(number);
  } else {
    // Without marks, only the row at the selection leaves the list.
    list_->RemoveItems(list_->Selection(), 1);
  }
  UpdateControls();
}

void ArticleListDialog::RemoveArticle(int16_t number) {
  if (list_) list_->RemoveNumber(number);
  UpdateControls();
}
