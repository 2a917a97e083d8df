// The mail list dialog: its buttons, keys, reply and delete.
#include "bulletin/MailListDialog.h"

#include <algorithm>

#include "bulletin/BulletinAlerts.h"
#include "bulletin/BulletinProtocol.h"
#include "bulletin/BulletinSession.h"
#include "bulletin/MailListPane.h"
#include "core/Event.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/ScrollableControlPane.h"

const ClassInfo MailListDialog::classInfo(nullptr, &BulletinListDialog::classInfo);

// The built mark is set only at the end, so a missing layout or a fatal error leaves the dialog
// unmarked.
MailListDialog::MailListDialog(const Rect& frame, const bulletin::ListBody& body)
    : BulletinListDialog(body, bulletin::kMailListReply) {
  LayoutScope layout(kLayout);
  GUI* gui = layout.Gui();
  if (!gui) return;
  if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  SetTitle(body.title.c_str());
  // The row width is the frame width less kRowInset, clamped into the int16 range. For example, a
  // frame 400 wide gives rows 310 wide, and one narrower than 90 gives 0.
  const int32_t width = frame.Width() - kRowInset;
  list_ = new MailListPane(static_cast<int16_t>(std::clamp(width, 0, 0x7FFF)), FirstCount(), ListNumber());
  AddRows(body.entries);
  // The order of AddControl gives the Control indices: buttons 0 to 5, then the scrollable list as
  // 6 (kList). Reordering these calls breaks the enum.
  for (const char* button : {"View", "New", "Reply", "Delete", "Up", "Quit"})
    AddControl(gui->CreateImageButton(button));
  Rect listRect;
  gui->GetControlRect(&listRect, "MailList");
  AddControl(new ScrollableControlPane(&listRect, list_));
  if (GetFatalError() != 0) return;
  // When the list body's close flag is 0, Quit stays disabled.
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

bool MailListDialog::OnKeyEvent(Event& event) {
  if (event.kind == kKeyDown) {
    // V, Delete and R need a selected row. Without one, the key breaks out of the switch and goes
    // to OnMailKeyEvent instead.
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
        // New needs no selection and opens an empty receiver field.
        if (BulletinSession* owner = Owner()) owner->OpenNewMail(nullptr);
        return true;
      case kKeyEscape:
        Up();
        return true;
      default:
        break;
    }
  }
  return OnMailKeyEvent(event);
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

ListPane* MailListDialog::Rows() const { return list_; }

void MailListDialog::AddRow(const bulletin::ListEntry& entry) { list_->AddEntry(entry); }

// Only View, Reply and Delete depend on there being a selection.
void MailListDialog::UpdateControls() { EnableBySelection({kView, kReply, kDelete}); }

void MailListDialog::ReplySelected() {
  const ArticleRow* row = list_ ? list_->SelectedRow() : nullptr;
  BulletinSession* owner = Owner();
  if (!row || !owner) return;
  const std::string sender = row->author;
  owner->OpenNewMail(sender.c_str());
}

// The confirmation is opened with the from-list flag set, so its first button sends the list's
// form of the delete.
void MailListDialog::ConfirmDelete() { BulletinAlerts::Current().OpenConfirmDelete(*this, true); }

void MailListDialog::DeleteSelected() {
  const ArticleRow* row = list_ ? list_->SelectedRow() : nullptr;
  if (!row) return;
  // The delete is remembered by mail number, not by row, so the answer removes this mail even if
  // the selection has moved meanwhile.
  deleting_ = row->number;
  ShowWaitIndicator();
  bulletin::SendDeleteRequest(static_cast<uint16_t>(ListNumber()), static_cast<uint16_t>(deleting_), true);
}

void MailListDialog::OnDeleteResult(const std::string& text) {
  ThrowWaitIndicator();
  // Opened with the from-list flag, this answer's button calls RemoveSelectedRow.
  BulletinAlerts::Current().OpenDeleteReply(*this, text, true);
}

void MailListDialog::RemoveSelectedRow() {
  // Despite its name, this removes the remembered number, not the current selection. A 0 means no
  // delete is awaited, and resetting to 0 makes a second answer remove nothing.
  if (deleting_ != 0) RemoveMail(deleting_);
  deleting_ = 0;
  UpdateControls();
}

void MailListDialog::RemoveMail(int16_t number) {
  if (list_) list_->RemoveNumber(number);
  // Controls are refreshed because the removed row may have been the selected one.
  UpdateControls();
}
