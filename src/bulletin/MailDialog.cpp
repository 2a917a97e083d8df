// The mail dialog: its buttons, keys and delete.
#include "bulletin/MailDialog.h"

#include "bulletin/BulletinAlerts.h"
#include "bulletin/BulletinProtocol.h"
#include "bulletin/BulletinSession.h"
#include "bulletin/MailListDialog.h"
#include "core/Event.h"
#include "panes/AlertPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/ScreenPane.h"

const ClassInfo MailDialog::classInfo(nullptr, &BulletinReadingDialog::classInfo);

MailDialog::MailDialog(const Rect& frame, const bulletin::ItemBody& item)
    : BulletinReadingDialog(item.number), sender_(item.name) {
  LayoutScope layout(kLayout);
  GUI* gui = layout.Gui();
  if (!gui) return;
  if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  for (const char* button : {"Prev", "Next", "New", "Reply", "Delete", "Up", "Quit"}) {
    AddControl(gui->CreateImageButton(button));
    if (GetFatalError() != 0) return;
  }
  if (!AddItemControls(*gui, item)) return;
  if (item.newer == 0) GetControl(kPrev)->Disable();
  SetCancelControl(kQuit);
  SetFrame(frame);
  SetMail(1);
  MarkBuilt();
}

MailDialog::~MailDialog() = default;

bool MailDialog::OnKeyEvent(Event& event) {
  if (event.kind == kKeyDown) {
    switch (event.keyCode) {
      case kKeyDelete:
        ConfirmDelete();
        return true;
      case 'R':
      case 'r':
        WriteMail(true);
        return true;
      case 'N':
      case 'n':
        WriteMail(false);
        return true;
      case kKeyPageUp:
        ShowNeighbour(true);
        return true;
      case kKeyPageDown:
        ShowNeighbour(false);
        return true;
      case kKeyEscape:
        GoBack();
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

void MailDialog::OnControlEvent(int32_t index, int32_t) {
  switch (index) {
    case kPrev:
      ShowNeighbour(true);
      break;
    case kNext:
      ShowNeighbour(false);
      break;
    case kNew:
      WriteMail(false);
      break;
    case kReply:
      WriteMail(true);
      break;
    case kDelete:
      ConfirmDelete();
      break;
    case kUp:
      GoBack();
      break;
    case kQuit:
      Close();
      break;
    default:
      break;
  }
}

void MailDialog::WriteMail(bool reply) {
  BulletinSession* owner = Owner();
  if (!owner) return;
  // A copy: the push after going back throws this dialog away.
  const std::string sender = sender_;
  owner->Back();
  owner->OpenNewMail(reply ? sender.c_str() : nullptr);
}

void MailDialog::ConfirmDelete() { BulletinAlerts::Current().OpenConfirmDelete(*this, false); }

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
