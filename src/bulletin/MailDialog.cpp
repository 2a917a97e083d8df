// The mail dialog: its buttons, keys and delete.
#include "bulletin/MailDialog.h"

#include "bulletin/BulletinProtocol.h"
#include "bulletin/BulletinSession.h"
#include "bulletin/MailListDialog.h"
#include "core/Event.h"
#include "panes/AlertPane.h"
#include "panes/GUI.h"

const ClassInfo MailDialog::classInfo(nullptr, &BulletinReadingDialog::classInfo);

MailDialog::MailDialog(const Rect& frame, const bulletin::ItemBody& item)
    : BulletinReadingDialog(item.number, {kDelete, kUp, kQuit}), sender_(item.name) {
  LayoutScope layout(kLayout);
  GUI* gui = layout.Gui();
  if (!gui) return;
  if (!AddControls(*gui, {"Prev", "Next", "New", "Reply", "Delete", "Up", "Quit"}, item, frame)) return;
  SetMail(1);
  MarkBuilt();
}

MailDialog::~MailDialog() = default;

bool MailDialog::OnKeyEvent(Event& event) {
  if (event.kind == kKeyDown) {
    switch (event.keyCode) {
      case 'R':
      case 'r':
        WriteMail(true);
        return true;
      case 'N':
      case 'n':
        WriteMail(false);
        return true;
      default:
        break;
    }
  }
  return OnReadingKey(event) || OnMailKeyEvent(event);
}

void MailDialog::OnOwnControl(int32_t index) {
  if (index == kNew)
    WriteMail(false);
  else if (index == kReply)
    WriteMail(true);
}

void MailDialog::WriteMail(bool reply) {
  BulletinSession* owner = Owner();
  if (!owner) return;
  // A copy: the push after going back throws this dialog away.
  const std::string sender = sender_;
  owner->Back();
  owner->OpenNewMail(reply ? sender.c_str() : nullptr);
}

void MailDialog::DeleteMail() {
  BulletinSession* owner = Owner();
  const int16_t number = Number();
  const int16_t mailbox = ListNumber();
  // Back before the request leaves, so that the mail list hears the answer
  // whenever it comes; it removes this mail's row, not whichever row it has
  // selected.
  if (owner) {
    if (auto* list = dynamic_cast<MailListDialog*>(owner->GetPreviousDialog(this))) list->ExpectDelete(number);
    owner->Back();
  }
  bulletin::SendDeleteRequest(static_cast<uint16_t>(mailbox), static_cast<uint16_t>(number), false);
}

void MailDialog::OnDeleteResult(const std::string& text) {
  ThrowWaitIndicator();
  new AlertPane(text.c_str(), this, kAlertButton, AlertPane::kNoSecondButton, nullptr);
}

void MailDialog::RemoveFromList() {
  BulletinSession* owner = Owner();
  if (auto* list = dynamic_cast<MailListDialog*>(owner ? owner->GetPreviousDialog(this) : nullptr))
    list->RemoveMail(Number());
}
